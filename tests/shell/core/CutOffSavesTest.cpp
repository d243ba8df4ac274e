// A save in place (a hard-linked file) that a killed run cut off: the next open of the file puts
// the old text back only where the file's bytes show the state the cut-off left; otherwise nothing
// is written to the file, and both texts stay beside it under names to read, told once.
#include "shell/core/text/CutOffSaves.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace morva;

namespace {

QByteArray lines(const char* line, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + QByteArray::number(i) + "\r\n";
    return text;
}

// The text the file had, and the longer one a save was writing into it.
const QByteArray Before = lines("Old: GoTo Old ; ", 40);
const QByteArray Saving = lines("New: GoTo New again ; ", 60);

// Readable in a failure's report.
std::string text(const QStringList& told)
{
    return told.join("\n|").toStdString();
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAt(const QString& path, const QByteArray& bytes, off_t at)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::pwrite(fd, bytes.constData(), size_t(bytes.size()), at) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

struct stat statOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The state a save in place of `file` (other hard link `link`) killed after `written` bytes of the
// new text leaves: the kept texts under the file's name, device and inode, the file half new.
void cutOff(const QString& file, const QString& link, qsizetype written)
{
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const struct stat info = statOf(file);
    ASSERT_TRUE(WriteBinaryFile(KeptTextName(file, info.st_dev, info.st_ino, 1, KeptRole::Saving), Saving));
    ASSERT_TRUE(WriteBinaryFile(KeptTextName(file, info.st_dev, info.st_ino, 1, KeptRole::Before), Before));
    ASSERT_TRUE(writeAt(file, Saving.left(written), 0));
}

class CutOffSavesTest : public ::testing::Test {
public:
    void SetUp() override { fresh(); }
    void TearDown() override
    {
        QDir(folder).removeRecursively();
        QFile::remove(elsewhere);
    }
    void fresh()
    {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        if (!elsewhere.isEmpty())
            QFile::remove(elsewhere);
        folder = test::TestHome() + "/cut-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder + "/other"));
        file = folder + "/F.mvt";
        link = folder + "/other/F-link.mvt";
        elsewhere = test::TestHome() + "/L-" + QUuid::createUuid().toString(QUuid::Id128) + ".mvt";
    }
    QStringList names() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

    QString said(const char* how) const
    {
        const QString kept = " The text it had before is kept in " + file + ".before-save, and the text that was being "
                             "saved in " + file + ".unfinished-save.";
        const QString ended = " was being saved when the program ended, before the save was whole";
        const QString how_ = how;
        if (how_ == "put back")
            return ended + ". The text it had before has been put back. The text that was being saved is kept in " + file
                + ".unfinished-save.";
        if (how_ == "untouched")
            return " was being saved when the program ended, before its text was changed. It has the text it had before. "
                   "The text that was being saved is kept in "
                + file + ".unfinished-save.";
        if (how_ == "changed")
            return ended + ", and it has been changed since. Nothing was written to it." + kept;
        return ended + ", and that file is no longer there." + kept;
    }

    QString folder;
    QString file;
    QString link;
    QString elsewhere;
};

} // namespace

// Every case that follows a cut-off: what the next open tells, what the file holds after it, and
// which files are left. No byte of the file changes but where its bytes show the cut-off; the
// texts are kept under names to read; a second open tells nothing.
TEST_F(CutOffSavesTest, OnlyTheStateACutOffLeavesIsPutBack)
{
    enum Outcome { PutBack, Untouched, Whole, Changed, Gone };
    struct Case {
        const char* what;
        qsizetype written;
        std::function<void(CutOffSavesTest&)> after;
        QString opened; // the name opened, "F.mvt" when empty
        Outcome outcome;
    };
    const QByteArray later = lines("Later: GoTo Later ; ", 30);
    const QList<Case> cases = {
        {"killed in its second write into the file", 300, {}, {}, PutBack},
        {"killed before the file was touched", 0, {}, {}, Untouched},
        {"killed after the whole text was written", Saving.size(), {}, {}, Whole},
        {"killed after the whole text was written; a sweep by another copy since", Saving.size(),
         [](CutOffSavesTest& t) {
             test::ChildAtWork copy("morva32", [&] { ::_exit(!WriteBinaryFile(t.folder + "/Other.mvt", "x")); });
             ASSERT_EQ(copy.Finish(), 0);
         },
         {}, Whole},
        {"a Save As of another text onto the file since", 300,
         [&](CutOffSavesTest& t) { ASSERT_TRUE(WriteBinaryFile(t.file, "Save As text\r\n")); }, {}, Changed},
        {"a Save by another copy since", 300,
         [&](CutOffSavesTest& t) {
             test::ChildAtWork copy("morva32", [&] { ::_exit(!WriteBinaryFile(t.file, later)); });
             ASSERT_EQ(copy.Finish(), 0);
         },
         {}, Changed},
        {"a Save through the other link name since", 300,
         [&](CutOffSavesTest& t) { ASSERT_TRUE(WriteBinaryFile(t.link, later)); }, {}, Changed},
        {"another program's edit since", 300,
         [](CutOffSavesTest& t) { ASSERT_TRUE(writeAt(t.file, "EDITED", 100)); }, {}, Changed},
        {"the file cut to the old text's length by another program", 300,
         [](CutOffSavesTest& t) { ASSERT_EQ(::truncate(QFile::encodeName(t.file).constData(), 200), 0); }, {}, Changed},
        {"opened through a symbolic link", 300,
         [](CutOffSavesTest& t) { ASSERT_TRUE(QFile::link(t.file, t.elsewhere)); }, "link", PutBack},
        {"opened through its other hard link in the folder", 300,
         [](CutOffSavesTest& t) {
             ASSERT_EQ(::link(QFile::encodeName(t.file).constData(), QFile::encodeName(t.folder + "/G.mvt").constData()), 0);
         },
         "G.mvt", PutBack},
        {"the file and its link deleted, a new file under the old inode", 300,
         [](CutOffSavesTest& t) {
             // The new file G gets F's inode, as ext4 gives it at once: the kept texts name it.
             const struct stat old = statOf(t.file);
             ASSERT_TRUE(QFile::remove(t.file) && QFile::remove(t.link));
             ASSERT_TRUE(WriteBinaryFile(t.folder + "/G.mvt", "G's own text\r\n"));
             const struct stat now = statOf(t.folder + "/G.mvt");
             for (const KeptRole role : {KeptRole::Before, KeptRole::Saving})
                 ASSERT_TRUE(QFile::rename(KeptTextName(t.file, old.st_dev, old.st_ino, 1, role),
                                           KeptTextName(t.file, now.st_dev, now.st_ino, 1, role)));
         },
         "G.mvt", Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        cutOff(file, link, c.written);
        if (c.after)
            c.after(*this);
        const QString opened = c.opened == "link" ? elsewhere : folder + '/' + (c.opened.isEmpty() ? "F.mvt" : c.opened);
        const QByteArray fileBefore = read(file);
        const QByteArray openedBefore = read(opened);
        QStringList expectedNames = names().filter(QRegularExpression("^(?!.*\\.morva32-)"));
        if (c.outcome == PutBack || c.outcome == Untouched)
            expectedNames << "F.mvt.unfinished-save";
        if (c.outcome == Changed || c.outcome == Gone)
            expectedNames << "F.mvt.before-save" << "F.mvt.unfinished-save";
        expectedNames.sort();

        const QStringList told = TellCutOffSaves(opened);
        const QString shownAs = c.outcome == Gone ? file : opened;
        const QString expected = c.outcome == PutBack ? said("put back")
            : c.outcome == Untouched                  ? said("untouched")
            : c.outcome == Changed                    ? said("changed")
                                                      : said("gone");
        if (c.outcome == Whole)
            EXPECT_EQ(text(told), "");
        else
            EXPECT_EQ(text(told), text({shownAs + expected}));
        switch (c.outcome) {
        case PutBack:
        case Untouched:
            EXPECT_EQ(read(file), Before);
            EXPECT_EQ(read(link), Before);
            EXPECT_EQ(read(file + ".unfinished-save"), Saving);
            break;
        case Whole:
            EXPECT_EQ(read(file), Saving);
            break;
        case Changed:
            EXPECT_EQ(read(file), fileBefore) << "nothing is written to it";
            EXPECT_EQ(read(file + ".before-save"), Before);
            EXPECT_EQ(read(file + ".unfinished-save"), Saving);
            break;
        case Gone:
            EXPECT_EQ(read(opened), openedBefore) << "never written into another file";
            EXPECT_EQ(read(file + ".before-save"), Before);
            EXPECT_EQ(read(file + ".unfinished-save"), Saving);
            break;
        }
        EXPECT_EQ(text(names()), text(expectedNames));
        // Told once: the next open of the file, or of any other in the folder, says nothing.
        EXPECT_EQ(text(TellCutOffSaves(opened)), "");
        EXPECT_EQ(text(TellCutOffSaves(folder + "/other.mvt")), "");
        EXPECT_EQ(text(names()), text(expectedNames));
    }
}

// Another file of the folder is opened first: the cut-off is left for its own file's open.
TEST_F(CutOffSavesTest, ACutOffIsToldAtTheOpenOfItsOwnFile)
{
    cutOff(file, link, 300);
    ASSERT_TRUE(WriteBinaryFile(folder + "/Other.mvt", "other"));
    const QByteArray half = read(file);
    EXPECT_EQ(text(TellCutOffSaves(folder + "/Other.mvt")), "");
    EXPECT_EQ(read(file), half);
    EXPECT_EQ(text(TellCutOffSaves(file)), text({file + said("put back")}));
    EXPECT_EQ(read(file), Before);
}

// A copy of the program still at work (under another process name) holds its kept texts; two
// copies never write one file in place at once: the later is refused and the file stays whole.
TEST_F(CutOffSavesTest, ACopyAtWorkIsLeftAloneAndASecondIsRefused)
{
    cutOff(file, link, 300);
    const QByteArray half = read(file);
    const QStringList kept = names().filter(".morva32-");
    ASSERT_EQ(kept.size(), 2);
    {
        test::ChildAtWork writing("other-name", [&] {
            for (const QString& name : kept) {
                const int fd = ::open(QFile::encodeName(folder + '/' + name).constData(), O_RDONLY);
                ::flock(fd, LOCK_EX);
            }
        });
        EXPECT_EQ(text(TellCutOffSaves(file)), "");
        EXPECT_EQ(read(file), half) << "never written under a live writer";
        EXPECT_EQ(writing.Finish(), 0);
    }
    EXPECT_EQ(text(TellCutOffSaves(file)), text({file + said("put back")}));
    EXPECT_EQ(read(file), Before);

    // Another copy saves the file in place at this moment: it holds the file's lock.
    test::ChildAtWork saving("morva32", [&] {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        ::flock(fd, LOCK_EX);
    });
    QString reason;
    EXPECT_FALSE(WriteBinaryFile(link, "second copy's text", &reason));
    EXPECT_EQ(reason.toStdString(), link.toStdString() + " is being saved by another copy of the program, or written by another program. "
                             "Nothing was written to it.");
    EXPECT_EQ(read(file), Before);
    EXPECT_EQ(names(), (QStringList{"F.mvt", "F.mvt.unfinished-save"}));
    EXPECT_EQ(saving.Finish(), 0);
    EXPECT_TRUE(WriteBinaryFile(link, "second copy's text", &reason)) << reason.toStdString();
    EXPECT_EQ(read(file), "second copy's text");
}

namespace {

// Runs the body in a child process with a mount table of its own; its exit code, 1000 + a signal.
int inChild(const std::function<int()>& body)
{
    test::ChildAtWork child("morva32", [&] { ::_exit(body()); });
    return child.Finish();
}

} // namespace

// A full disk: a file changed since is not written at all; the state of a cut-off is put back in
// the room the file has; where the text could go back only in part (a file-size limit below it),
// nothing is written and both texts are kept.
TEST_F(CutOffSavesTest, AFullDiskNeverGetsAPartOfTheOldText)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk is mounted as root";
    const int ended = inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return 100;
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            return 101;
        int failed = 0;
        const auto fill = [&] {
            QFile filler(folder + "/filler");
            if (!filler.open(QIODevice::Append))
                return;
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        };
        for (const bool changed : {false, true}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder + "/other");
            cutOff(file, link, 300);
            if (changed && !writeAt(file, "REPAIRED", 0))
                ++failed;
            const QByteArray half = read(file);
            fill();
            const QStringList told = TellCutOffSaves(file);
            if (told != QStringList{file + said(changed ? "changed" : "put back")})
                failed += 10;
            if (read(file) != (changed ? half : Before))
                failed += 100;
            QFile::remove(folder + "/filler");
        }
        return failed;
    });
    EXPECT_EQ(ended, 0);

    // A file-size limit below the text: put back in part it would be, so not at all.
    cutOff(file, link, 300);
    const QByteArray half = read(file);
    const int limited = inChild([&] {
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const QStringList told = TellCutOffSaves(file);
        const QString expected = file
            + " was being saved when the program ended, before the save was whole, and the text it had before could "
              "not be put back: File too large. The text it had before is kept in "
            + file + ".before-save, and the text that was being saved in " + file + ".unfinished-save.";
        return told == QStringList{expected} ? 0 : 1;
    });
    EXPECT_EQ(limited, 0);
    EXPECT_EQ(read(file), half);
    EXPECT_EQ(names(), (QStringList{"F.mvt", "F.mvt.before-save", "F.mvt.unfinished-save"}));
}

namespace {

// A folder under the system's temporary folder that an ordinary user can write (as root).
class SharedFolder {
public:
    SharedFolder()
    {
        QByteArray name = "/tmp/morva32-shared-XXXXXX";
        if (::mkdtemp(name.data()))
            path_ = QFile::decodeName(name);
        ::chmod(name.constData(), 0777);
    }
    ~SharedFolder() { QDir(path_).removeRecursively(); }
    QString Path() const { return path_; }

private:
    QString path_;
};

} // namespace

// After a cut-off the user made the file read-only: it is named as it is, never as gone, and
// nothing is written.
TEST_F(CutOffSavesTest, AFileMadeReadOnlySinceIsNotCalledGone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root, the check is made as an ordinary user";
    const SharedFolder shared;
    const QString path = shared.Path() + "/F.mvt";
    const int ended = inChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 100;
        cutOff(path, shared.Path() + "/F-link.mvt", 300);
        const QByteArray half = read(path);
        if (::chmod(QFile::encodeName(path).constData(), 0444) != 0)
            return 101;
        const QStringList told = TellCutOffSaves(path);
        const QString expected = path
            + " was being saved when the program ended, before the save was whole, and the text it had before could "
              "not be put back: Permission denied. The text it had before is kept in "
            + path + ".before-save, and the text that was being saved in " + path + ".unfinished-save.";
        return (told == QStringList{expected} ? 0 : 1) + (read(path) == half ? 0 : 2);
    });
    EXPECT_EQ(ended, 0);

    // Another user's cut-off, whose kept text this user may not open: it may be a live writer's,
    // and is left alone.
    const QString theirs = shared.Path() + "/Theirs.mvt";
    cutOff(theirs, shared.Path() + "/Theirs-link.mvt", 300);
    const QStringList before = QDir(shared.Path()).entryList(QDir::Files);
    for (const QString& name : before)
        ASSERT_EQ(::chmod(QFile::encodeName(shared.Path() + '/' + name).constData(), 0600), 0);
    const int other = inChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 100;
        return TellCutOffSaves(theirs).isEmpty() ? 0 : 1;
    });
    EXPECT_EQ(other, 0);
    EXPECT_EQ(QDir(shared.Path()).entryList(QDir::Files), before);
}

// A member of a file's group saving it (root:3000, mode 0664) does not become its owner: the file
// is written in place and keeps owner, group and mode.
TEST_F(CutOffSavesTest, AGroupMemberSavingAGroupsFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root, the save is made as an ordinary user of the group";
    const SharedFolder shared;
    const QString path = shared.Path() + "/Group.mvt";
    ASSERT_TRUE(WriteBinaryFile(path, "old"));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 3000), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    const int ended = inChild([&] {
        const gid_t groups[] = {3000};
        if (::setgroups(1, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 100;
        QString reason;
        return WriteBinaryFile(path, "saved by a member", &reason) ? 0 : 1;
    });
    EXPECT_EQ(ended, 0);
    const struct stat info = statOf(path);
    EXPECT_EQ(read(path), "saved by a member");
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_gid, 3000u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(QDir(shared.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Group.mvt"});
}

namespace {

// A real save in place of `path` with the new text, killed in its write into the file (a
// file-size limit between the two texts' lengths ends the writer): what a kill leaves.
int killedSave(const QString& path)
{
    test::ChildAtWork child("morva32", [&] {
        ::signal(SIGXFSZ, SIG_DFL);
        FileReplacement saving(path);
        if (!saving.Write(Saving))
            ::_exit(2);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(Before.size() + 100);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        saving.Commit(FileReplacement::Durability::OnDisk);
        ::_exit(3);
    });
    return child.Finish();
}

QByteArray recordOfSaves()
{
    return read(AppDataFolder() + "CutOffSaves.list");
}

} // namespace

// A save of F cut off, then F opened through its hard link in another folder: the record of saves
// under way finds the kept texts beside F, only while F's name still leads to the file opened, and
// tells it once. A record that is missing or damaged finds nothing and writes nothing.
TEST_F(CutOffSavesTest, ACutOffIsFoundThroughAHardLinkInAnotherFolder)
{
    enum Outcome { PutBack, Nothing };
    struct Case {
        const char* what;
        std::function<void(CutOffSavesTest&)> after;
        Outcome outcome;
    };
    const QList<Case> cases = {
        {"the link opened", {}, PutBack},
        {"the file's name removed since: the link is no longer proved the file",
         [](CutOffSavesTest& t) { ASSERT_TRUE(QFile::remove(t.file)); }, Nothing},
        {"another file saved under the file's name since",
         [](CutOffSavesTest& t) {
             ASSERT_TRUE(QFile::remove(t.file));
             ASSERT_TRUE(WriteBinaryFile(t.file, "Save As text\r\n"));
         },
         Nothing},
        {"the record damaged", [](CutOffSavesTest&) { ASSERT_TRUE(WriteBinaryFile(AppDataFolder() + "CutOffSaves.list", "\x01 x\n9 9")); },
         Nothing},
        {"the record removed", [](CutOffSavesTest&) { ASSERT_TRUE(QFile::remove(AppDataFolder() + "CutOffSaves.list")); },
         Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ASSERT_TRUE(WriteBinaryFile(file, Before));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
        ASSERT_EQ(names().filter(".morva32-").size(), 2) << text(names());
        // Killed in its write into the file, or (where the file system asks for the room first) before.
        const QByteArray half = read(link);
        const char* how = half == Before ? "untouched" : "put back";
        if (c.after)
            c.after(*this);
        const QStringList told = TellCutOffSaves(link);
        if (c.outcome == PutBack) {
            EXPECT_EQ(text(told), text({link + said(how)}));
            EXPECT_EQ(read(link), Before);
            EXPECT_EQ(read(file), Before);
            EXPECT_EQ(text(names()), text({"F.mvt", "F.mvt.unfinished-save"}));
        } else {
            EXPECT_EQ(text(told), "");
            EXPECT_EQ(read(link), half) << "nothing is written on a guess";
            EXPECT_EQ(names().filter(".morva32-").size(), 2) << "nothing is renamed or removed";
        }
        // Told once.
        EXPECT_EQ(text(TellCutOffSaves(link)), "");
    }
    // A save that ends whole leaves no line in the record; a told one's line goes at the next open.
    fresh();
    QFile::remove(AppDataFolder() + "CutOffSaves.list");
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(WriteBinaryFile(link, Saving));
    ASSERT_TRUE(WriteBinaryFile(link, Before));
    EXPECT_EQ(recordOfSaves(), "");
    ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
    EXPECT_NE(recordOfSaves(), "");
    EXPECT_EQ(TellCutOffSaves(link).size(), 1);
    EXPECT_EQ(text(TellCutOffSaves(folder + "/other.mvt")), "");
    EXPECT_EQ(recordOfSaves(), "");
}

// A hard-linked file whose name fills the file system's limit is saved in place as any other; a
// cut-off save of it keeps its texts under the short names, found through the record, and told
// under names to read that start with as much of the file's name as fits.
TEST_F(CutOffSavesTest, AFileWhoseNameFillsTheLimitIsSavedInPlace)
{
    const qsizetype longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    ASSERT_EQ(longest, 255) << "a file system of 255-byte names (ext4, tmpfs)";
    const QString name = QString(longest - 4, u'L') + ".mvt";
    file = folder + '/' + name;
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    QString reason;
    EXPECT_TRUE(WriteBinaryFile(link, Saving, &reason)) << reason.toStdString();
    EXPECT_EQ(read(file), Saving);
    EXPECT_EQ(text(names()), text({name}));

    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
    EXPECT_EQ(names().filter(".morva32-").size(), 2) << text(names());
    const QString readable = folder + '/' + name.left(longest - 16) + ".unfinished-save";
    const QString how = read(file) == Before ? " was being saved when the program ended, before its text was changed. It has "
                                               "the text it had before."
                                             : " was being saved when the program ended, before the save was whole. The text "
                                               "it had before has been put back.";
    EXPECT_EQ(text(TellCutOffSaves(link)),
              text({link + how + " The text that was being saved is kept in " + readable + "."}));
    EXPECT_EQ(read(file), Before);
    EXPECT_EQ(read(readable), Saving);
    EXPECT_EQ(text(names()), text({QFileInfo(readable).fileName(), name}));
    EXPECT_EQ(text(TellCutOffSaves(file)), "");
}

// Earlier builds kept the text before a save in place as ".morva32-<pid>-<n>-<inode>.old": it is
// told once, named after the file whose inode it records when that file is opened, or as a text
// whose file is not known, and renamed to a name to read. No file is written or removed.
TEST_F(CutOffSavesTest, ATextKeptByAnEarlierBuildIsToldOnce)
{
    ASSERT_TRUE(WriteBinaryFile(file, "F now\r\n"));
    ASSERT_TRUE(WriteBinaryFile(folder + "/G.mvt", "G now\r\n"));
    const auto keptFor = [&](quint64 inode) { return folder + QString("/.morva32-4242-4-%1.old").arg(inode); };
    ASSERT_TRUE(WriteBinaryFile(keptFor(statOf(file).st_ino), Before));
    ASSERT_TRUE(WriteBinaryFile(keptFor(statOf(folder + "/G.mvt").st_ino), "G before\r\n"));
    const quint64 unknown = 4000000000ULL;
    ASSERT_TRUE(WriteBinaryFile(keptFor(unknown), "unknown before\r\n"));

    QStringList told = TellCutOffSaves(file);
    told.sort();
    const QString earlier = "An earlier version of the program ";
    EXPECT_EQ(text(told),
              text({earlier + "ended while it was saving a file in " + folder
                        + ", before the save was whole, and which file it was is not known. The text that file had before "
                          "is kept in " + folder + "/cut-off-save-4000000000.before-save.",
                    earlier + "was saving " + file + " when it ended, before the save was whole (the file it kept names only "
                              "this file's inode number). Nothing was written to it. The text it had before is kept in "
                      + file + ".before-save."}));
    EXPECT_EQ(read(file), "F now\r\n");
    EXPECT_EQ(read(file + ".before-save"), Before);
    EXPECT_EQ(read(folder + "/cut-off-save-4000000000.before-save"), "unknown before\r\n");
    EXPECT_EQ(text(TellCutOffSaves(file)), "");
    EXPECT_EQ(TellCutOffSaves(folder + "/G.mvt").size(), 1);
    EXPECT_EQ(read(folder + "/G.mvt"), "G now\r\n");
    EXPECT_EQ(read(folder + "/G.mvt.before-save"), "G before\r\n");
    EXPECT_EQ(text(names()), text({"F.mvt", "F.mvt.before-save", "G.mvt", "G.mvt.before-save",
                                   "cut-off-save-4000000000.before-save"}));
}
