// Every writer that replaces a file whole (the save of sources, images and settings; the
// translator's listings) goes one way: a full disk leaves the old file byte for byte and says
// why, a name that fits is written, and the file keeps its owner, mode and hard links.
#include "shell/core/startup/FileSizeSignal.h"
#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/TextFiles.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtEndian>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace morva;

namespace {

using Writer = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;

struct NamedWriter {
    const char* name;
    Writer write;
};

const NamedWriter Writers[] = {
    {"WriteBinaryFile", [](const QString& path, const QByteArray& bytes, QString* error) {
         return WriteBinaryFile(path, bytes, error);
     }},
    {"TextFileWriter", [](const QString& path, const QByteArray& bytes, QString* error) {
         TextFileWriter file(path);
         file.Append(QLatin1StringView(bytes));
         return file.Commit(error);
     }},
};

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::TestHome() + "/replace-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    // Every name in the folder, hidden ones too: no side file may be left.
    QStringList names() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static QByteArray text(int size, char fill) { return QByteArray(size, fill); }

    QString folder;
};

} // namespace

TEST_F(FileReplacementTest, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    for (const NamedWriter& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString path = folder + "/P.mvt";
        const QByteArray old = text(500, 'o');
        ASSERT_TRUE(WriteBinaryFile(path, old));
        QString reason;
        bool written = true;
        {
            test::FileSizeLimit limit(1000);
            written = writer.write(path, text(3000, 'n'), &reason);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(read(path), old);
        EXPECT_EQ(names(), QStringList{"P.mvt"});
    }
}

// The side file's name is short: a name the file system takes is written, whatever its length;
// one it does not take fails with its reason, and nothing is left.
TEST_F(FileReplacementTest, ANameThatFitsIsWrittenOneThatDoesNotSaysWhy)
{
    for (const NamedWriter& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString longest = QString(251, u'P') + ".LST";
        ASSERT_EQ(longest.size(), 255);
        QString reason;
        EXPECT_TRUE(writer.write(folder + '/' + longest, "listing", &reason)) << reason.toStdString();
        EXPECT_EQ(read(folder + '/' + longest), "listing");
        EXPECT_EQ(names(), QStringList{longest});

        EXPECT_FALSE(writer.write(folder + '/' + longest + "X", "listing", &reason));
        EXPECT_EQ(reason, "File name too long");
        EXPECT_EQ(names(), QStringList{longest});
        QFile::remove(folder + '/' + longest);
    }
}

// The user who owns a file can still write it after the program (run as root to reach a serial
// adapter) saved it: owner, group and permission bits go to the new file.
TEST_F(FileReplacementTest, TheNewFileKeepsTheOldOwnerGroupAndMode)
{
    const bool root = ::geteuid() == 0;
    for (const NamedWriter& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString path = folder + "/Owned.mvt";
        const QByteArray name = QFile::encodeName(path);
        ASSERT_TRUE(WriteBinaryFile(path, "old"));
        ASSERT_EQ(::chmod(name.constData(), 0640), 0);
        if (root) {
            ASSERT_EQ(::chown(name.constData(), 1000, 1000), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        ASSERT_TRUE(writer.write(path, "new", nullptr));
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(read(path), "new");
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        QFile::remove(path);
    }
    if (!root)
        GTEST_SKIP() << "the owner is kept only where the system allows it: run as root to see it";
}

// A file with other names is written in place: every name shows the new text; a write that
// fails leaves the old text under every name.
TEST_F(FileReplacementTest, AHardLinkedFileStaysLinked)
{
    for (const NamedWriter& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString path = folder + "/Linked.mvt";
        const QString other = folder + "/Other.mvt";
        ASSERT_TRUE(WriteBinaryFile(path, text(600, 'o')));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

        for (const int size : {900, 200}) {
            SCOPED_TRACE(size);
            QString reason;
            ASSERT_TRUE(writer.write(path, text(size, 'n'), &reason)) << reason.toStdString();
            struct stat a {};
            struct stat b {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &a), 0);
            ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &b), 0);
            EXPECT_EQ(a.st_ino, b.st_ino);
            EXPECT_EQ(a.st_nlink, 2u);
            EXPECT_EQ(read(other), text(size, 'n'));
            EXPECT_EQ(names(), (QStringList{"Linked.mvt", "Other.mvt"}));
        }

        QString reason;
        bool written = true;
        {
            test::FileSizeLimit limit(1000);
            written = writer.write(path, text(3000, 'x'), &reason);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(read(path), text(200, 'n'));
        EXPECT_EQ(read(other), text(200, 'n'));
        EXPECT_EQ(names(), (QStringList{"Linked.mvt", "Other.mvt"}));
        QFile::remove(path);
        QFile::remove(other);
    }
}

namespace {

// Runs the body in a child process and answers how it ended: its exit code, or 1000 + the
// signal that ended it. The body answers 0 when all it checked held.
int inChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

// Under a file-size limit (ulimit -f) a longer file is refused by the system. With the signal at
// its default that ends the program, text and all; as the program starts, it fails as a full disk
// does: the reason, and the old file as it was.
TEST_F(FileReplacementTest, AFileSizeLimitFailsTheWriteAndTheProgramLivesOn)
{
    const QString path = folder + "/Big.mvt";
    const QByteArray old = text(500, 'o');
    ASSERT_TRUE(WriteBinaryFile(path, old));
    const int ended = inChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QString reason;
        int failed = 0;
        for (const NamedWriter& writer : Writers) {
            if (writer.write(path, text(3000, 'n'), &reason) || reason != "File too large" || read(path) != old)
                ++failed;
        }
        return failed;
    });
    EXPECT_EQ(ended, 0) << "1000 + the signal when a signal ended it";
    EXPECT_EQ(names(), QStringList{"Big.mvt"});
}

// A file the user may not write (mode 444, his own) is not replaced by one he may: the refusal
// says it is read-only, and nothing changes. Run as root, the check is made as an ordinary user.
TEST_F(FileReplacementTest, AReadOnlyFileIsRefusedAndKept)
{
    // As root, in a folder an ordinary user can reach.
    QByteArray shared = "/tmp/morva32-locked-XXXXXX";
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_NE(::mkdtemp(shared.data()), nullptr);
    const QString place = root ? QFile::decodeName(shared) : folder;
    ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), 0777), 0);
    const QString path = place + "/Locked.mvt";
    const int ended = inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 100;
        if (!WriteBinaryFile(path, "old") || ::chmod(QFile::encodeName(path).constData(), 0444) != 0)
            return 101;
        int failed = 0;
        for (const NamedWriter& writer : Writers) {
            QString reason;
            if (writer.write(path, "new", &reason) || reason != path + " is read-only. Nothing was written to it."
                || read(path) != "old")
                ++failed;
        }
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || (info.st_mode & 0777) != 0444)
            ++failed;
        return failed;
    });
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Locked.mvt"});
    if (root)
        QDir(place).removeRecursively();
}

// A replaced file keeps its access control list and its extended attributes, and its group gets
// no more than it had (with a list, the mode's group bits are the list's mask).
TEST_F(FileReplacementTest, TheNewFileKeepsTheAccessListAndAttributes)
{
    // A list of owner rw-, user 1001 rw-, group r--, mask rw-, others ---, as the system stores it.
    const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
        QByteArray bytes(8, '\0');
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(permissions, bytes.data() + 2);
        qToLittleEndian(id, bytes.data() + 4);
        return bytes;
    };
    const quint32 none = 0xFFFFFFFF;
    QByteArray acl(4, '\0');
    qToLittleEndian(quint32(2), acl.data());
    acl += entry(0x01, 6, none) + entry(0x02, 6, 1001) + entry(0x04, 4, none) + entry(0x10, 6, none)
        + entry(0x20, 0, none);

    bool supported = true;
    for (const NamedWriter& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString path = folder + "/Shared.mvt";
        const QByteArray name = QFile::encodeName(path);
        ASSERT_TRUE(WriteBinaryFile(path, "old"));
        ASSERT_EQ(::chmod(name.constData(), 0640), 0);
        if (::setxattr(name.constData(), "user.project", "pump", 4, 0) != 0
            || ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0) {
            supported = false;
            break;
        }
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        ASSERT_EQ(before.st_mode & 0777, 0660u) << "the mask shows as the group bits";

        QString reason;
        ASSERT_TRUE(writer.write(path, "new", &reason)) << reason.toStdString();
        EXPECT_EQ(read(path), "new");
        char value[16] = {};
        EXPECT_EQ(::getxattr(name.constData(), "user.project", value, sizeof value), 4);
        EXPECT_STREQ(value, "pump");
        QByteArray list(64, '\0');
        const ssize_t size = ::getxattr(name.constData(), "system.posix_acl_access", list.data(), size_t(list.size()));
        EXPECT_EQ(list.left(size > 0 ? size : 0), acl);
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        QFile::remove(path);
    }
    if (!supported)
        GTEST_SKIP() << "this file system keeps no access control lists or user attributes";
}

// Side files that a killed run left go when their folder is next written, whoever writes; those
// of a writer at work stay, whatever number their names carry.
TEST_F(FileReplacementTest, AWriteInAFolderRemovesSideFilesKilledRunsLeft)
{
    const QString leftByGone = SideFileName(folder + "/P.mvt", 1, 3);
    const QString leftUnderOwnNumber = SideFileName(folder + "/P.mvt", QCoreApplication::applicationPid(), 99999);
    for (const NamedWriter& writer : Writers) {
        SCOPED_TRACE(writer.name);
        for (const QString& left : {leftByGone, leftUnderOwnNumber}) {
            QFile file(left);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        TextFileWriter atWork(folder + "/Q.LST");
        atWork.Append(QLatin1StringView("at work"));
        ASSERT_TRUE(writer.write(folder + "/Other.LST", "listing", nullptr));
        EXPECT_FALSE(QFile::exists(leftByGone));
        EXPECT_FALSE(QFile::exists(leftUnderOwnNumber)) << "a process number decides nothing";
        ASSERT_TRUE(atWork.Commit());
        EXPECT_EQ(read(folder + "/Q.LST"), "at work");
        EXPECT_EQ(names(), (QStringList{"Other.LST", "Q.LST"}));
    }
}

// A replacement made only over the text that was looked at (a kept text put back after a cut-off
// save): written while the file still holds that text, and refused with the file as it is once
// another program has changed it since, for a file that is replaced and one written in place (a
// hard-linked file) alike.
TEST_F(FileReplacementTest, AWriteOnlyOverTheTextLookedAtLeavesAChangeAlone)
{
    const QString path = folder + "/Looked.mvt";
    const QString other = folder + "/Other.mvt";
    const QByteArray looked = text(600, 'o');
    struct Change {
        const char* what;
        std::function<void()> make; // empty: none
    };
    const QList<Change> changes = {
        {"none", {}},
        {"an edit in place",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.seek(100));
             ASSERT_EQ(file.write("EDITED"), 6);
         }},
        {"cut shorter", [&] { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 200), 0); }},
        {"replaced by another program's rename",
         [&] {
             ASSERT_TRUE(WriteBinaryFile(folder + "/their.tmp", "their text"));
             ASSERT_EQ(::rename(QFile::encodeName(folder + "/their.tmp").constData(), QFile::encodeName(path).constData()), 0);
         }},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }},
    };
    for (const bool linked : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(linked ? "hard-linked, " : "") + change.what);
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(WriteBinaryFile(path, looked));
            if (linked)
                ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
            FileReplacement writing(path);
            writing.OnlyOver(looked);
            ASSERT_TRUE(writing.Write(text(900, 'n')));
            if (change.make)
                change.make();
            const QByteArray now = QFile::exists(path) ? read(path) : QByteArray("<none>");
            const QByteArray otherNow = linked ? read(other) : QByteArray();
            QString reason;
            const bool written = writing.Commit(FileReplacement::Durability::OnDisk, &reason);
            if (!change.make) {
                EXPECT_TRUE(written) << reason.toStdString();
                EXPECT_EQ(read(path), text(900, 'n'));
                continue;
            }
            EXPECT_FALSE(written);
            EXPECT_TRUE(writing.Changed());
            EXPECT_EQ(reason, path + " has been changed since it was looked at. Nothing was written to it.");
            EXPECT_EQ(QFile::exists(path) ? read(path) : QByteArray("<none>"), now);
            if (linked) {
                EXPECT_EQ(read(other), otherNow);
            }
            EXPECT_TRUE(names().filter(".morva32-").isEmpty()) << names().join(' ').toStdString();
        }
    }
}
