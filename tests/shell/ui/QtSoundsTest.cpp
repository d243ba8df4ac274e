// The sound player of the running program: a module loaded at the first sound; without an audio
// device or a file it stays silent, shows nothing and never waits.
#include "shell/core/services/Services.h"
#include "shell/core/services/Sounds.h"
#include "shell/core/startup/AppState.h"
#include "shell/ui/QtServices.h"
#include "support/Doubles.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace morva;
using morva::test::Doubles;

namespace {

QByteArray smallWave()
{
    QByteArray samples(800, '\x80'); // 0.1 s of silence, 8 kHz, 8 bit mono
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xFF)); wav.append(char(v >> 8)); };
    wav += "RIFF";
    u32(36 + samples.size());
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    wav += "data";
    u32(samples.size());
    return wav + samples;
}

class SoundsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        State().shell.ProgramFolderPath = folder.path();
    }
    QTemporaryDir folder;
};

TEST_F(SoundsTest, ThePlayerOfTheRunningProgramToleratesNoDeviceAndNoFile)
{
    QFile snap(folder.filePath(QStringLiteral("snap.wav")));
    ASSERT_TRUE(snap.open(QIODevice::WriteOnly));
    snap.write(smallWave());
    snap.close();

    // The program's own player; the boxes stay the test's doubles, so anything shown is seen.
    InstallQtServices();
    SoundService* player = services().sounds;
    Doubles().Install();
    services().sounds = player;
    ASSERT_NE(player, &Doubles().sounds);

    const QString module = QCoreApplication::applicationDirPath() + QStringLiteral("/morva_sound");
    EXPECT_FALSE(QLibrary(module).isLoaded());
    PlaySnapSound();
    // The player module is loaded at the first sound, not before.
    EXPECT_TRUE(QLibrary(module).isLoaded());
    PlaySnapSound(); // the second cuts the first
    PlayErrorSound(); // no such file
    player->PlaySound(folder.filePath(QStringLiteral("none.wav")));
    // The player loads in the background (when there is an audio device to load for): once it is
    // ready or has failed, nothing further is to come from it.
    EXPECT_TRUE(QTest::qWaitFor([] {
        for (const QSoundEffect* effect : qApp->findChildren<QSoundEffect*>()) {
            if (effect->status() == QSoundEffect::Loading)
                return false;
        }
        return true;
    }));

    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(Doubles().sounds.beeps, 0);
    EXPECT_TRUE(Doubles().sounds.played.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

} // namespace
