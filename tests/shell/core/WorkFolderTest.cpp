// The private work folder: named with the process number and locked while in use, so that a
// later run removes the folders of killed runs and never one that a running copy holds, another
// user's, or what a link leads to.
#include "shell/core/startup/Folders.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    // A work folder as a run left it, with a file and a folder inside.
    QString make(const QString& name, bool lockFile, qint64 ageSeconds = 0)
    {
        const QString folder = parent + '/' + name;
        EXPECT_TRUE(QDir().mkpath(folder + "/sub"));
        QFile file(folder + "/sub/merge.tmp");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        if (lockFile) {
            QFile lock(folder + "/owner.lock");
            EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        }
        if (ageSeconds > 0) {
            const utimbuf times{::time(nullptr) - ageSeconds, ::time(nullptr) - ageSeconds};
            ::utime(QFile::encodeName(folder).constData(), &times);
        }
        return folder;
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
    QList<Case> cases = {
        {"a killed run's folder: its lock is free", make("Morva32-" + gone + "-aB3dE6", true), true},
        {"a killed run's folder under a number now reused", make("Morva32-" + own + "-reused", true), true},
        {"an old folder without a lock whose process is gone", make("Morva32-" + gone + "-nolock", false, 3600), true},
        {"a folder without a lock whose process runs this program", make("Morva32-" + own + "-runnin", false, 3600), false},
        {"a folder without a lock made a moment ago", make("Morva32-" + gone + "-justnw", false), false},
        {"a name of another form", make("Morva32-abcdef", false, 3600), false},
        {"another program's folder", make("Other-" + gone + "-aB3dE6", true), false},
    };
    const QString running = make("Morva32-" + own + "-locked", true);
    hold(running);
    cases.append({"a folder whose lock a running copy holds", running, false});

    const QString link = parent + "/Morva32-" + gone + "-linked";
    ASSERT_TRUE(QFile::link(outside, link));
    cases.append({"a link to a folder", link, false});
    // Inside a stale folder, a link to another folder: the link goes, not what it leads to.
    ASSERT_TRUE(QFile::link(outside, cases.first().folder + "/sub/out"));

    if (::geteuid() == 0) {
        const QString foreign = make("Morva32-" + gone + "-foreig", true);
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
    }
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.mvt"));
    EXPECT_TRUE(QFileInfo::exists(running + "/sub/merge.tmp"));
}
