// An editor document's close question, its saving and its auto-backup without windows: the
// window, the text and the boxes are fakes that record what reached them.
#include "BoardImages.h"
#include "DocumentFakes.h"
#include "editor/core/EditorDocument.h"
#include "editor/core/ImageFiles.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"
#include "support/StateResets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace morva::test {

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList startupLogTail(int lines)
{
    const QStringList all = ReadTextLines(StartupLogFolder() + "Log.Log");
    return all.mid(qMax(0, int(all.size()) - lines));
}

class EditorDocumentTest : public ::testing::Test {
protected:
    // A document of the file PROG.MVT in the test folder, or untitled in slot 3.
    void Titled()
    {
        document.Fields().Path = Source;
        window.caption = Source.toUpper();
    }
    void Untitled()
    {
        window.slot = 3;
        window.caption = QStringLiteral("Untitled:3");
    }

    const QString Source = TestHome() + "/PROG.MVT";
    FakeText text{{QStringLiteral("Top: LoadX 5"), QStringLiteral(" GoTo Top")}};
    FakeWindow window;
    EditorDocument document{text, window, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator()};
};

} // namespace

TEST_F(EditorDocumentTest, CloseQuestionAnswers)
{
    const QString chosen = TestHome() + "/NEW";
    const struct {
        const char* what;
        bool untitled;
        bool modified;          // the control's flag
        const char* changed;    // ChangedSinceSave
        std::optional<int> answer; // none: no question is asked
        QString name;           // the Save As answer
        bool writes;            // the window's write succeeds
        bool elsewhere;         // another window holds the target
        bool closes;
        QStringList calls;      // what reached the window
    } rows[] = {
        {"unchanged", false, false, "F", {}, "", true, false, true, {}},
        {"typed, No", true, true, "T", AnswerNo, "", true, false, true, {}},
        {"control flag only, Cancel", false, true, "", AnswerCancel, "", true, false, false, {}},
        {"saved mark only, Yes", false, false, "T", AnswerYes, "", true, false, true, {"write " + TestHome() + "/PROG.MVT"}},
        {"untitled, Yes, name cancelled", true, false, "T", AnswerYes, "", true, false, false, {"save as"}},
        {"untitled, Yes, named", true, false, "T", AnswerYes, chosen, true, false, true,
         {"save as", "write " + chosen + ".MVT"}},
        {"Yes, the write fails", false, false, "T", AnswerYes, "", false, false, false, {"write " + TestHome() + "/PROG.MVT"}},
        {"Yes, another window holds the file", false, false, "T", AnswerYes, "", true, true, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ResetDoubles();
        window.calls.clear();
        row.untitled ? Untitled() : Titled();
        if (row.untitled)
            document.Fields().Path.clear();
        text.modified = row.modified;
        document.Fields().ChangedSinceSave = row.changed;
        window.saveAsAnswer = row.name;
        window.writes = row.writes;
        window.openElsewhere = row.elsewhere ? QStringList{Source} : QStringList{};
        window.mainCaption = QStringLiteral("Read Only");
        if (row.answer)
            Doubles().messages.answers = {*row.answer};

        EXPECT_EQ(document.QueryClose(false), row.closes);
        EXPECT_EQ(window.calls, row.calls);
        if (row.answer) {
            ASSERT_GE(Doubles().messages.boxes.size(), 1);
            const ShownBox& box = Doubles().messages.boxes[0];
            EXPECT_EQ(box.text, "The text in [" + window.caption
                                    + "] has changed or has been translated since it was last saved.\r\n"
                                      "Do you want to save the changes?");
            EXPECT_EQ(box.style, BoxYesNoCancel | BoxExclamation);
            EXPECT_EQ(box.title, "Read Only") << "the main window's mode word";
            EXPECT_EQ(startupLogTail(3), (QStringList{"T0", "T1", "T3"}));
        } else {
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
            EXPECT_EQ(startupLogTail(2), (QStringList{"T0", "T3"}));
        }
        EXPECT_EQ(Doubles().errorBox.shown.size(), row.elsewhere ? 1 : 0);
        const bool saved = row.answer == AnswerYes && row.closes;
        if (saved) {
            EXPECT_EQ(document.Fields().ChangedSinceSave, "F");
            EXPECT_FALSE(text.modified);
        } else {
            EXPECT_EQ(document.Fields().ChangedSinceSave, row.changed) << "nothing saved, nothing forgotten";
        }
    }
}

TEST_F(EditorDocumentTest, CloseIsRefusedWhileRunningAndForATutorialsFile)
{
    Titled();
    text.modified = true;
    EXPECT_FALSE(document.QueryClose(true));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "refused without a word";
    EXPECT_EQ(startupLogTail(1), QStringList{"T0"});

    document.Fields().NoClose = "T";
    EXPECT_FALSE(document.QueryClose(false));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "You cannot close a file that was opened by a Mini Tutorial");
    EXPECT_EQ(Doubles().messages.boxes[0].title, "No can do!");
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation);
    EXPECT_TRUE(window.calls.isEmpty());
}

// An unedited document whose image is newer than its image file: closing writes the image file
// beside the source (an untitled one has no place for it); saving writes it too.
TEST_F(EditorDocumentTest, TheImageFileFollowsOnCloseAndOnSave)
{
    const QString imageFile = ImageFileNameFor(Source);
    Titled();
    document.Fields().ChangedSinceSave = "F";
    document.KeepImage(imageOf("\x4A\xFF"), 5);
    ASSERT_TRUE(document.Fields().ImageUnwritten);
    EXPECT_TRUE(document.QueryClose(false));
    EXPECT_TRUE(QFile::exists(imageFile));
    EXPECT_FALSE(document.Fields().ImageUnwritten);
    EXPECT_EQ(startupLogTail(3), (QStringList{"T0", "T2", "T3"}));

    QFile::remove(imageFile);
    document.Fields().ImageStale = true;
    Untitled();
    document.Fields().Path.clear();
    EXPECT_TRUE(document.QueryClose(false));
    EXPECT_FALSE(QFile::exists(imageFile));

    Titled();
    document.Fields().ChangedSinceSave = "T";
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(ReadStoredImage(readFile(imageFile)).stale, true) << "the stale mark goes with the image";
}

// The backup goes beside the file (or to the backup folder while untitled) at the second
// run-out of the countdown, while the main window says "AUTOBACK"; the document's flags stay.
TEST_F(EditorDocumentTest, AutoBackupWritesACopyAndLeavesTheDocumentAlone)
{
    const struct {
        const char* what;
        bool untitled;
        QString backup;
    } rows[] = {
        {"titled", false, TestHome() + "/PROG.abk"},
        {"untitled", true, AutoBackupFolder() + "UNTTL003.ABK"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EditorDocument fresh(text, window, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator());
        if (row.untitled) {
            Untitled();
        } else {
            fresh.Fields().Path = Source;
            window.caption = "*" + Source.toUpper();
        }
        fresh.Fields().ChangedSinceSave = "T";
        text.modified = true;
        window.mainCaptions.clear();
        window.mainCaption = "EDIT";
        for (int tick = 1; tick <= 61; ++tick)
            fresh.AutoBackupTick(1, false);
        EXPECT_FALSE(QFile::exists(row.backup));
        fresh.AutoBackupTick(1, false);
        EXPECT_EQ(readFile(row.backup), "Top: LoadX 5\r\n GoTo Top");
        EXPECT_EQ(window.mainCaptions, (QStringList{"AUTOBACK", "EDIT"}));
        EXPECT_TRUE(text.modified);
        EXPECT_EQ(fresh.Fields().ChangedSinceSave, "T");
        EXPECT_FALSE(fresh.Fields().BackingUp);
        EXPECT_FALSE(QFile::exists(Source)) << "the document's own file is not written";
    }
}

TEST_F(EditorDocumentTest, AutoBackupFailures)
{
    // A document whose own file has the backup's name is never backed up over itself.
    const QString own = TestHome() + "/NOTES.abk";
    { QFile f(own); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write("original"); }
    document.Fields().Path = own;
    window.caption = own.toUpper();
    document.WriteAutoBackup();
    EXPECT_EQ(readFile(own), "original");

    // A write that fails shows the file and the system's description; the main window's caption
    // comes back.
    const QString backup = TestHome() + "/PROG.abk";
    QFile::remove(backup);
    Titled();
    text.writeError = QStringLiteral("No space left on device");
    window.mainCaption = "Read Only";
    document.WriteAutoBackup();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes[0].text.endsWith(".abk\r\nNo space left on device"))
        << Doubles().messages.boxes[0].text.toStdString();
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Morva32");
    EXPECT_EQ(window.mainCaption, "Read Only");
    EXPECT_FALSE(document.Fields().BackingUp);
    // No empty backup is left where there was none, and the failure is told once a run.
    EXPECT_FALSE(QFile::exists(backup));
    document.WriteAutoBackup();
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_FALSE(QFile::exists(backup));

    // A place that cannot be opened is skipped without a word.
    text.writeError.clear();
    document.Fields().Path = TestHome() + "/no such folder/PROG.MVT";
    document.WriteAutoBackup();
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}

} // namespace morva::test
