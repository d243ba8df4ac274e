// What proves kept texts the program's own: the user's record, or the owner and the mark together,
// the mark made with the user's key. Files under the kept names that nothing proves make the file
// doubtful for every reader; a key that is refused is moved aside and made anew; the record keeps
// no lines without end.
#include "shell/core/startup/Folders.h"
#include "shell/core/text/CutOffSaveRecord.h"
#include "shell/core/text/CutOffSaves.h"
#include "shell/core/text/KeptTexts.h"
#include "shell/core/text/SourceFileGate.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/SharedFolder.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace morva;

namespace {

constexpr const char* MarkAttribute = "user.morva32.kept";

// The text the file had, and the longer one a save was writing into it.
const QByteArray Before = QByteArray("Old: GoTo Old ; the text before\r\n").repeated(40);
const QByteArray Saving = QByteArray("New: GoTo New again ; the text being saved\r\n").repeated(60);

struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

QByteArray markOf(const QByteArray& key, const struct stat& file)
{
    const QByteArray save
        = QByteArray::number(quint64(file.st_dev)) + '-' + QByteArray::number(quint64(file.st_ino)) + "-1";
    return save + '-' + QMessageAuthenticationCode::hash(save, key, QCryptographicHash::Sha256).toHex();
}

QByteArray markOn(const QString& path)
{
    char value[256] = {};
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), MarkAttribute, value, sizeof value);
    return size > 0 ? QByteArray(value, size) : QByteArray();
}

bool setMark(const QString& path, const QByteArray& mark)
{
    return ::setxattr(QFile::encodeName(path).constData(), MarkAttribute, mark.constData(), size_t(mark.size()), 0) == 0;
}

int inChild(const std::function<int()>& body)
{
    test::ChildAtWork child("morva32", [&] { ::_exit(body()); });
    return child.Finish();
}

bool becomeUser(uid_t user, const QString& data)
{
    ::setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
    return user == ::geteuid() || (::setgid(user) == 0 && ::setuid(user) == 0);
}

} // namespace

// Kept texts beside a torn file with no line in the user's record: each of the two proofs alone is
// not enough. The file's owner (another user of a group's folder) can plant texts of its own, but
// cannot make the user's mark; a mark the user's copy made can be copied onto another user's file.
// Neither is taken for the user's: the open tells the file as possibly torn and offers nothing,
// and a reader that cannot ask reads nothing. The user's own marked texts are asked about.
TEST(KeptTextProofTest, APlantedKeptTextNeedsBothItsOwnerAndTheUsersMark)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root: the files are given to other users";
    constexpr uid_t User = 65534;
    constexpr uid_t Owner = 60006;   // the file's owner, in the rows where it is not the user
    constexpr uid_t Planter = 60005; // neither
    const test::SharedFolder shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    const QString data = shared.Path() + "/data";
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), User, User), 0);
    const struct {
        const char* what;
        uid_t fileOwner;
        uid_t keptOwner;
        bool usersMark; // the mark the user's copy made; else one made up with another key
        bool proved;
    } rows[] = {
        {"the user's own texts, with the user's mark", User, User, true, true},
        {"planted by the file's owner, with a mark made up", Owner, Owner, false, false},
        {"planted by another user, with the user's mark copied onto them", User, Planter, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString file = shared.Path() + "/F-" + QUuid::createUuid().toString(QUuid::Id128) + ".mvt";
        ASSERT_TRUE(WriteBinaryFile(file, Saving.left(300) + Before.mid(300)));
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), row.fileOwner, row.fileOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        const struct stat info = statOf(file);
        // The mark the user's copy makes for a save of the file, on a file of the user's.
        const QString scratch = data + "/scratch";
        ASSERT_EQ(inChild([&] {
                      if (!becomeUser(User, data) || !WriteBinaryFile(scratch, "x"))
                          return 100;
                      const int fd = ::open(QFile::encodeName(scratch).constData(), O_RDWR | O_CLOEXEC);
                      return MarkKeptText(fd, info.st_dev, info.st_ino, 1) ? 0 : 101;
                  }),
                  0);
        const QByteArray mark = row.usersMark ? markOn(scratch) : markOf(QByteArray(64, 'e'), info);
        ASSERT_FALSE(mark.isEmpty());
        QStringList kept;
        for (const KeptRole role : {KeptRole::Before, KeptRole::Saving}) {
            kept << KeptTextName(file, info.st_dev, info.st_ino, 1, role);
            ASSERT_TRUE(WriteBinaryFile(kept.back(), role == KeptRole::Before ? Before : Saving));
            ASSERT_EQ(::chown(QFile::encodeName(kept.back()).constData(), row.keptOwner, row.keptOwner), 0);
            ASSERT_TRUE(setMark(kept.back(), mark));
        }
        const int ended = inChild([&] {
            if (!becomeUser(User, data))
                return 100;
            const FileRead read = ReadSourceText(file);
            QList<CutOffSave> found = TellCutOffSaves(file);
            if (found.size() != 1)
                return 1;
            if (row.proved)
                return found[0].HasChoice() && found[0].unproved.isEmpty() && !read.read ? 0 : 2;
            if (found[0].HasChoice() || found[0].unproved != kept || !found[0].told.contains(file + " may be torn"))
                return 3;
            return !read.read && read.refusal.startsWith(file + " may be torn: " + kept[0] + " and " + kept[1]) ? 0 : 4;
        });
        EXPECT_EQ(ended, 0);
        for (const QString& name : kept)
            EXPECT_TRUE(QFile::exists(name));
    }
}

// A key file that is not the user's alone (mode 0644 after a restore, another user's, a link) is
// never read: a mark made with what it holds proves nothing. The next save's mark moves it aside
// ("KeptTexts.key.refused") and makes a new key, so that marks go on; a moment later and after
// many, the same new key serves, and nothing more is moved aside.
TEST(KeptTextProofTest, ARefusedKeyIsMovedAsideAndMarksGoOn)
{
    const QString folder = test::TestHome() + "/key-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString key = AppDataFolder() + "KeptTexts.key";
    const QString aside = key + ".refused";
    const QByteArray planted = QByteArray(64, 'a');
    const struct {
        const char* what;
        bool asRoot;
        std::function<void()> plant;
    } rows[] = {
        {"mode 0644", false,
         [&] {
             ASSERT_TRUE(WriteBinaryFile(key, planted));
             ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0644), 0);
         }},
        {"another user's", true,
         [&] {
             ASSERT_TRUE(WriteBinaryFile(key, planted));
             ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0600), 0);
             ASSERT_EQ(::chown(QFile::encodeName(key).constData(), 60005, 60005), 0);
         }},
        {"a link to a key of the user's elsewhere", false,
         [&] {
             const QString elsewhere = folder + "/elsewhere.key";
             ASSERT_TRUE(WriteBinaryFile(elsewhere, planted));
             ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(elsewhere, key));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.asRoot && ::geteuid() != 0)
            continue; // the key is given to another user only as root
        QDir(AppDataFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(AppDataFolder()));
        row.plant();
        const QString file = folder + "/F.mvt";
        ASSERT_TRUE(WriteBinaryFile(file, Before));
        const struct stat info = statOf(file);
        // A kept text marked with what the refused key holds is not the program's.
        const QString forged = folder + "/forged";
        ASSERT_TRUE(WriteBinaryFile(forged, Before));
        ASSERT_TRUE(setMark(forged, markOf(planted, info)));
        EXPECT_FALSE(KeptFile(forged).IsMarked(info.st_dev, info.st_ino, 1));
        // The next mark makes a new key; the refused one lies aside as it was.
        const struct stat refused = statOf(key);
        QStringList marked;
        for (int save = 0; save < 20; ++save) {
            marked << folder + QString("/kept-%1").arg(save);
            ASSERT_TRUE(WriteBinaryFile(marked.back(), Saving));
            const int fd = ::open(QFile::encodeName(marked.back()).constData(), O_RDWR | O_CLOEXEC);
            EXPECT_TRUE(MarkKeptText(fd, info.st_dev, info.st_ino, 1)) << "save " << save;
            ::close(fd);
        }
        for (const QString& text : marked)
            EXPECT_TRUE(KeptFile(text).IsMarked(info.st_dev, info.st_ino, 1)) << text.toStdString();
        EXPECT_FALSE(KeptFile(forged).IsMarked(info.st_dev, info.st_ino, 1));
        const struct stat made = statOf(key);
        EXPECT_TRUE(S_ISREG(made.st_mode));
        EXPECT_EQ(made.st_mode & 0777, 0600u);
        EXPECT_EQ(made.st_uid, ::geteuid());
        const struct stat moved = statOf(aside);
        EXPECT_EQ(moved.st_ino, refused.st_ino);
        EXPECT_EQ(moved.st_mode, refused.st_mode);
        EXPECT_EQ(QDir(AppDataFolder()).entryList({"KeptTexts.key*"}, QDir::AllEntries | QDir::System),
                  QStringList({"KeptTexts.key", "KeptTexts.key.refused"}));
    }
    QDir(AppDataFolder()).removeRecursively();
    QDir(folder).removeRecursively();
}

// Lines of saves whose folder is gone are kept for a while (the folder may have been renamed, and
// the line proves the kept texts where they are found), but not without end: every reader of every
// file looks at each. Of thousands of such lines one look keeps the latest, and a save cut off in a
// folder renamed since is still asked about where it is now.
TEST(KeptTextProofTest, TheRecordKeepsOnlyTheLatestLinesOfFoldersGone)
{
    const QString folder = test::TestHome() + "/rec-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(QDir().mkpath(folder + "/was"));
    QDir(AppDataFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(AppDataFolder()));
    QByteArray record;
    for (int i = 1; i <= 2000; ++i)
        record += "1 " + QByteArray::number(i) + " 1 /g/" + QByteArray::number(i) + '\n';
    ASSERT_TRUE(WriteBinaryFile(CutOffSavesRecordPath(), record));
    ASSERT_EQ(ReadCutOffSaveRecord().size(), 2000);
    // The latest: a save cut off in a folder renamed since.
    const QString file = folder + "/was/F.mvt";
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    const struct stat info = statOf(file);
    for (const KeptRole role : {KeptRole::Before, KeptRole::Saving})
        ASSERT_TRUE(WriteBinaryFile(KeptTextName(file, info.st_dev, info.st_ino, 1, role),
                                    role == KeptRole::Before ? Before : Saving));
    ASSERT_EQ(RecordCutOffSave(file, info.st_dev, info.st_ino, 1), 0);
    ASSERT_TRUE(QFile::rename(folder + "/was", folder + "/now"));
    ASSERT_TRUE(WriteBinaryFile(folder + "/other.mvt", "other\r\n"));

    EXPECT_TRUE(TellCutOffSaves(folder + "/other.mvt").isEmpty());
    const QList<CutOffSaveEntry> left = ReadCutOffSaveRecord();
    ASSERT_EQ(left.size(), 64);
    EXPECT_EQ(left.front().inode, 2000u - 62);
    EXPECT_EQ(left.back().path, file);
    // A moment later: the save is asked about in its folder's new place, and then its line goes.
    QList<CutOffSave> found = TellCutOffSaves(folder + "/now/F.mvt");
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].HasChoice()) << found[0].told.toStdString();
    found.clear();
    QDir(AppDataFolder()).removeRecursively();
    QDir(folder).removeRecursively();
}
