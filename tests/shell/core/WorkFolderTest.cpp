// The private work folder: named with the process number and locked while in use, its lock file
// naming it, so that a later run removes the folders of killed runs and never one that a running
// copy holds, the user's own, another user's, or what a link leads to.
#include "shell/core/startup/Folders.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace morva;

namespace {

// Above the largest process number the system can give: never a running process.
constexpr qint64 GonePid = (qint64(1) << 22) + 1;
// Older than any wait a sweep could make for a folder being made.
constexpr qint64 Age = 120;

bool lockedByAnother(const QString& lockFile)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = test::TestHome() + "/tmp-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(parent));
    }
    void TearDown() override
    {
        for (int fd : held)
            ::close(fd);
        QDir(parent).removeRecursively();
    }

    // A folder of the work folders' name form (or a folder in one) with a file and a folder
    // inside; with an empty lock file, as earlier builds made theirs.
    QString make(const QString& name, bool lockFile, qint64 ageSeconds = 0)
    {
        const QString folder = parent + '/' + name;
        fill(folder);
        if (lockFile) {
            QFile lock(folder + "/owner.lock");
            EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        }
        if (ageSeconds > 0) {
            const utimbuf times{::time(nullptr) - ageSeconds, ::time(nullptr) - ageSeconds};
            ::utime(QFile::encodeName(parent + '/' + name.section('/', 0, 0)).constData(), &times);
        }
        return folder;
    }
    // The work folder a run of the program made and was killed in, with its files.
    QString killedRun()
    {
        const QString folder = test::KilledRunWorkFolder(parent);
        EXPECT_FALSE(folder.isEmpty());
        fill(folder);
        return folder;
    }
    static void fill(const QString& folder)
    {
        EXPECT_TRUE(QDir().mkpath(folder + "/sub"));
        QFile file(folder + "/sub/merge.tmp");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The lock held as a running copy holds it.
    void hold(const QString& folder)
    {
        const int fd = ::open(QFile::encodeName(folder + "/owner.lock").constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        held << fd;
    }

    QString parent;
    QList<int> held;
};

} // namespace

TEST_F(WorkFolderTest, TheWorkFolderIsNamedAfterTheProcessAndLockedWhileInUse)
{
    const QString folder = TempFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString name = QFileInfo(folder).fileName();
    EXPECT_TRUE(QRegularExpression("^Morva32-" + QString::number(QCoreApplication::applicationPid()) + "-.{6}$").match(name).hasMatch())
        << name.toStdString();
    EXPECT_TRUE(lockedByAnother(folder + "/owner.lock"));
    EXPECT_EQ(RemoveStaleWorkFolders(QFileInfo(folder).path()), 0) << "never the folder of a running copy";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    RemoveTempFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A table of folders by name, lock file and process number, two minutes old, as start-up finds
// them in the temporary folder: only what a run of the program made and no running copy holds
// goes. A folder of the work folders' name form without the lock file a run writes stays, whatever
// its number: the user's own, or one a run was killed in before it wrote the file.
TEST_F(WorkFolderTest, OnlyTheFoldersOfKilledRunsOfThisUserAreRemoved)
{
    const QString gone = QString::number(GonePid);
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QString outside = parent + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile kept(outside + "/keep.mvt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    struct Case {
        const char* what;
        QString folder;
        bool removed;
    };
    const QString killed = killedRun();
    const QString moved = parent + "/Morva32-" + gone + "-movedx";
    ASSERT_TRUE(QDir().rename(killedRun(), moved));
    const QString copied = parent + "/Morva32-" + gone + "-copied";
    ASSERT_EQ(QProcess::execute("cp", {"-r", killed, copied}), 0);
    const QString running = killedRun();
    hold(running);
    const QString linkedLock = make("Morva32-" + gone + "-lnlock", false, Age);
    ASSERT_TRUE(QFile::link(running + "/owner.lock", linkedLock + "/owner.lock"));
    QList<Case> cases = {
        {"a killed run's folder: its lock file names it and is free", killed, true},
        {"a killed run's folder that the user renamed", moved, false},
        {"a copy of a killed run's folder, its lock file with it (cp -r)", copied, false},
        {"a killed run's folder whose lock a running copy holds", running, false},
        {"a lock file that is a link to a killed run's", linkedLock, false},
        {"the user's backup, of the work folders' name form", make("Morva32-4242-backup/src", false, Age), false},
        {"the user's drafts, of the work folders' name form", make("Morva32-77-drafts", false, Age), false},
        {"the same under the number of a process of another name", make("Morva32-1-backup", false, Age), false},
        {"the same under a number no process has", make("Morva32-" + gone + "-nolock", false, Age), false},
        {"the same under the number of a running copy", make("Morva32-" + own + "-runnin", false, Age), false},
        {"the same made a moment ago", make("Morva32-" + gone + "-justnw", false), false},
        {"an empty lock file (an earlier build's or the user's), its number gone", make("Morva32-" + gone + "-aB3dE6", true, Age), false},
        {"an empty lock file under a number now reused", make("Morva32-" + own + "-reused", true, Age), false},
        {"a name of another form", make("Morva32-abcdef", false, Age), false},
        {"another program's folder", make("Other-" + gone + "-aB3dE6", true, Age), false},
    };

    const QString link = parent + "/Morva32-" + gone + "-linked";
    ASSERT_TRUE(QFile::link(outside, link));
    cases.append({"a link to a folder", link, false});
    // Inside a stale folder, a link to another folder: the link goes, not what it leads to.
    ASSERT_TRUE(QFile::link(outside, killed + "/sub/out"));

    if (::geteuid() == 0) {
        const QString foreign = killedRun();
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        cases.append({"another user's folder", foreign, false});
    }

    int expected = 0;
    for (const Case& c : cases)
        expected += c.removed;
    EXPECT_EQ(RemoveStaleWorkFolders(parent), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QFileInfo::exists(c.folder) || QFileInfo(c.folder).isSymLink(), !c.removed);
        if (!c.removed && !QFileInfo(c.folder).isSymLink())
            EXPECT_TRUE(QFileInfo::exists(c.folder + "/sub/merge.tmp")) << "and everything in it";
    }
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.mvt"));
}
