// Every writer that replaces a file whole (the save of sources, images and settings; the
// translator's listings) goes one way: a full disk leaves the old file byte for byte and says
// why, a name that fits is written, and the file keeps its owner, mode and hard links.
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/TextFiles.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <functional>
#include <sys/stat.h>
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
