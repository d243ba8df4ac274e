// The new files a writer leaves beside its target when it is killed: removed only when they have
// the program's own name and their lock is free. A process number decides nothing, and no file of
// another name is ever removed.
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// Above the largest process number the system can give: never a running process.
constexpr qint64 GonePid = (qint64(1) << 22) + 1;

class StaleSideFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::TestHome() + "/side-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    QString make(const QString& name)
    {
        const QString path = folder + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own text");
        return path;
    }
    QStringList files(const QString& in) const
    {
        return QDir(in).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString folder;
};

} // namespace

// A table of the names in a folder, swept as a save in it sweeps, and as start-up sweeps the
// per-user folder and its folders: what stays and what goes.
TEST_F(StaleSideFilesTest, OnlyOwnSideFilesWhoseLockIsFreeGo)
{
    const qint64 own = QCoreApplication::applicationPid();
    // The name of a side file the program makes in the folder (or a folder in it).
    const auto sideFile = [&](const QString& in, qint64 pid, quint32 number) {
        return QDir(folder).relativeFilePath(SideFileName(folder + in + "/Prog.mvt", pid, number));
    };
    const QString copied = sideFile("", GonePid, 4);
    QString otherTag = sideFile("", GonePid, 5);
    otherTag[otherTag.size() - 5] = otherTag.at(otherTag.size() - 5) == u'0' ? u'1' : u'0';
    struct Case {
        QString name;
        bool removed;
        const char* what;
    };
    const QList<Case> cases = {
        {"prog.mvt.2024-06.new", false, "a user's file with a date"},
        {"prog.mvt.3-1.new", false, "a user's file named as earlier copies named their side files"},
        {"sub/readings.2023-11.new", false, "a user's file in a folder of the per-user folder"},
        {"sub/notes.1-1.new", false, "the same, shorter"},
        {"notes.1-1.new", false, "the same in the folder itself"},
        {".morva32-abc.new", false, "the prefix, but not a side file's name"},
        {".morva32-1-2.new", false, "a user's hidden file of the name form of earlier builds' side files"},
        {".morva32-" + QString::number(GonePid) + "-1.new", false, "the same under a number no process has"},
        {".morva32-" + QString::number(own) + "-2.new", false, "the same under this process's number"},
        {otherTag, false, "a side file's name with another tag"},
        {".morva32-0" + sideFile("", GonePid, 6).mid(9), false, "a side file's name with a zero put before its number"},
        {"sub/" + copied, false, "a killed run's side file copied into another folder"},
        {sideFile("", GonePid, 1) + ".txt", false, "a side file's name with more behind"},
        {sideFile("", GonePid, 1).mid(1), false, "no leading dot"},
        {sideFile("", GonePid, 1), true, "a killed run's: its lock is free"},
        {sideFile("", own, 2), true, "under this process's number, unlocked: numbers decide nothing"},
        {sideFile("/sub", GonePid, 3), true, "a killed run's in a folder of the folder"},
    };
    for (const Case& c : cases)
        make(c.name);
    // A named pipe under a side file's name is no file of the program's: never opened or removed.
    const QString pipe = folder + '/' + sideFile("", GonePid, 9);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A live copy of the program under another process name, at work on its own side file: named
    // with a number that is no running process, it still holds the lock.
    const QString target = folder + "/Live.mvt";
    TextFileWriter* writer = nullptr;
    test::ChildAtWork live(
        "other-name",
        [&] {
            writer = new TextFileWriter(target);
            writer->Append(QLatin1StringView("live copy's text"));
        },
        [&] { return writer->Commit() ? 0 : 1; });

    // A save in the folder sweeps it; start-up sweeps the folder and its folders.
    ASSERT_TRUE(WriteBinaryFile(folder + "/Saved.mvt", "saved"));
    RemoveStaleSideFilesIn(folder + "/sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QFileInfo::exists(folder + '/' + c.name), !c.removed) << c.name.toStdString();
    }
    QStringList left = files(folder);
    for (const Case& c : cases)
        left.removeAll(c.name);
    left = left.filter(QRegularExpression("^\\.morva32-"));
    EXPECT_EQ(left.size(), 2) << "only the live copy's side file and the pipe are left: " << left.join(' ').toStdString();
    EXPECT_EQ(RemoveStaleSideFilesIn(folder), 0);
    EXPECT_TRUE(QFileInfo(pipe).exists());
    EXPECT_EQ(live.Finish(), 0) << "its save was whole";
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "live copy's text");
}

// A live copy's writer whose side file is swept at every step of its work still ends with its
// whole text, and the sweep leaves nothing of it behind once it is done.
TEST_F(StaleSideFilesTest, AWriterAtWorkIsLeftAlone)
{
    const QString target = folder + "/Prog_SYMBOLS.TXT";
    TextFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    writer.Append(QLatin1StringView("SYMBOLS"));
    ASSERT_EQ(files(folder).size(), 1);
    EXPECT_EQ(RemoveStaleSideFilesIn(folder), 0);
    // Another copy of the program sweeps too: the lock is the writer's.
    test::ChildAtWork other("morva32", [&] { ::_exit(RemoveStaleSideFilesIn(folder)); });
    EXPECT_EQ(other.Finish(), 0);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(files(folder), QStringList{"Prog_SYMBOLS.TXT"});
}

TEST_F(StaleSideFilesTest, ALinkedTargetsSideFilesLieBesideTheFileItLeadsTo)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/real"));
    const QString real = folder + "/real/Prog.debug";
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, folder + "/Prog.debug"));
    const QString left = SideFileName(real, GonePid, 7);
    QFile(left).open(QIODevice::WriteOnly);

    EXPECT_EQ(RemoveStaleSideFiles(folder + "/Prog.debug"), 1);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(RemoveStaleSideFiles(QString()), 0);
}
