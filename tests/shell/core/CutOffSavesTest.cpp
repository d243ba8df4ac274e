// A save in place (a hard-linked file) that a killed run cut off: the next open of the file, by any
// of its names, tells what it saw, gives both texts names to read beside it, and writes the file
// only when the user chooses a kept text, keeping the file's present text as well; the question
// stays, in every copy of the program, until its answer has been carried out.
#include "shell/core/text/CutOffSaves.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/BoxText.h"
#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/KeptTextPutBack.h"
#include "shell/core/text/SaveInPlaceHold.h"
#include "shell/core/text/SourceFileGate.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/FifoGuard.h"
#include "support/SharedFolder.h"
#include "support/StepByStep.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

std::string text(const QList<CutOffSave>& found)
{
    QStringList told;
    for (const CutOffSave& save : found)
        told << save.told;
    return text(told);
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

// The answer that keeps the file as it is: what closing the box answers.
int keepAnswer(const CutOffSave& save)
{
    switch (save.Buttons()) {
    case BoxYesNoCancel:
        return AnswerCancel;
    case BoxYesNo:
        return AnswerNo;
    default:
        return AnswerOk;
    }
}

// Every question answered, the files kept as they are; the kept texts' locks go with the list.
void keepAsTheyAre(QList<CutOffSave>& found)
{
    for (const CutOffSave& save : std::as_const(found)) {
        QString told;
        EXPECT_TRUE(AnswerCutOffSave(save, keepAnswer(save), &told)) << told.toStdString();
    }
    found.clear();
}

// What the open tells of a file beside which kept texts lie that the program did not write.
QString mayBeTorn(const QString& file)
{
    return " Another copy of the program may have been saving the file when it ended, so " + file
        + " may be torn, part of one text and part of another: look at what it holds before it is used. ";
}

// A path as a box names it: a name longer than 80 characters by its first and last 40.
QString inBox(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.size() <= 80 ? path : QFileInfo(path).path() + '/' + name.left(40) + " ... " + name.right(40);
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
    ASSERT_EQ(RecordCutOffSave(QFileInfo(file).canonicalFilePath(), info.st_dev, info.st_ino, 1), 0);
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

    QString said(const char* how, qsizetype written = 300) const
    {
        const QString kept = " The text it had before is kept in " + file + ".before-save, and the text that was being "
                             "saved in " + file + ".unfinished-save.";
        const QString ended = " was being saved when the program ended, before the save was whole";
        const QString how_ = how;
        if (how_ == "mix")
            return ended + QString(", and it holds the first %1 bytes of the text that was being saved and the text it "
                                   "had before after them, as a save cut off there leaves it.").arg(written) + kept;
        if (how_ == "prefix")
            return ended + QString(", and it holds the first %1 bytes of the text that was being saved, as a save cut "
                                   "off there leaves it.").arg(written) + kept;
        if (how_ == "untouched")
            return ended + ", and it holds the text it had before the save." + kept;
        if (how_ == "changed")
            return ended + ", and it holds neither text, nor the start of the one and the end of the other: it has "
                           "been written since." + kept;
        return ended + ", and that file is no longer there." + kept;
    }

    QString folder;
    QString file;
    QString link;
    QString elsewhere;
};

} // namespace

// Every case that follows a cut-off, and the user's answer: what the next open tells, what the
// file holds after the answer, and which files are left. The file is written only for a kept text
// the user chose, and then its present text is kept beside it; a later save whose bytes look like
// a cut-off (another copy's whole save of the same bytes, a prefix of the text being saved) is
// never lost. A second open tells nothing.
TEST_F(CutOffSavesTest, TheUserChoosesWhatACutOffFileHolds)
{
    enum Seen { Mix, Prefix, Untouched, Whole, Changed, Gone };
    enum Holds { AsItWas, TextBefore, TextSaving };
    struct Case {
        const char* what;
        qsizetype written;
        std::function<void(CutOffSavesTest&)> after;
        QString opened; // the name opened, "F.mvt" when empty
        Seen seen;
        int answer;
        int buttons;
        Holds holds;
    };
    const QByteArray later = lines("Later: GoTo Later ; ", 30);
    const QByteArray prefix = Saving.left(Before.size() + 40);
    const QList<Case> cases = {
        {"killed in its second write; the text before put back", 300, {}, {}, Mix, AnswerYes, BoxYesNoCancel, TextBefore},
        {"killed in its second write; the text being saved put in", 300, {}, {}, Mix, AnswerNo, BoxYesNoCancel,
         TextSaving},
        {"killed in its second write; kept as it is", 300, {}, {}, Mix, AnswerCancel, BoxYesNoCancel, AsItWas},
        {"another copy's whole save of the bytes a cut-off leaves, then the text before chosen", 300,
         [](CutOffSavesTest& t) {
             const QByteArray same = read(t.file);
             test::ChildAtWork copy("morva32", [&] { ::_exit(!WriteBinaryFile(t.link, same)); });
             ASSERT_EQ(copy.Finish(), 0);
         },
         {}, Mix, AnswerYes, BoxYesNoCancel, TextBefore},
        {"a later whole write of a prefix of the text being saved", 0,
         [&](CutOffSavesTest& t) { ASSERT_TRUE(WriteBinaryFile(t.file, prefix)); }, {}, Prefix, AnswerNo, BoxYesNoCancel,
         TextSaving},
        {"killed before the file was touched", 0, {}, {}, Untouched, AnswerYes, BoxYesNo, TextSaving},
        {"killed before the file was touched; kept as it is", 0, {}, {}, Untouched, AnswerNo, BoxYesNo, AsItWas},
        {"killed after the whole text was written", Saving.size(), {}, {}, Whole, 0, 0, AsItWas},
        {"killed after the whole text was written; a sweep by another copy since", Saving.size(),
         [](CutOffSavesTest& t) {
             test::ChildAtWork copy("morva32", [&] { ::_exit(!WriteBinaryFile(t.folder + "/Other.mvt", "x")); });
             ASSERT_EQ(copy.Finish(), 0);
         },
         {}, Whole, 0, 0, AsItWas},
        {"a Save As of another text onto the file since", 300,
         [&](CutOffSavesTest& t) { ASSERT_TRUE(WriteBinaryFile(t.file, "Save As text\r\n")); }, {}, Changed, AnswerNo,
         BoxYesNoCancel, TextSaving},
        {"a Save by another copy since", 300,
         [&](CutOffSavesTest& t) {
             test::ChildAtWork copy("morva32", [&] { ::_exit(!WriteBinaryFile(t.file, later)); });
             ASSERT_EQ(copy.Finish(), 0);
         },
         {}, Changed, AnswerCancel, BoxYesNoCancel, AsItWas},
        {"another program's edit since", 300,
         [](CutOffSavesTest& t) { ASSERT_TRUE(writeAt(t.file, "EDITED", 100)); }, {}, Changed, AnswerYes,
         BoxYesNoCancel, TextBefore},
        {"the file cut to a shorter length by another program", 300,
         [](CutOffSavesTest& t) { ASSERT_EQ(::truncate(QFile::encodeName(t.file).constData(), 200), 0); }, {}, Changed,
         AnswerCancel, BoxYesNoCancel, AsItWas},
        {"opened through a symbolic link", 300,
         [](CutOffSavesTest& t) { ASSERT_TRUE(QFile::link(t.file, t.elsewhere)); }, "link", Mix, AnswerYes,
         BoxYesNoCancel, TextBefore},
        {"opened through its other hard link in the folder", 300,
         [](CutOffSavesTest& t) {
             ASSERT_EQ(::link(QFile::encodeName(t.file).constData(), QFile::encodeName(t.folder + "/G.mvt").constData()), 0);
         },
         "G.mvt", Mix, AnswerYes, BoxYesNoCancel, TextBefore},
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
             ASSERT_EQ(RecordCutOffSave(QFileInfo(t.file).absoluteFilePath(), now.st_dev, now.st_ino, 1), 0);
         },
         "G.mvt", Gone, 0, BoxOkOnly, AsItWas},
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
        if (c.seen != Whole)
            expectedNames << "F.mvt.before-save" << "F.mvt.unfinished-save";
        if (c.holds != AsItWas)
            expectedNames << "F.mvt.found-at-open";
        expectedNames.sort();

        QList<CutOffSave> found = TellCutOffSaves(opened);
        const QString shownAs = c.seen == Gone ? file : opened;
        const QString expected = c.seen == Mix ? said("mix")
            : c.seen == Prefix                 ? said("prefix", prefix.size())
            : c.seen == Untouched              ? said("untouched")
            : c.seen == Changed                ? said("changed")
                                               : said("gone");
        if (c.seen == Whole) {
            EXPECT_EQ(text(found), "");
        } else {
            ASSERT_EQ(found.size(), 1) << text(found);
            EXPECT_EQ(text(found), text(QStringList{shownAs + expected}));
            EXPECT_EQ(found[0].Buttons(), c.buttons);
            const QStringList labels = c.buttons == BoxYesNoCancel
                ? QStringList{"Put back the earlier text", "Put in the text being saved", "Keep the file as it is"}
                : c.buttons == BoxYesNo ? QStringList{"Put in the text being saved", "Keep the file as it is"}
                                        : QStringList{};
            EXPECT_EQ(found[0].ButtonTexts(), labels);
            EXPECT_EQ(read(file), fileBefore) << "nothing is written before the user chooses";
            // While it is asked, another look waits for the answer.
            bool asked = false;
            EXPECT_EQ(text(TellCutOffSaves(opened, &asked)), "");
            EXPECT_TRUE(asked);
            const QString kept = found[0].Chosen(c.answer);
            QString told;
            EXPECT_TRUE(AnswerCutOffSave(found[0], c.answer, &told)) << told.toStdString();
            EXPECT_EQ(told, kept.isEmpty() ? QString()
                                           : kept + " has been put back into " + opened + ". The text it had is kept in "
                                                 + file + ".found-at-open.");
            found.clear();
        }
        switch (c.holds) {
        case AsItWas:
            EXPECT_EQ(read(file), fileBefore);
            EXPECT_EQ(read(opened), openedBefore) << "never written into another file";
            break;
        case TextBefore:
            EXPECT_EQ(read(file), Before);
            EXPECT_EQ(read(file + ".found-at-open"), fileBefore);
            break;
        case TextSaving:
            EXPECT_EQ(read(file), Saving);
            EXPECT_EQ(read(file + ".found-at-open"), fileBefore);
            break;
        }
        if (c.seen != Whole) {
            EXPECT_EQ(read(file + ".before-save"), Before);
            EXPECT_EQ(read(file + ".unfinished-save"), Saving);
        } else {
            EXPECT_EQ(read(file), Saving);
        }
        if (c.opened == "link") {
            EXPECT_TRUE(QFileInfo(elsewhere).isSymLink());
        }
        EXPECT_EQ(text(names()), text(expectedNames));
        // Told once: the next open of the file, or of any other in the folder, says nothing.
        EXPECT_EQ(text(TellCutOffSaves(opened)), "");
        EXPECT_EQ(text(TellCutOffSaves(folder + "/other.mvt")), "");
        EXPECT_EQ(text(names()), text(expectedNames));
    }
}

// The file is changed while the question is open: the answer writes nothing over the change.
TEST_F(CutOffSavesTest, AnAnswerNeverWritesOverAChangeMadeWhileItWasAsked)
{
    cutOff(file, link, 300);
    QList<CutOffSave> found = TellCutOffSaves(file);
    ASSERT_EQ(found.size(), 1);
    ASSERT_TRUE(WriteBinaryFile(link, "saved meanwhile\r\n"));
    QString told;
    EXPECT_FALSE(PutBackKeptText(found[0], found[0].Chosen(AnswerYes), &told));
    EXPECT_EQ(told, file + " has been changed since it was looked at. Nothing was written to " + file + ".");
    EXPECT_EQ(read(file), "saved meanwhile\r\n");
    EXPECT_EQ(text(names().filter(QRegularExpression("^F\\.mvt(\\.before-save|\\.unfinished-save)?$"))),
              text({"F.mvt", "F.mvt.before-save", "F.mvt.unfinished-save"}));
    // The answer was not carried out: the question stays, about what the file holds now.
    found.clear();
    const QList<CutOffSave> again = TellCutOffSaves(file);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].told, file + said("changed"));
}

// A box says what the program saw: a save killed before the text the file had was kept did not
// write into the file; a file replaced by another program's rename is there, under another inode.
// Files of the user's whose names only look like kept texts are never renamed, and told at most
// at the open of the file their names lead to, under the names they have.
TEST_F(CutOffSavesTest, TheBoxSaysWhatWasSeen)
{
    struct Case {
        const char* what;
        std::function<void(CutOffSavesTest&)> make;
        QString opened;
        QString told;        // "" for nothing; %1 for the folder
        QStringList names;   // what the folder holds after
    };
    const QString ended = " was being saved when the program ended, before the save was whole";
    const QList<Case> cases = {
        {"killed while the text it had was being kept",
         [](CutOffSavesTest& t) {
             cutOff(t.file, t.link, 0);
             const struct stat info = statOf(t.file);
             ASSERT_TRUE(QFile::remove(KeptTextName(t.file, info.st_dev, info.st_ino, 1, KeptRole::Before)));
         },
         "F.mvt",
         "%1/F.mvt was being saved when the program ended, before the text it had was kept, so the save did not write "
         "into it. The text that was being saved is kept in %1/F.mvt.unfinished-save.",
         {"F.mvt", "F.mvt.unfinished-save"}},
        {"the file replaced by another program's rename since",
         [](CutOffSavesTest& t) {
             cutOff(t.file, t.link, 300);
             ASSERT_TRUE(WriteBinaryFile(t.folder + "/F.tmp", "their text\r\n"));
             ASSERT_EQ(::rename(QFile::encodeName(t.folder + "/F.tmp").constData(), QFile::encodeName(t.file).constData()), 0);
         },
         "other.mvt",
         "%1/F.mvt" + ended + ", and that name leads to another file now (the file was replaced since). Nothing was "
         "written to it. The text it had before is kept in %1/F.mvt.before-save, and the text that was being saved in "
         "%1/F.mvt.unfinished-save.",
         {"F.mvt", "F.mvt.before-save", "F.mvt.unfinished-save"}},
        {"the user's own files under names like kept texts, of no file there",
         [](CutOffSavesTest& t) {
             const struct stat info = statOf(t.folder);
             for (const char* role : {"before", "saving"})
                 ASSERT_TRUE(WriteBinaryFile(t.folder + QString("/notes.morva32-1-%1-77.%2").arg(info.st_dev).arg(role),
                                             "my notes\r\n"));
             ASSERT_TRUE(WriteBinaryFile(t.folder + "/notes", "notes\r\n"));
         },
         "notes", "", {}},
        {"the user's own files under names like kept texts of the file opened",
         [](CutOffSavesTest& t) {
             ASSERT_TRUE(WriteBinaryFile(t.folder + "/notes", "notes\r\n"));
             const struct stat info = statOf(t.folder + "/notes");
             for (const char* role : {"before", "saving"})
                 ASSERT_TRUE(WriteBinaryFile(
                     t.folder + QString("/notes.morva32-1-%1-%2.%3").arg(info.st_dev).arg(info.st_ino).arg(role),
                     "my notes\r\n"));
         },
         "notes", "told", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        c.make(*this);
        const QStringList was = names();
        QList<CutOffSave> found = TellCutOffSaves(folder + '/' + c.opened);
        if (c.told == "told") {
            // Under the names they have, which stay, answered or not.
            ASSERT_EQ(found.size(), 1);
            EXPECT_TRUE(found[0].told.contains("/notes.morva32-1-")) << text(found);
            keepAsTheyAre(found);
            EXPECT_EQ(names(), was);
            continue;
        }
        EXPECT_EQ(text(found), c.told.isEmpty() ? "" : text(QStringList{QString(c.told).replace("%1", folder)}));
        keepAsTheyAre(found);
        EXPECT_EQ(text(names()), text(c.names.isEmpty() ? was : c.names));
        if (c.opened != "F.mvt") {
            EXPECT_EQ(text(TellCutOffSaves(folder + "/F.mvt")), "");
        }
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
    EXPECT_EQ(text(TellCutOffSaves(file)), text(QStringList{file + said("mix")}));
    EXPECT_EQ(read(file), half);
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
    QList<CutOffSave> found = TellCutOffSaves(file);
    EXPECT_EQ(text(found), text(QStringList{file + said("mix")}));
    EXPECT_EQ(read(file), half);
    keepAsTheyAre(found);

    // Another copy saves the file in place at this moment: it holds the file's lock.
    test::ChildAtWork saving("morva32", [&] {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        ::flock(fd, LOCK_EX);
    });
    QString reason;
    EXPECT_FALSE(WriteBinaryFile(link, "second copy's text", &reason));
    EXPECT_EQ(reason.toStdString(), link.toStdString() + " is being saved by another copy of the program, or written by another program. "
                             "Nothing was written to it.");
    EXPECT_EQ(read(file), half);
    EXPECT_EQ(names(), (QStringList{"F.mvt", "F.mvt.before-save", "F.mvt.unfinished-save"}));
    EXPECT_EQ(saving.Finish(), 0);
    EXPECT_TRUE(WriteBinaryFile(link, "second copy's text", &reason)) << reason.toStdString();
    EXPECT_EQ(read(file), "second copy's text");
}

// A copy of the program asks about a cut-off save (its box is up): another copy that opens the
// file meanwhile, by any of its names, waits for the answer and reads nothing (an open of another
// file of the folder goes on at once). The question stays until its answer has been carried out:
// a copy that ended with its box up leaves it to be asked again, under the same names to read.
TEST_F(CutOffSavesTest, AQuestionIsAskedInEveryCopyUntilItsAnswerIsCarriedOut)
{
    enum Ends { Killed, PutBack, Kept };
    struct Case {
        const char* what;
        Ends ends;
    };
    for (const Case& c : {Case{"the copy that asks ends with its box up", Killed},
                          Case{"its answer puts the text before back", PutBack},
                          Case{"its answer keeps the file as it is", Kept}}) {
        SCOPED_TRACE(c.what);
        fresh();
        cutOff(file, link, 300);
        const QByteArray half = read(file);
        QList<CutOffSave> asking;
        {
            test::ChildAtWork copy(
                "morva32", [&] { asking = TellCutOffSaves(file); },
                [&] {
                    QString told;
                    return asking.size() == 1
                            && AnswerCutOffSave(asking[0], c.ends == PutBack ? AnswerYes : AnswerCancel, &told)
                        ? 0
                        : 1;
                });
            for (const QString& opened : {file, link}) {
                bool asked = false;
                EXPECT_EQ(text(TellCutOffSaves(opened, &asked)), "");
                EXPECT_TRUE(asked) << opened.toStdString();
            }
            bool otherAsked = true;
            EXPECT_EQ(text(TellCutOffSaves(folder + "/Other.mvt", &otherAsked)), "");
            EXPECT_FALSE(otherAsked);
            EXPECT_EQ(read(file), half);
            EXPECT_EQ(c.ends == Killed ? copy.Kill() : copy.Finish(), c.ends == Killed ? 1000 + SIGKILL : 0);
        }
        QList<CutOffSave> next = TellCutOffSaves(file);
        if (c.ends == Killed) {
            ASSERT_EQ(next.size(), 1) << text(names());
            EXPECT_EQ(text(next), text(QStringList{file + said("mix")}));
            EXPECT_EQ(next[0].Buttons(), BoxYesNoCancel);
            EXPECT_EQ(read(file), half);
        } else {
            EXPECT_EQ(text(next), "");
            EXPECT_EQ(read(file), c.ends == PutBack ? Before : half);
        }
        EXPECT_EQ(read(file + ".before-save"), Before);
        EXPECT_EQ(read(file + ".unfinished-save"), Saving);
        keepAsTheyAre(next);
        EXPECT_EQ(text(names().filter(".morva32-")), "");
        EXPECT_EQ(text(TellCutOffSaves(file)), "");
    }
}

namespace {

// Runs the body in a child process with a mount table of its own; its exit code, 1000 + a signal.
int inChild(const std::function<int()>& body)
{
    test::ChildAtWork child("morva32", [&] { ::_exit(body()); });
    return child.Finish();
}

// The child process's mounts made its own (as root): what it mounts is gone with it.
bool mountsOfItsOwn()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A file system of the type mounted over the folder in a child of the test, the mount its own.
bool mountedOver(const QString& folder, const char* type, const char* options)
{
    return mountsOfItsOwn() && ::mount(type, QFile::encodeName(folder).constData(), type, 0, options) == 0;
}

} // namespace

// A full disk, or a file-size limit below the texts: a kept text chosen is not put back at all
// when the file's present text cannot be kept first; the file stays as it is, and the box says so.
TEST_F(CutOffSavesTest, AFullDiskNeverGetsAPartOfTheOldText)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk is mounted as root";
    const int ended = inChild([&] {
        if (!mountedOver(folder, "tmpfs", "size=64k"))
            return 100;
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
            const QList<CutOffSave> found = TellCutOffSaves(file);
            if (text(found) != text(QStringList{file + said(changed ? "changed" : "mix")}))
                failed += 10;
            QString told;
            if (found.size() != 1 || PutBackKeptText(found[0], found[0].Chosen(AnswerYes), &told)
                || told != "The present text of " + file + " cannot be kept: No space left on device. Nothing was "
                                                           "written to " + file + ".")
                failed += 100;
            if (read(file) != half)
                failed += 1000;
            QFile::remove(folder + "/filler");
        }
        return failed;
    });
    EXPECT_EQ(ended, 0);

    // A file-size limit below the texts.
    cutOff(file, link, 300);
    const QByteArray half = read(file);
    const int limited = inChild([&] {
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const QList<CutOffSave> found = TellCutOffSaves(file);
        QString told;
        if (found.size() != 1 || PutBackKeptText(found[0], found[0].Chosen(AnswerYes), &told))
            return 1;
        return told == "The present text of " + file + " cannot be kept: File too large. Nothing was written to " + file
                + "."
            ? 0
            : 2;
    });
    EXPECT_EQ(limited, 0);
    EXPECT_EQ(read(file), half);
    EXPECT_EQ(names().filter(QRegularExpression("^(?!.*\\.morva32-)")),
              (QStringList{"F.mvt", "F.mvt.before-save", "F.mvt.unfinished-save"}));
    EXPECT_EQ(names().filter(".morva32-").size(), 2) << "the question stays";
}

using test::SharedFolder;

// After a cut-off the user made the file read-only: it is named as it is, never as gone, and
// a kept text chosen cannot be put back: nothing is written, and the box says why.
TEST_F(CutOffSavesTest, AFileMadeReadOnlySinceIsNotCalledGone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root, the check is made as an ordinary user";
    const SharedFolder shared;
    const QString path = shared.Path() + "/F.mvt";
    const int ended = inChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 100;
        ::setenv("XDG_DATA_HOME", QFile::encodeName(shared.Path() + "/data").constData(), 1);
        cutOff(path, shared.Path() + "/F-link.mvt", 300);
        const QByteArray half = read(path);
        if (::chmod(QFile::encodeName(path).constData(), 0444) != 0)
            return 101;
        const QList<CutOffSave> found = TellCutOffSaves(path);
        const QString expected = path
            + " was being saved when the program ended, before the save was whole, and it holds the first 300 bytes of "
              "the text that was being saved and the text it had before after them, as a save cut off there leaves "
              "it. The text it had before is kept in "
            + path + ".before-save, and the text that was being saved in " + path + ".unfinished-save.";
        if (found.size() != 1 || found[0].told != expected)
            return 1;
        QString told;
        if (PutBackKeptText(found[0], found[0].Chosen(AnswerYes), &told)
            || told != "Unable to save " + path + "\r\n" + path + " is read-only. Nothing was written to it. Its present "
                    "text is kept in " + path + ".found-at-open.")
            return 2;
        return read(path) == half ? 0 : 4;
    });
    EXPECT_EQ(ended, 0);

    // Another user's cut-off, whose file and kept texts this user may not open: this user's copies of
    // the program did not write them, and they are told as such, under the names they have; nothing
    // is touched.
    const QString theirs = shared.Path() + "/Theirs.mvt";
    cutOff(theirs, shared.Path() + "/Theirs-link.mvt", 300);
    const QStringList before = QDir(shared.Path()).entryList(QDir::Files);
    for (const QString& name : before)
        ASSERT_EQ(::chmod(QFile::encodeName(shared.Path() + '/' + name).constData(), 0600), 0);
    const int other = inChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 100;
        const QList<CutOffSave> found = TellCutOffSaves(theirs);
        if (found.size() != 1 || found[0].HasChoice())
            return 1;
        return found[0].told.startsWith(theirs + ".morva32-1-")
                && found[0].told.endsWith(" have the names of texts that the program keeps while it saves " + theirs
                                          + ", but the program did not write them." + mayBeTorn(theirs)
                                          + "Nothing was done with them.")
            ? 0
            : 2;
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
        // The user's own folder, where the save in place is recorded.
        ::setenv("XDG_DATA_HOME", QFile::encodeName(shared.Path() + "/data").constData(), 1);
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

// A group's file (mode 0660 in a folder of the group without the set-group-ID bit, hard-linked)
// saved in place by one member and cut off: the kept texts take the file's group and mode, and
// the member whose save it was is asked with its choice. Another member's copies of the program did
// not write them: that member's open tells them as files the program did not write, whether he may
// read them or not, and never waits for them.
TEST_F(CutOffSavesTest, AGroupsFileCutOffByOneMemberIsToldToTheOthers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root: the group's members are made in child processes";
    constexpr gid_t Group = 3000;
    const SharedFolder shared;
    const QString groupFolder = shared.Path() + "/group";
    const QByteArray groupName = QFile::encodeName(groupFolder);
    ASSERT_TRUE(QDir().mkpath(groupFolder));
    ASSERT_EQ(::chown(groupName.constData(), 0, Group), 0);
    ASSERT_EQ(::chmod(groupName.constData(), 0775), 0);
    const QString path = groupFolder + "/F.mvt";
    // Each member with a data folder (and a record of saves) of his own.
    const auto member = [&](uid_t id, const std::function<bool()>& body) {
        const QString data = shared.Path() + QString("/data-%1").arg(id);
        QDir().mkpath(data);
        EXPECT_EQ(::chown(QFile::encodeName(data).constData(), id, id), 0);
        return inChild([&] {
            const gid_t groups[] = {Group};
            if (::setgroups(1, groups) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
                return 100;
            ::setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
            return body() ? 0 : 1;
        });
    };
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "kept texts the member may read" : "a kept text the member may not read");
        for (const QString& name : QDir(groupFolder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(groupFolder + '/' + name);
        ASSERT_TRUE(WriteBinaryFile(path, Before));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, Group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0660), 0);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(groupFolder + "/F-link.mvt").constData()), 0);

        EXPECT_EQ(member(60002, [&] { return killedSave(path) == 1000 + SIGXFSZ; }), 0);
        const QStringList kept = QDir(groupFolder).entryList({"*.morva32-*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(kept.size(), 2) << text(kept);
        for (const QString& name : kept) {
            const struct stat info = statOf(groupFolder + '/' + name);
            EXPECT_EQ(info.st_gid, Group) << name.toStdString();
            EXPECT_EQ(info.st_mode & 07777, 0660u) << name.toStdString();
        }
        const QString before = groupFolder + '/' + kept.filter(QRegularExpression("\\.before$")).value(0);
        if (!readable) {
            ASSERT_EQ(::chmod(QFile::encodeName(before).constData(), 0600), 0);
        }
        const QByteArray half = read(path);

        // Another member's copies of the program did not write them: told as such, with the file as
        // possibly torn, never offered, renamed or waited for; a reader that cannot ask (a build, an
        // include) reads nothing of the file.
        const QStringList was = QDir(groupFolder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(member(60001, [&] {
            if (ReadSourceText(path).read)
                return false;
            QList<CutOffSave> found = TellCutOffSaves(path);
            if (found.size() != 1 || found[0].HasChoice())
                return false;
            return found[0].told.endsWith(" have the names of texts that the program keeps while it saves " + path
                                          + ", but the program did not write them." + mayBeTorn(path)
                                          + "Nothing was done with them.");
        }), 0);
        EXPECT_EQ(QDir(groupFolder).entryList(QDir::Files | QDir::Hidden), was);
        EXPECT_EQ(read(path), half);
        // The member whose save it was is asked, and a text put back keeps the group.
        EXPECT_EQ(member(60002, [&] {
            QList<CutOffSave> found = TellCutOffSaves(path);
            if (found.size() != 1 || !found[0].HasChoice())
                return false;
            const QByteArray chosen = read(found[0].Chosen(AnswerYes));
            QString told;
            return AnswerCutOffSave(found[0], AnswerYes, &told) && read(path) == chosen;
        }), 0);
        EXPECT_NE(read(path), half);
        EXPECT_EQ(statOf(path + ".found-at-open").st_gid, Group);
    }
}

// An answer marked settled by a run that ended before its kept texts went, then a later save of the
// same file cut off under the same number: the later save's texts are a question of their own,
// never taken for the settled one's and removed.
TEST_F(CutOffSavesTest, ASettledAnswerNeverTakesALaterSavesTexts)
{
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const struct stat info = statOf(file);
    ASSERT_EQ(SettleCutOffSaveEntry(CutOffSaveEntry{info.st_dev, info.st_ino, 1, QFileInfo(file).canonicalFilePath(), false}),
              0);
    ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
    const QRegularExpression firstNumber("\\.morva32-1-[0-9]+-[0-9]+\\.(before|saving)$");
    ASSERT_EQ(names().filter(firstNumber).size(), 2) << text(names());
    const QByteArray half = read(file);
    const QList<CutOffSave> found = TellCutOffSaves(file);
    ASSERT_EQ(found.size(), 1) << text(names());
    EXPECT_TRUE(found[0].told.startsWith(file + " was being saved when the program ended")) << text(found);
    EXPECT_EQ(read(file), half);
    EXPECT_EQ(read(file + ".before-save"), Before);
    EXPECT_EQ(read(file + ".unfinished-save"), Saving);
    EXPECT_EQ(names().filter(firstNumber).size(), 2) << "asked until answered";
}

// A save of F cut off: the file is its device and inode, so the record of saves under way finds
// the kept texts beside F whatever name or folder the file is opened from (its hard link in another
// folder, after F was removed, renamed or moved), as long as the file holds what the save left; the
// question comes with its choice, and the answer goes into the file opened. A file that only has
// the inode number now, or one written over since under another name, gets no choice; a record
// that is missing or damaged finds nothing from another folder and writes nothing.
TEST_F(CutOffSavesTest, ACutOffIsFoundByTheFilesDeviceAndInode)
{
    enum Outcome { Offered, Notice, Nothing };
    struct Case {
        const char* what;
        std::function<QString(CutOffSavesTest&)> after; // the path opened
        Outcome outcome;
    };
    const auto moved = [](CutOffSavesTest& t, const QString& to) {
        QDir().mkpath(QFileInfo(to).path());
        EXPECT_EQ(::rename(QFile::encodeName(t.file).constData(), QFile::encodeName(to).constData()), 0);
        return to;
    };
    const QList<Case> cases = {
        {"its own name opened", [](CutOffSavesTest& t) { return t.file; }, Offered},
        {"the link in another folder opened", [](CutOffSavesTest& t) { return t.link; }, Offered},
        {"the file's first name removed, the other opened",
         [](CutOffSavesTest& t) {
             EXPECT_TRUE(QFile::remove(t.file));
             return t.link;
         },
         Offered},
        {"another file saved under the file's first name, the link opened",
         [](CutOffSavesTest& t) {
             EXPECT_TRUE(QFile::remove(t.file));
             EXPECT_TRUE(WriteBinaryFile(t.file, "Save As text\r\n"));
             return t.link;
         },
         Offered},
        {"renamed in its folder", [&](CutOffSavesTest& t) { return moved(t, t.folder + "/G.mvt"); }, Offered},
        {"renamed, and another file of its folder opened first",
         [&](CutOffSavesTest& t) {
             const QString renamed = moved(t, t.folder + "/G.mvt");
             EXPECT_TRUE(WriteBinaryFile(t.folder + "/Other.mvt", "other\r\n"));
             EXPECT_EQ(text(TellCutOffSaves(t.folder + "/Other.mvt")), "") << "told at its own file's open";
             return renamed;
         },
         Offered},
        {"moved to another folder", [&](CutOffSavesTest& t) { return moved(t, t.folder + "/moved/F.mvt"); }, Offered},
        {"moved, and written over by another program since",
         [&](CutOffSavesTest& t) {
             const QString to = moved(t, t.folder + "/moved/F.mvt");
             EXPECT_TRUE(writeAt(to, QByteArray(Saving.size() + 10, 'x'), 0));
             return to;
         },
         Notice},
        {"the record damaged", [](CutOffSavesTest& t) {
             EXPECT_TRUE(WriteBinaryFile(AppDataFolder() + "CutOffSaves.list", "\x01 x\n9 9"));
             return t.link;
         }, Nothing},
        {"the record removed", [](CutOffSavesTest& t) {
             EXPECT_TRUE(QFile::remove(AppDataFolder() + "CutOffSaves.list"));
             return t.link;
         }, Nothing},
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
        const QString opened = c.after(*this);
        const QByteArray seen = read(opened);
        QList<CutOffSave> found = TellCutOffSaves(opened);
        EXPECT_EQ(read(opened), seen) << "nothing is written by the look";
        if (c.outcome == Nothing) {
            EXPECT_EQ(text(found), "");
            EXPECT_EQ(names().filter(".morva32-").size(), 2) << "nothing is renamed or removed";
            continue;
        }
        ASSERT_EQ(found.size(), 1) << text(names());
        if (c.outcome == Notice) {
            EXPECT_EQ(text(found), text(QStringList{file + said("gone")}));
            EXPECT_EQ(found[0].Buttons(), BoxOkOnly);
        } else {
            const QString how = half == Before ? said("untouched") : said("prefix", half.size());
            EXPECT_EQ(text(found), text(QStringList{opened + how}));
            EXPECT_EQ(found[0].Buttons(), half == Before ? BoxYesNo : BoxYesNoCancel);
        }
        // The first text offered is put into the file opened; its present text is kept beside it,
        // or beside F where F's name still leads to it.
        const QString chosen = found[0].Chosen(AnswerYes);
        const QByteArray chosenText = read(chosen);
        QString told;
        EXPECT_TRUE(AnswerCutOffSave(found[0], AnswerYes, &told)) << told.toStdString();
        found.clear();
        if (c.outcome == Offered) {
            EXPECT_EQ(read(opened), chosenText);
            const QString present = QFileInfo(file).exists() && statOf(file).st_ino == statOf(opened).st_ino
                ? file + ".found-at-open"
                : opened + ".found-at-open";
            EXPECT_EQ(read(present), seen);
            EXPECT_EQ(told, chosen + " has been put back into " + opened + ". The text it had is kept in " + present + ".");
        } else {
            EXPECT_EQ(read(opened), seen) << "never written";
        }
        EXPECT_EQ(read(file + ".before-save"), Before);
        EXPECT_EQ(read(file + ".unfinished-save"), Saving);
        EXPECT_EQ(names().filter(".morva32-").size(), 0) << text(names());
        // Told once.
        EXPECT_EQ(text(TellCutOffSaves(opened)), "");
        EXPECT_EQ(text(TellCutOffSaves(link)), "");
    }
    // A save that ends whole leaves no line in the record; a cut-off's line stays until its
    // question is answered.
    fresh();
    QFile::remove(AppDataFolder() + "CutOffSaves.list");
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(WriteBinaryFile(link, Saving));
    ASSERT_TRUE(WriteBinaryFile(link, Before));
    EXPECT_EQ(recordOfSaves(), "");
    ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
    const QByteArray line = recordOfSaves();
    EXPECT_NE(line, "");
    EXPECT_EQ(TellCutOffSaves(link).size(), 1);
    EXPECT_EQ(text(TellCutOffSaves(folder + "/other.mvt")), "");
    EXPECT_EQ(recordOfSaves(), line);
    QList<CutOffSave> found = TellCutOffSaves(link);
    ASSERT_EQ(found.size(), 1);
    keepAsTheyAre(found);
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
    const QByteArray half = read(file);
    const QString before = folder + '/' + name.left(longest - 12) + ".before-save";
    const QString readable = folder + '/' + name.left(longest - 16) + ".unfinished-save";
    const QString ended = " was being saved when the program ended, before the save was whole, and it holds ";
    const QString how = half == Before ? "the text it had before the save."
                                       : QString("the first %1 bytes of the text that was being saved, as a save cut off "
                                                 "there leaves it.").arg(half.size());
    QList<CutOffSave> found = TellCutOffSaves(link);
    EXPECT_EQ(text(found), text(QStringList{link + ended + how + " The text it had before is kept in " + inBox(before)
                                            + ", and the text that was being saved in " + inBox(readable) + "."}));
    keepAsTheyAre(found);
    EXPECT_EQ(read(file), half);
    EXPECT_EQ(read(before), Before);
    EXPECT_EQ(read(readable), Saving);
    QStringList expected = {QFileInfo(before).fileName(), QFileInfo(readable).fileName(), name};
    expected.sort();
    EXPECT_EQ(text(names()), text(expected));
    EXPECT_EQ(text(TellCutOffSaves(file)), "");
}

// How a cut-off save is found, for a file of a short name and one whose kept texts take the short
// form, whatever became of the record of saves: it is told at the next open of the file from its
// own folder; a save whose line cannot be written stops before the file is touched.
TEST_F(CutOffSavesTest, ACutOffIsFoundFromTheFilesOwnFolder)
{
    enum Record { Written, Missing, Unwritable, LineGone };
    const QString record = AppDataFolder() + "CutOffSaves.list";
    for (const bool longName : {false, true}) {
        for (const Record how : {Written, Missing, Unwritable, LineGone}) {
            SCOPED_TRACE(std::string(longName ? "long name, " : "short name, ") + "record " + std::to_string(how));
            fresh();
            QFile::remove(record);
            QDir(record).removeRecursively();
            const QString name = longName ? QString(236, u'L') + ".mvt" : QString("F.mvt");
            file = folder + '/' + name;
            ASSERT_TRUE(WriteBinaryFile(file, Before));
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
            if (how == Unwritable) {
                ASSERT_TRUE(QDir().mkpath(record));
                QString reason;
                EXPECT_FALSE(WriteBinaryFile(file, Saving, &reason));
                EXPECT_EQ(reason, "The record of saves under way, " + record
                                      + ", could not be written: Is a directory. Nothing was written to the file.");
                EXPECT_EQ(read(file), Before);
                EXPECT_EQ(text(names()), text({name}));
                ASSERT_TRUE(QDir(record).removeRecursively());
                continue;
            }
            ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
            ASSERT_EQ(names().filter(".morva32-").size(), 2) << text(names());
            if (how == Missing) {
                ASSERT_TRUE(QFile::remove(record));
            }
            if (how == LineGone) {
                ASSERT_TRUE(WriteBinaryFile(record, ""));
            }
            const QByteArray half = read(file);
            QList<CutOffSave> found = TellCutOffSaves(file);
            ASSERT_EQ(found.size(), 1) << text(names());
            EXPECT_TRUE(found[0].told.startsWith(inBox(file) + " was being saved when the program ended")) << text(found);
            const QString saving = file.left(folder.size() + 1 + 239) + ".unfinished-save";
            EXPECT_TRUE(found[0].told.endsWith(".before-save, and the text that was being saved in " + inBox(saving) + '.'))
                << text(found);
            EXPECT_EQ(found[0].Buttons(), half == Before ? BoxYesNo : BoxYesNoCancel);
            EXPECT_EQ(read(file), half);
            EXPECT_EQ(names().filter(".morva32-").size(), 2) << "asked until answered: " << text(names());
            keepAsTheyAre(found);
            EXPECT_EQ(read(file), half);
            EXPECT_EQ(names().filter(".morva32-").size(), 0) << text(names());
            EXPECT_EQ(text(TellCutOffSaves(file)), "");
        }
    }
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

    QStringList told;
    for (const CutOffSave& save : TellCutOffSaves(file))
        told << save.told;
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

// A copy that opens a file holds it shared while it reads: a copy writing into the file in place
// holds it first, so the hold waits for the writer; a writer that comes later is refused until the
// reader lets go, so no text is ever read half-written.
TEST_F(CutOffSavesTest, AFileIsNeverReadWhileAnotherCopyWritesIntoIt)
{
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray name = QFile::encodeName(file);
    {
        test::ChildAtWork writing("morva32", [&] {
            const int fd = ::open(name.constData(), O_RDWR);
            ::flock(fd, LOCK_EX);
        });
        SaveInPlaceHold hold(link);
        EXPECT_TRUE(hold.Busy());
        EXPECT_FALSE(hold.Take());
        EXPECT_EQ(writing.Finish(), 0);
        EXPECT_TRUE(hold.Take());
        test::ChildAtWork later("morva32", [&] {}, [&] {
            QString reason;
            return WriteBinaryFile(file, Saving, &reason) ? 1 : 0;
        });
        EXPECT_EQ(later.Finish(), 0) << "refused while the file is read";
        EXPECT_EQ(read(link), Before);
    }
    EXPECT_TRUE(WriteBinaryFile(file, Saving));
    EXPECT_EQ(read(link), Saving);
}

namespace {

// A put-back run in a child process (with the signal of a file-size limit at its default, so that
// the limit ends it as a kill would), stopped on its way once its save in place has kept the text
// the file has and the text it puts back (as it makes their names last): `meanwhile` runs then,
// before anything is written into the file. How the child ended (its exit code: 0 when the text
// was put back, 1 when not; or 1000 + the signal) and what it told.
struct PutBackRun {
    int ended = -1;
    QString told;
};

PutBackRun putBackStopped(const CutOffSave& save, const QString& kept, const std::function<void(pid_t)>& meanwhile)
{
    PutBackRun run;
    int told[2] = {-1, -1};
    if (::pipe(told) != 0)
        return run;
    bool stopped = false;
    run.ended = test::RunStepByStep(
        [&] {
            ::close(told[0]);
            ::signal(SIGXFSZ, SIG_DFL);
            QString what;
            const bool done = PutBackKeptText(save, kept, &what);
            const QByteArray bytes = what.toUtf8();
            (void)::write(told[1], bytes.constData(), size_t(bytes.size()));
            return done ? 0 : 1;
        },
        [&](int, long call, pid_t child) {
            if (call == SYS_fsync && !stopped) {
                stopped = true;
                meanwhile(child);
            }
            return test::AtStep::GoOn;
        });
    ::close(told[1]);
    QByteArray bytes;
    char block[4096];
    for (ssize_t n = 0; (n = ::read(told[0], block, sizeof block)) > 0;)
        bytes.append(block, n);
    ::close(told[0]);
    run.told = QString::fromUtf8(bytes);
    EXPECT_TRUE(stopped) << "the put-back kept both texts before it wrote into the file";
    return run;
}

} // namespace

// The put-back the user chose is itself a save in place, and is killed inside its write into the
// file (a file-size limit set on the way ends it there). The file's present text was kept first,
// the texts kept before stay, and the next open asks the question again, and finds the cut-off
// put-back as any other: every text the user had is whole in a file to read, and the look writes
// nothing.
TEST_F(CutOffSavesTest, APutBackKilledInItsOwnWriteLosesNoText)
{
    constexpr int Limit = 400; // bytes of the put-back that reach the file
    struct Case {
        const char* what;
        std::function<void(CutOffSavesTest&)> after;
        int answer;
        bool toldAgain; // the file is left a mix the next open tells
    };
    // A put-back never longer than the file: one that is longer asks for the room first, which
    // some file systems refuse at once under the limit, before the file is touched.
    const QList<Case> cases = {
        {"the text being saved put in over a file another program made longer", [](CutOffSavesTest& t) {
             ASSERT_TRUE(writeAt(t.file, lines("Appended by another program ; ", 60), Before.size()));
         }, AnswerNo, true},
        // The first bytes of the text before are what the cut-off left after the first 300: the
        // file ends as the text chosen, and its kept texts go without a word.
        {"the text before put back", {}, AnswerYes, false},
        {"the text before put back over another program's edit", [](CutOffSavesTest& t) {
             ASSERT_TRUE(writeAt(t.file, "EDITED", 600));
         }, AnswerYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        cutOff(file, link, 300);
        if (c.after)
            c.after(*this);
        const QByteArray seen = read(file);
        QList<CutOffSave> found = TellCutOffSaves(file);
        ASSERT_EQ(found.size(), 1) << text(found);
        const QString kept = found[0].Chosen(c.answer);
        const QByteArray chosen = read(kept);
        ASSERT_GT(chosen.size(), Limit);
        ASSERT_LE(chosen.size(), seen.size());
        const PutBackRun run = putBackStopped(found[0], kept, [&](pid_t child) {
            rlimit limit {};
            ASSERT_EQ(::prlimit(child, RLIMIT_FSIZE, nullptr, &limit), 0);
            limit.rlim_cur = Limit;
            ASSERT_EQ(::prlimit(child, RLIMIT_FSIZE, &limit, nullptr), 0);
        });
        ASSERT_EQ(run.ended, 1000 + SIGXFSZ) << run.told.toStdString();
        const QByteArray left = read(file);
        EXPECT_EQ(left.left(Limit), chosen.left(Limit));

        // The program that asked ended with it: the question was not answered whole.
        found.clear();
        QList<CutOffSave> again = TellCutOffSaves(file);
        EXPECT_EQ(read(file), left) << "nothing is written by the look";
        ASSERT_EQ(again.size(), c.toldAgain ? 2 : 1) << text(again);
        // The first question again, under the same names to read.
        EXPECT_TRUE(again[0].told.endsWith(" The text it had before is kept in " + file
                                           + ".before-save, and the text that was being saved in " + file
                                           + ".unfinished-save."))
            << text(again);
        if (c.toldAgain) {
            EXPECT_EQ(again[1].before, file + ".before-save-2");
            EXPECT_EQ(again[1].saving, file + ".unfinished-save-2");
            EXPECT_TRUE(again[1].told.endsWith(" The text it had before is kept in " + file
                                               + ".before-save-2, and the text that was being saved in " + file
                                               + ".unfinished-save-2."))
                << text(again);
            EXPECT_EQ(read(file + ".before-save-2"), seen);
            EXPECT_EQ(read(file + ".unfinished-save-2"), chosen);
        } else {
            // The put-back's own kept texts went without a word: the file holds the text chosen.
            EXPECT_EQ(left, chosen);
            EXPECT_EQ(again[0].told, file + said("untouched"));
        }
        // Every text is whole in a file of a name to read.
        EXPECT_EQ(read(file + ".before-save"), Before);
        EXPECT_EQ(read(file + ".unfinished-save"), Saving);
        EXPECT_EQ(read(file + ".found-at-open"), seen);
        keepAsTheyAre(again);
        EXPECT_EQ(names().filter(".morva32-").size(), 0) << text(names());
        EXPECT_EQ(text(TellCutOffSaves(file)), "");
    }
}

// Another program writes into the file after the put-back's first look and before it writes: the
// file is read again under the lock every save in place takes, and the change stays; the text the
// file had at the look is kept, and the box says so.
TEST_F(CutOffSavesTest, APutBackNeverWritesOverAChangeMadeOnItsWay)
{
    struct Case {
        const char* what;
        std::function<void(CutOffSavesTest&)> change;
    };
    const QList<Case> cases = {
        {"an edit in place", [](CutOffSavesTest& t) { ASSERT_TRUE(writeAt(t.link, "EDITED", 100)); }},
        {"cut to a shorter length",
         [](CutOffSavesTest& t) { ASSERT_EQ(::truncate(QFile::encodeName(t.link).constData(), 200), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        cutOff(file, link, 300);
        const QByteArray seen = read(file);
        QList<CutOffSave> found = TellCutOffSaves(file);
        ASSERT_EQ(found.size(), 1) << text(found);
        QByteArray changed;
        const PutBackRun run = putBackStopped(found[0], found[0].Chosen(AnswerYes), [&](pid_t) {
            c.change(*this);
            changed = read(file);
        });
        ASSERT_NE(changed, seen);
        EXPECT_EQ(run.ended, 1) << run.told.toStdString();
        EXPECT_EQ(run.told, file + " has been changed since it was looked at. Nothing was written to " + file
                      + ". The text it had then is kept in " + file + ".found-at-open.");
        EXPECT_EQ(read(file), changed);
        EXPECT_EQ(read(file + ".found-at-open"), seen);
        EXPECT_EQ(read(file + ".before-save"), Before);
        EXPECT_EQ(read(file + ".unfinished-save"), Saving);
        EXPECT_EQ(text(names().filter(QRegularExpression("^(?!.*\\.morva32-)"))),
                  text({"F.mvt", "F.mvt.before-save", "F.mvt.found-at-open", "F.mvt.unfinished-save"}));
        // Not carried out: asked again, about what the file holds now.
        found.clear();
        const QList<CutOffSave> again = TellCutOffSaves(file);
        ASSERT_EQ(again.size(), 1) << text(again);
        EXPECT_TRUE(again[0].HasChoice());
    }
}

// The kept texts and the file's present text are files for the user to read: they take the file's
// mode, so that a file others may read keeps texts they may read, and a private one private texts.
TEST_F(CutOffSavesTest, KeptTextsTakeTheFilesMode)
{
    const mode_t mask = ::umask(022);
    for (const mode_t mode : {mode_t(0644), mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        fresh();
        ASSERT_TRUE(WriteBinaryFile(file, Before));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
        const QList<CutOffSave> found = TellCutOffSaves(file);
        ASSERT_EQ(found.size(), 1) << text(found);
        QString told;
        ASSERT_TRUE(PutBackKeptText(found[0], found[0].Chosen(AnswerYes), &told)) << told.toStdString();
        for (const char* kept : {".before-save", ".unfinished-save", ".found-at-open"}) {
            SCOPED_TRACE(kept);
            EXPECT_EQ(statOf(file + kept).st_mode & 07777, mode);
        }
        EXPECT_EQ(statOf(file).st_mode & 07777, mode);
    }
    ::umask(mask);
}

// A file whose name is long (236 characters and ".mvt"): the box names the file and its kept
// texts by the start and the end of their names, so that the box's cut of long runs and its
// width, which cuts a word it cannot wrap, leave the endings that tell them apart readable.
TEST_F(CutOffSavesTest, ABoxShowsALongNameByItsStartAndItsEnd)
{
    const QString name = QString(236, u'L') + ".mvt";
    file = folder + '/' + name;
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(killedSave(file), 1000 + SIGXFSZ);
    const QList<CutOffSave> found = TellCutOffSaves(file);
    ASSERT_EQ(found.size(), 1) << text(found);
    const QString question = found[0].Question();
    EXPECT_EQ(TextForBox(question), question) << "nothing is cut by the box";
    // Wrapped at blanks and after a "/".
    for (const QString& run : question.split(QRegularExpression("\\s+|/")))
        EXPECT_LE(run.size(), 80) << run.toStdString();
    const QString start = QRegularExpression::escape(folder + '/' + QString(40, u'L') + " ... ") + "[L.mvt]+";
    for (const char* ending : {".before-save", ".unfinished-save", ".found-at-open"})
        EXPECT_TRUE(question.contains(QRegularExpression(start + QRegularExpression::escape(QString(ending)))))
            << ending << "\n" << question.toStdString();
    // The ends shown are those of the files' names.
    for (const QString& kept : {found[0].before, found[0].saving, found[0].present}) {
        if (!kept.isEmpty())
            EXPECT_TRUE(question.contains(" ... " + QFileInfo(kept).fileName().right(40))) << kept.toStdString();
    }
}

namespace {

// The answers of the boxes that name a file, and the files they name: whether the text is whole in
// the file, or in a file of its folder that one of the boxes names under a name that is not the
// program's own.
bool keptWhole(const QByteArray& bytes, const QString& file, const QStringList& boxes)
{
    if (read(file) == bytes)
        return true;
    const QString folder = QFileInfo(file).path();
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QString path = folder + '/' + name;
        const bool named = std::any_of(boxes.begin(), boxes.end(), [&](const QString& box) {
            return box.contains(path + ' ') || box.contains(path + ',') || box.contains(path + '.');
        });
        if (named && !name.contains(".morva32-") && read(path) == bytes)
            return true;
    }
    return false;
}

QStringList questions(const QList<CutOffSave>& found)
{
    QStringList asked;
    for (const CutOffSave& save : found)
        asked << save.Question();
    return asked;
}

} // namespace

// A save in place killed at each of its steps (before each call that changes a file): the next open
// writes nothing; a file that holds the text being saved whole is never offered a put-back; a file
// that holds anything but its texts is told; until the new text is whole in the file, the text it
// had, and once the file was touched the text being saved, are whole in the file or in a file the
// box names; and once the box is answered, nothing is told again.
TEST_F(CutOffSavesTest, ASaveKilledAtAnyStepIsToldUntilItIsAnswered)
{
    int done = 0;
    for (int step = 1; step < 300 && done == 0; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        fresh();
        ASSERT_TRUE(WriteBinaryFile(file, Before));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        const int ended = test::KilledAtStep(step, [&] { return WriteBinaryFile(file, Saving) ? 0 : 1; });
        if (ended != 1000 + SIGKILL) {
            ASSERT_EQ(ended, 0);
            done = step;
        }
        const QByteArray left = read(file);
        QList<CutOffSave> found = TellCutOffSaves(file);
        EXPECT_EQ(read(file), left) << "nothing is written by the look";
        if (left == Saving) {
            EXPECT_EQ(text(found), "") << "a save whose text is whole in the file is never offered for put-back";
        } else if (left != Before) {
            EXPECT_EQ(found.size(), 1) << "a file that holds neither text is told";
        }
        // Until the text being saved is whole in the file, the text it had is kept; once the file
        // was touched, the text being saved is kept too.
        const QStringList boxes = questions(found);
        if (left != Saving) {
            EXPECT_TRUE(keptWhole(Before, file, boxes)) << text(boxes);
        }
        if (left != Before) {
            EXPECT_TRUE(keptWhole(Saving, file, boxes)) << text(boxes);
        }
        keepAsTheyAre(found);
        EXPECT_EQ(read(file), left);
        EXPECT_EQ(text(TellCutOffSaves(file)), "") << "answered: not told again";
    }
    EXPECT_GT(done, 10) << "the save ran to its end within the steps tried";
}

// The user's answer to a cut-off (the text before put back) killed at each of its steps: until the
// answer is carried out whole, the next open asks again; every text (the one before, the one that
// was being saved, and the one the file held) is whole in the file or in a file a box names; and
// once answered, nothing is told again. The answer is marked settled before its kept texts go: a
// run killed once one of them has gone leaves nothing to ask.
TEST_F(CutOffSavesTest, AnAnswerKilledAtAnyStepLeavesTheQuestion)
{
    int done = 0;
    for (int step = 1; step < 300 && done == 0; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        fresh();
        cutOff(file, link, 300);
        const QByteArray half = read(file);
        QList<CutOffSave> found = TellCutOffSaves(file);
        ASSERT_EQ(found.size(), 1);
        QStringList boxes = questions(found);
        const int ended = test::KilledAtStep(step, [&] {
            QString told;
            return AnswerCutOffSave(found[0], AnswerYes, &told) ? 0 : 1;
        });
        if (ended != 1000 + SIGKILL) {
            ASSERT_EQ(ended, 0);
            done = step;
        }
        found.clear();
        const QByteArray left = read(file);
        const qsizetype keptLeft
            = names().filter(QRegularExpression("\\.morva32-1-[0-9]+-[0-9]+\\.(before|saving)$")).size();
        QList<CutOffSave> again = TellCutOffSaves(file);
        EXPECT_EQ(read(file), left) << "nothing is written by the look";
        if (keptLeft == 1) {
            EXPECT_EQ(text(again), "") << "killed while the kept texts of an answer carried out went";
        }
        if (done != 0) {
            EXPECT_EQ(text(again), "") << "carried out whole";
        } else if (left != Before) {
            EXPECT_FALSE(again.isEmpty()) << "a file that does not hold the text put back is asked about again";
        }
        boxes << questions(again);
        for (const QByteArray& kept : {Before, Saving, half})
            EXPECT_TRUE(keptWhole(kept, file, boxes)) << text(boxes);
        keepAsTheyAre(again);
        EXPECT_EQ(text(TellCutOffSaves(file)), "") << "answered: not told again";
        EXPECT_EQ(text(names().filter(QRegularExpression("\\.(before|saving)$"))), "");
    }
    EXPECT_GT(done, 10) << "the answer ran to its end within the steps tried";
}

// The record of saves under way made a named pipe: it is no record, and neither an open nor a save
// in place waits on it; the save says the record could not be written and leaves the file alone.
TEST_F(CutOffSavesTest, ARecordThatIsNoPlainFileIsNeverWaitedFor)
{
    const QString record = AppDataFolder() + "CutOffSaves.list";
    ASSERT_TRUE(QDir().mkpath(AppDataFolder()));
    QFile::remove(record);
    ASSERT_TRUE(WriteBinaryFile(file, Before));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const test::FifoGuard pipe(record, std::chrono::seconds(5));
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(text(TellCutOffSaves(file)), "");
    EXPECT_TRUE(ReadCutOffSaveRecord().isEmpty());
    QString reason;
    EXPECT_FALSE(WriteBinaryFile(file, Saving, &reason));
    EXPECT_EQ(reason, "The record of saves under way, " + record
                          + ", could not be written: Invalid argument. Nothing was written to the file.");
    EXPECT_EQ(read(file), Before);
    EXPECT_FALSE(pipe.Unblocked()) << "the record was opened as a pipe and waited on";
}

// On a file system that makes no second name for a file (every link() refused, as on one without
// hard links), the kept texts are renamed to the names to read before the box names them: whatever
// the answer, the texts the box names stay, and the question is not asked again. Where not even a
// rename can be made, the box names the kept texts, and they stay with the question.
TEST_F(CutOffSavesTest, WhereNoSecondNameCanBeMadeNoAnswerRemovesATextTheBoxNames)
{
    struct Case {
        int answer;
        bool renames; // renameat2() is made
    };
    const QList<Case> cases = {{AnswerCancel, true}, {AnswerYes, true}, {AnswerNo, true}, {AnswerCancel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer) + (c.renames ? "" : ", no rename"));
        fresh();
        cutOff(file, link, 300);
        const QByteArray half = read(file);
        const struct stat info = statOf(file);
        const auto kept = [&](KeptRole role) { return KeptTextName(file, info.st_dev, info.st_ino, 1, role); };
        const QString before = c.renames ? file + ".before-save" : kept(KeptRole::Before);
        const QString saving = c.renames ? file + ".unfinished-save" : kept(KeptRole::Saving);
        const int ended = test::RunStepByStep(
            [&] {
                QList<CutOffSave> found = TellCutOffSaves(file);
                if (found.size() != 1
                    || !found[0].told.endsWith(" The text it had before is kept in " + before
                                               + ", and the text that was being saved in " + saving + "."))
                    return 1;
                QString told;
                if (!AnswerCutOffSave(found[0], c.answer, &told))
                    return 2;
                found.clear();
                return TellCutOffSaves(file).size() == (c.renames ? 0 : 1) ? 0 : 3;
            },
            [&](int, long call, pid_t) {
                const bool refused = call == SYS_link || call == SYS_linkat || (!c.renames && call == SYS_renameat2);
                return refused ? test::AtStep::Refuse : test::AtStep::GoOn;
            });
        EXPECT_EQ(ended, 0) << text(names());
        EXPECT_EQ(read(before), Before);
        EXPECT_EQ(read(saving), Saving);
        EXPECT_EQ(read(file), c.answer == AnswerYes ? Before : c.answer == AnswerNo ? Saving : half);
        if (c.answer != AnswerCancel) {
            EXPECT_EQ(read(file + ".found-at-open"), half);
        }
        EXPECT_EQ(names().filter(".morva32-").size(), c.renames ? 0 : 2) << text(names());
    }
}

namespace {

// The open of the file asks one question with its choice (not taken for another copy's); the file
// is kept as it is, and the next opens ask nothing: 0, or which of these failed.
int askedOnceAndKept(const QString& opened)
{
    bool asked = false;
    QList<CutOffSave> found = TellCutOffSaves(opened, &asked);
    if (asked)
        return 1;
    if (found.size() != 1 || !found[0].HasChoice())
        return 2;
    QString told;
    if (!AnswerCutOffSave(found[0], keepAnswer(found[0]), &told))
        return 3;
    found.clear();
    for (int open = 0; open < 2; ++open) {
        if (!TellCutOffSaves(opened).isEmpty())
            return 4;
    }
    return 0;
}

} // namespace

// A folder reached by two paths (mounted a second time with --bind): the record's line and the
// folder's names lead to the same kept texts, which are one save, whichever path the save and the
// open took: the question is asked once, never taken for another copy's, and not again once
// answered.
TEST_F(CutOffSavesTest, KeptTextsReachedByTwoPathsAreOneSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder is mounted a second time as root";
    const QString one = folder + "/d";
    const QString two = folder + "/b";
    ASSERT_TRUE(QDir().mkpath(one));
    ASSERT_TRUE(QDir().mkpath(two));
    for (const bool savedByTheSecond : {false, true}) {
        SCOPED_TRACE(savedByTheSecond ? "saved through the second path, opened through the first"
                                      : "saved through the first path, opened through the second");
        const int ended = inChild([&] {
            if (!mountsOfItsOwn())
                return 100;
            if (::mount(QFile::encodeName(one).constData(), QFile::encodeName(two).constData(), nullptr, MS_BIND,
                        nullptr) != 0)
                return 101;
            const QString saved = (savedByTheSecond ? two : one) + "/F.mvt";
            const QString opened = (savedByTheSecond ? one : two) + "/F.mvt";
            cutOff(saved, (savedByTheSecond ? two : one) + "/F-link.mvt", 300);
            if (const int failed = askedOnceAndKept(opened))
                return failed;
            return TellCutOffSaves(saved).isEmpty() ? 0 : 5;
        });
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(QDir(one).entryList({"*.morva32-*"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(read(one + "/F.mvt.before-save"), Before);
        EXPECT_EQ(read(one + "/F.mvt.unfinished-save"), Saving);
        for (const QString& name : QDir(one).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(one + '/' + name);
    }
}

// On a file system that keeps no marks (ramfs), only the record's line proves the kept texts. Their
// folder renamed since the save was cut off (and a file of another folder opened first), the line
// still proves them where they are: the question is asked with its choice, and once answered it is
// not asked again.
TEST_F(CutOffSavesTest, AQuestionAnsweredWhereNoMarksAreKeptIsNotAskedAgain)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file system without marks is mounted as root";
    const int ended = inChild([&] {
        if (!mountedOver(folder, "ramfs", nullptr))
            return 100;
        const QString was = folder + "/was";
        const QString now = folder + "/now";
        const QByteArray name = QFile::encodeName(was + "/F.mvt");
        if (!QDir().mkpath(was) || !WriteBinaryFile(was + "/F.mvt", Before)
            || ::link(name.constData(), QFile::encodeName(was + "/G.mvt").constData()) != 0)
            return 102;
        if (::setxattr(name.constData(), "user.morva32.kept", "x", 1, 0) == 0)
            return 103; // this file system keeps marks
        if (killedSave(was + "/F.mvt") != 1000 + SIGXFSZ)
            return 104;
        if (::rename(QFile::encodeName(was).constData(), QFile::encodeName(now).constData()) != 0)
            return 105;
        if (!QDir().mkpath(folder + "/else") || !WriteBinaryFile(folder + "/else/E.mvt", "else\r\n")
            || !TellCutOffSaves(folder + "/else/E.mvt").isEmpty())
            return 106;
        if (const int failed = askedOnceAndKept(now + "/F.mvt"))
            return failed;
        for (const CutOffSaveEntry& line : ReadCutOffSaveRecord()) {
            if (line.path.startsWith(folder))
                return 107; // the lines of the save go with its answer
        }
        const QStringList left = QDir(now).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return left == QStringList{"F.mvt", "F.mvt.before-save", "F.mvt.unfinished-save", "G.mvt"}
                && read(now + "/F.mvt.before-save") == Before && read(now + "/F.mvt.unfinished-save") == Saving
            ? 0
            : 4;
    });
    EXPECT_EQ(ended, 0);
}

// Another user plants kept texts of the user's file in a folder everyone may write (sticky, as /tmp
// is), named with the file's device and inode and marked as anyone can work out from them, and a
// text as earlier builds kept it. The user's copies of the program did not write them: the open
// tells them as such, offers nothing, and neither renames nor removes them; the file keeps the
// user's text. As an ordinary user and as root.
TEST_F(CutOffSavesTest, AnotherUsersPlantedKeptTextsAreNeverTakenForTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root: the other user's files are given to that user";
    constexpr uid_t Planter = 60005;
    const SharedFolder shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    for (const uid_t user : {uid_t(65534), uid_t(0)}) {
        SCOPED_TRACE("the user " + std::to_string(user));
        const QString path = shared.Path() + QString("/prog-%1.mvt").arg(user);
        ASSERT_TRUE(WriteBinaryFile(path, "the user's text\r\n"));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user, user), 0);
        const struct stat info = statOf(path);
        const QStringList planted = {KeptTextName(path, info.st_dev, info.st_ino, 1, KeptRole::Before),
                                     KeptTextName(path, info.st_dev, info.st_ino, 1, KeptRole::Saving),
                                     shared.Path() + QString("/.morva32-4242-4-%1.old").arg(info.st_ino)};
        for (const QString& plant : planted) {
            const QByteArray name = QFile::encodeName(plant);
            ASSERT_TRUE(WriteBinaryFile(plant, "planted\r\n"));
            ASSERT_EQ(::chown(name.constData(), Planter, Planter), 0);
            ASSERT_EQ(::chmod(name.constData(), 0644), 0);
            const QByteArray mark = QByteArray::number(quint64(info.st_dev)) + '-'
                + QByteArray::number(quint64(info.st_ino)) + "-1";
            (void)::setxattr(name.constData(), "user.morva32.kept", mark.constData(), size_t(mark.size()), 0);
        }
        const QString data = shared.Path() + QString("/data-%1").arg(user);
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_EQ(::chown(QFile::encodeName(data).constData(), user, user), 0);
        const QStringList was = QDir(shared.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const int ended = inChild([&] {
            if (user != 0 && (::setgid(user) != 0 || ::setuid(user) != 0))
                return 100;
            ::setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
            QList<CutOffSave> found = TellCutOffSaves(path);
            if (found.size() != 2 || found[0].HasChoice() || found[1].HasChoice())
                return 1;
            const QString torn = mayBeTorn(path);
            if (found[0].told != planted[2] + " has the name of a text that the program keeps while it saves " + path
                    + ", but the program did not write it." + torn + "Nothing was done with it."
                || found[1].told != planted[0] + " and " + planted[1] + " have the names of texts that the program "
                                   "keeps while it saves " + path + ", but the program did not write them." + torn
                                   + "Nothing was done with them.")
                return 2;
            QString told;
            for (const CutOffSave& save : found) {
                if (!AnswerCutOffSave(save, AnswerOk, &told))
                    return 3;
            }
            found.clear();
            return TellCutOffSaves(path).size() == 2 ? 0 : 4;
        });
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(read(path), "the user's text\r\n");
        EXPECT_EQ(QDir(shared.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), was);
        for (const QString& name : planted)
            EXPECT_EQ(read(name), "planted\r\n");
    }
}
