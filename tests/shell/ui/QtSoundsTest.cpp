// The sound player of the running program: a plugin loaded at the first sound; without an audio
// device or a file it stays silent, shows nothing and never waits; without the plugin the user is
// told once.
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/core/services/SoundPlayer.h"
#include "shell/core/services/Sounds.h"
#include "shell/core/startup/AppState.h"
#include "shell/ui/QtServices.h"
#include "support/Doubles.h"
#include "support/SilentWave.h"
#include "support/Waits.h"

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

class SoundsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        State().shell.ProgramFolderPath = folder.path();
        QFile snap(folder.filePath(QStringLiteral("snap.wav")));
        ASSERT_TRUE(snap.open(QIODevice::WriteOnly));
        snap.write(test::SilentWave());
    }
    // The program's own player, from the plugins; the boxes stay the test's doubles, so anything
    // shown is seen.
    SoundService* programPlayer(ProgramPlugins& plugins)
    {
        InstallQtServices(plugins);
        SoundService* player = services().sounds;
        Doubles().Install();
        services().sounds = player;
        return player;
    }
    QTemporaryDir folder;
};

TEST_F(SoundsTest, ThePlayerOfTheRunningProgramToleratesNoDeviceAndNoFile)
{
    ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));
    SoundService* player = programPlayer(plugins);
    ASSERT_NE(player, &Doubles().sounds);

    const QString plugin = plugins.Folder() + QStringLiteral("/morva_sound.so");
    EXPECT_FALSE(QLibrary(plugin).isLoaded());
    PlaySnapSound();
    // The player plugin is loaded at the first sound, not before.
    EXPECT_TRUE(QLibrary(plugin).isLoaded());
    PlaySnapSound(); // the second cuts the first
    PlayErrorSound(); // no such file
    player->PlaySound(folder.filePath(QStringLiteral("none.wav")));
    // The player loads in the background (when there is an audio device to load for): once it is
    // ready or has failed, nothing further is to come from it.
    EXPECT_TRUE(test::WaitUntil([] {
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

TEST_F(SoundsTest, WithoutThePluginTheUserIsToldOnceAndNothingIsPlayed)
{
    QTemporaryDir empty; // a plugin folder without the player
    ProgramPlugins plugins(empty.path());
    programPlayer(plugins);
    PlayErrorSound(); // no such file: nothing asked of the player
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    PlaySnapSound();
    QCoreApplication::processEvents();
    PlaySnapSound();
    QCoreApplication::processEvents();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.first().text.startsWith(QStringLiteral("Sounds cannot be played.")));
    EXPECT_TRUE(Doubles().messages.boxes.first().text.contains(empty.filePath(QStringLiteral("morva_sound.so"))));
    EXPECT_FALSE(plugins.Failure(SoundPluginFile).isEmpty());
}

} // namespace
