// Two writers of one file: a save by rename never replaces the file while another copy writes into
// it in place, and a save in place whose file lost its name to another file meanwhile says so, and
// keeps its text in a file it names, instead of reporting a success for a text in no file.
#include "shell/core/text/CutOffSaveRecord.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/StepByStep.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace morva;

namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class SaveRacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::TestHome() + "/race-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder + "/other"));
        file = folder + "/F.mvt";
    }
    void TearDown() override { QDir(folder).removeRecursively(); }
    QStringList names() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString folder;
    QString file;
};

} // namespace

// A file of one name is saved by rename; meanwhile another copy writes into it in place (a member
// of the file's group, whose saves keep the owner's file): it holds the file's lock, and the save
// by rename is refused with the reason, the file untouched, until that copy is done.
TEST_F(SaveRacesTest, ASaveByRenameNeverReplacesAFileBeingSavedInPlace)
{
    ASSERT_TRUE(WriteBinaryFile(file, "the group member's text\r\n"));
    const QByteArray name = QFile::encodeName(file);
    test::ChildAtWork writing("morva32", [&] {
        const int fd = ::open(name.constData(), O_RDWR);
        ::flock(fd, LOCK_EX);
    });
    QString error;
    EXPECT_FALSE(WriteBinaryFile(file, "the owner's text\r\n", &error));
    EXPECT_EQ(error, file + " is being saved by another copy of the program, or written by another program. Nothing "
                            "was written to it.");
    EXPECT_EQ(read(file), "the group member's text\r\n");
    EXPECT_EQ(names(), QStringList{"F.mvt"});
    EXPECT_EQ(writing.Finish(), 0);
    EXPECT_TRUE(WriteBinaryFile(file, "the owner's text\r\n", &error)) << error.toStdString();
    EXPECT_EQ(read(file), "the owner's text\r\n");
}

// Another copy that opens the file holds it shared for the moment of its read (0.3 s for a large
// file on a busy machine): a save waits for that moment, whether it replaces the file or writes
// into it (a file with another name), as a reader waits for a save. A reader that holds on for
// longer is named as such, not as a writer, and the same save a moment after it let go goes
// through. The save in place was once refused at once, as if another copy were saving the file.
TEST_F(SaveRacesTest, ASaveWaitsForAReadersMomentAndNamesAReaderThatHoldsOn)
{
    const QString reading = " is being read by another copy of the program, or by another program that locks it. "
                            "Nothing was written to it: save it again in a moment.";
    const QString saving = " is being saved by another copy of the program, or written by another program. Nothing "
                           "was written to it.";
    struct Row {
        const char* what;
        bool inPlace;   // the file has a second name
        int lock;       // what the other copy holds
        int holdMs;     // how long it holds it; -1: until after the save
        const QString* refusal; // nullptr: saved
    };
    const Row rows[] = {
        {"by rename, a reader's moment", false, LOCK_SH, 300, nullptr},
        {"in place, a reader's moment", true, LOCK_SH, 300, nullptr},
        {"by rename, a reader that holds on", false, LOCK_SH, -1, &reading},
        {"in place, a reader that holds on", true, LOCK_SH, -1, &reading},
        {"by rename, a writer", false, LOCK_EX, -1, &saving},
        {"in place, a writer", true, LOCK_EX, -1, &saving},
    };
    const QByteArray name = QFile::encodeName(file);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder + "/other"));
        ASSERT_TRUE(WriteBinaryFile(file, "Old: GoTo Old\r\n"));
        const QString other = folder + "/other/L.mvt";
        if (row.inPlace)
            ASSERT_EQ(::link(name.constData(), QFile::encodeName(other).constData()), 0);
        // Held through an open of its own: a lock of another copy, though in this process.
        const int held = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, row.lock | LOCK_NB), 0);
        std::thread letGo;
        if (row.holdMs >= 0)
            letGo = std::thread([held, ms = row.holdMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                ::close(held);
            });
        QString error;
        const bool saved = WriteBinaryFile(file, "New: GoTo New\r\n", &error);
        if (letGo.joinable())
            letGo.join();
        else
            ::close(held);
        if (!row.refusal) {
            EXPECT_TRUE(saved) << error.toStdString();
            EXPECT_EQ(read(file), "New: GoTo New\r\n");
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error.toStdString(), (file + *row.refusal).toStdString());
            EXPECT_EQ(read(file), "Old: GoTo Old\r\n");
            // The user saves again once the other copy let go.
            EXPECT_TRUE(WriteBinaryFile(file, "New: GoTo New\r\n", &error)) << error.toStdString();
            EXPECT_EQ(read(file), "New: GoTo New\r\n");
        }
        if (row.inPlace)
            EXPECT_EQ(read(other), read(file)) << "written into the file, which keeps its other name";
        EXPECT_EQ(names(), QStringList{"F.mvt"}) << "nothing left beside it";
    }
}

// A save in place (the file has another name) is under way when a program that takes no lock
// replaces the file by a new one under its name. The save does not report a success: it names the
// file that keeps its text, and leaves no kept text nor line of the record behind.
TEST_F(SaveRacesTest, ASaveInPlaceWhoseFileLostItsNameSaysWhereItsTextIs)
{
    const QByteArray saving = "New: GoTo New ; the text saved here\r\n";
    ASSERT_TRUE(WriteBinaryFile(file, "Old: GoTo Old\r\n"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(folder + "/other/L.mvt").constData()), 0);
    int told[2] = {-1, -1};
    ASSERT_EQ(::pipe(told), 0);
    bool synced = false;
    bool replaced = false;
    const int ended = test::RunStepByStep(
        [&] {
            ::close(told[0]);
            QString error;
            const bool saved = WriteBinaryFile(file, saving, &error);
            const QByteArray bytes = error.toUtf8();
            (void)::write(told[1], bytes.constData(), size_t(bytes.size()));
            return saved ? 1 : 0;
        },
        [&](int, long call, pid_t) {
            // Both texts kept and their names made last: the next write goes into the file.
            if (call == SYS_fsync)
                synced = true;
            else if (synced && !replaced && (call == SYS_pwrite64 || call == SYS_fallocate)) {
                replaced = true;
                EXPECT_TRUE(WriteBinaryFile(folder + "/other/new.tmp", "Another program's text\r\n"));
                EXPECT_EQ(::rename(QFile::encodeName(folder + "/other/new.tmp").constData(),
                                   QFile::encodeName(file).constData()),
                          0);
            }
            return test::AtStep::GoOn;
        });
    ::close(told[1]);
    QFile said;
    ASSERT_TRUE(said.open(told[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QByteArray bytes = said.readAll();
    ASSERT_TRUE(replaced) << "the save wrote into the file after it kept both texts";
    EXPECT_EQ(ended, 0) << "the save reported a success";
    EXPECT_EQ(QString::fromUtf8(bytes),
              file + " was replaced by another file while this save wrote into it, so it does not hold the text "
                     "saved here. That text is kept in "
                  + file + ".unfinished-save.");
    EXPECT_EQ(read(file), "Another program's text\r\n");
    EXPECT_EQ(read(file + ".unfinished-save"), saving);
    EXPECT_EQ(names(), QStringList({"F.mvt", "F.mvt.unfinished-save"}));
    for (const CutOffSaveEntry& entry : ReadCutOffSaveRecord())
        EXPECT_FALSE(entry.path.startsWith(folder)) << "a line of the record is left";
}
