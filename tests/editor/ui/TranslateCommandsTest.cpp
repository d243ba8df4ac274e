// The editor window's Translate, Download, Translate and Go and Save Object File commands,
// against a translator that answers from a script and the communications window's stand-in
// (which records the image and answers as a window with no board connected).
#include "BoardImages.h"
#include "EditorTestSupport.h"
#include "comms/core/CommsRequests.h"
#include "editor/core/EditorState.h"
#include "editor/core/ImageFiles.h"
#include "editor/core/TranslateCommandTexts.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "support/SessionInstructions.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/StandInWindow.h"
#include "support/TestEnvironment.h"
#include "translator/core/TranslationRun.h"
#include "translator/core/TranslatorState.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <unistd.h>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {

namespace {

// The translator: a translation answers from the script and names the document it was handed;
// its window's requests 6 and 8 show and hide its box.
class ScriptedTranslator : public StandInWindow, public DocumentTranslator {
public:
    // The name matches the one SetUp registers, so calls made through Windows() for "frmCompiler"
    // land here.
    ScriptedTranslator() : StandInWindow(QStringLiteral("frmCompiler")) {}
    // Both lists are filled before the result is looked at, so a failed run still counts as a
    // call. The image is handed over only for result 0, but the debug text is set for every
    // result. A test can therefore tell whether the editor itself holds back the files after a
    // failure.
    Translation Translate(TranslatedDocument& document, const QString& listingPath) override
    {
        // The address is kept, not a copy, so a test can check by identity which window's document
        // was handed over.
        translated.append(&document);
        listingPaths.append(listingPath);
        Translation done;
        done.Result = result;
        if (result == 0)
            done.Image = image;
        done.Outputs.DebugTail = QStringLiteral("LIVE DEBUG TEXT\r\n");
        return done;
    }
    int Preprocess(TranslatedDocument& document) override
    {
        preprocessed.append(&document);
        return 0;
    }
    // Every code is recorded, but only 6 and 8 change the visible state. BoardComms uses the pair
    // to show the box at the start of a send and hide it at the end.
    int CallForm(int code, CallArgs& args) override
    {
        Record(code, args);
        if (code == 6)
            SetVisible(true);
        if (code == 8)
            SetVisible(false);
        return 0;
    }
    int result = 0;
    // The length is given because the bytes include a zero, which would end a plain C string after
    // three bytes. These five bytes are the size that Translate returns and the result box
    // reports.
    QByteArray image = imageOf(QByteArray("\x4A\x05\x80\x00\x30", 5));
    QStringList listingPaths;
    QList<TranslatedDocument*> translated;
    QList<TranslatedDocument*> preprocessed;
};

// The dialects' comparison from a script.
class ScriptedDialects : public DialectChoice {
public:
    // The two dialects are joined with a bar, so one string shows both the values and their order:
    // the board's first, then the program's.
    int CompareWithBoard(const QString& boardDialect, const QString& programDialect) override
    {
        compared.append(boardDialect + u'|' + programDialect);
        return answer;
    }
    bool PutInForce(const QString&) override { return true; }
    // 0 lets the download go on, -1 makes the editor ask the user, and -2 makes it refuse with an
    // error.
    int answer = 0;
    QStringList compared;
};

// The board link with no board behind it: it records what it is handed, and a download fails at
// once.
// What a board link double answers of its board: connected as the test says, and the status of
// its last download.
class LinkDouble : public BoardDownloader {
public:
    bool BoardConnected() const override { return connected; }
    // The doubles below use 0 while a send is under way, 1 after success and 2 after failure.
    int DownloadStatus() const override { return status; }
    bool connected = false;
    int status = 0;
};

// The download ends inside the call: status is 2 and the result false before it returns, and
// DownloadEnded is not emitted. A caller that waited for the signal after a false result would
// wait for nothing. Setting connected to true only gets a test past the connection check; the send
// fails all the same.
class NoBoard : public LinkDouble {
public:
    bool DownloadProgram(const QByteArray& image, int showResult) override
    {
        images.append(image);
        flags.append(showResult);
        status = 2;
        return false;
    }
    void RunBoard() override { ++runs; }
    QList<QByteArray> images;
    QList<int> flags;
    int runs = 0;
};

// The board link with a board: the download shows the translator's box, and a moment later
// succeeds (or fails) and hides it.
class BoardComms : public LinkDouble {
public:
    // True means only that the send has begun. The outcome comes about 120 ms later from a timer,
    // which needs a running event loop, so the command under test has to keep events moving while
    // it waits.
    bool DownloadProgram(const QByteArray& image, int showResult) override
    {
        images.append(image);
        flags.append(showResult);
        status = 0;
        CallArgs show(1);
        show[1] = QStringLiteral("Sending to Module");
        Windows().CallForm(QStringLiteral("frmCompiler"), 6, show);
        QTimer::singleShot(120, &context, [this] {
            // The status is settled before the box is hidden and the signal sent, so a caller
            // woken by either one reads the final outcome and not the 0 of a pending send.
            status = succeeds ? 1 : 2;
            CallArgs none;
            Windows().CallForm(QStringLiteral("frmCompiler"), 8, none);
            emit DownloadEnded();
        });
        return true;
    }
    void RunBoard() override { ++runs; }
    bool succeeds = true;
    QList<QByteArray> images;
    QList<int> flags;
    int runs = 0;
    QObject context; // a send still pending when the test ends is dropped with it
};

class TranslateCommands : public EditorTest {
protected:
    // The command parts go to the document list before the window is made. A test that wants
    // another board for this window changes it afterwards with UseBoard.
    void SetUp() override
    {
        EditorTest::SetUp();
        Windows().Register("frmCompiler", &translator);
        // With 99 as the end of data memory, the result box is expected to report 100 bytes of
        // unused RAM, addresses 0 to 99.
        test::SessionLabels().SetDataMemoryEnd(99);
        documents.SetCommandParts(
            {.translator = &translator, .dialects = &dialects, .board = &comms, .translatorFlags = &translatorFlags});
        window = Window(documents.NewUntitledDocument());
        // The text only gives the window something to hold and save. The image comes from the
        // script, whatever the source says.
        window->Text1->LoadBytes("Top: LoadX 5\r\n GoTo Top\r\n");
    }
    void TearDown() override
    {
        // The registry holds a pointer to a member of this fixture, so the entry has to go before
        // the fixture is destroyed.
        Windows().Unregister("frmCompiler", &translator);
        EditorTest::TearDown();
    }
    // The window's document saved under the name in the test folder.
    QString SaveAs(const QString& name)
    {
        // The path and title are set directly, without the save command, so a test that starts
        // from a saved document does not depend on how saving works.
        const QString path = WriteFile(name, window->Text1->Bytes());
        window->Document().Fields().Path = path;
        window->setWindowTitle(path.toUpper());
        return path;
    }
    static QByteArray Read(const QString& path)
    {
        // A file that is absent or cannot be opened reads as empty, the same as an empty file.
        // Tests that care about the difference ask QFile::exists.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList Titles()
    {
        QStringList titles;
        for (const ShownBox& b : Doubles().messages.boxes)
            titles.append(b.title);
        return titles;
    }
    // This covers the NoBoard link only; a BoardComms keeps its own list of images.
    const QList<QByteArray>& Sent() const { return comms.images; }
    // The window's commands download through the board link.
    void UseBoard(BoardDownloader& board)
    {
        // All four parts are named each time because one left out falls back to its default. The
        // test without a translator relies on that by naming only the dialects.
        window->Commands().SetParts(
            {.translator = &translator, .dialects = &dialects, .board = &board, .translatorFlags = &translatorFlags});
    }

    ScriptedTranslator translator;
    ScriptedDialects dialects;
    NoBoard comms;
    frmNotePad* window = nullptr;
};

} // namespace

TEST_F(TranslateCommands, TranslateKeepsTheImageAndWritesTheFilesBesideTheSource)
{
    const QString path = SaveAs("Lamp.mvt");
    const QString base = FolderPath() + "/Lamp";
    // Set beforehand so that the check for false after the translation proves the flag was
    // cleared.
    window->Document().Fields().ImageStale = true;
    test::SessionInstructions().SetCurrentDialect(16);
    test::SessionTranslator().ProgramMemoryTop = 32767;

    window->mnuFTranslate->trigger();
    EXPECT_EQ(translator.listingPaths, QStringList{base + ".LST"});
    EXPECT_EQ(window->Document().Fields().BoardImage, translator.image);
    EXPECT_FALSE(window->Document().Fields().ImageStale);
    EXPECT_EQ(window->Document().Fields().ImageDialect, 16);
    EXPECT_EQ(Read(base + ".debug"), "LIVE DEBUG TEXT\r\n");
    EXPECT_TRUE(QFile::exists(base + "_SYMBOLS.TXT"));
    EXPECT_TRUE(Read(base + "_SYMBOLS.TXT").endsWith("\r\n"));

    ASSERT_EQ(Titles(), QStringList{"Wow, It worked!"});
    const ShownBox& box = Doubles().messages.boxes.first();
    EXPECT_EQ(box.style, BoxInformation);
    // Only the start of the text is compared. The Flash figure depends on the ProgramMemoryTop set
    // above, and the RAM figure on the data memory end from SetUp.
    EXPECT_TRUE(box.text.startsWith("Your program translated to 5 bytes of Morva code. " + NewLine + NewLine
                                    + "You have 32714 bytes left in user Flash" + NewLine + NewLine + "There are 100 bytes of unused RAM left."))
        << box.text.toStdString();
    // The return value is the program's size in bytes. Argument 0 leaves out the result box, so
    // the count below stays at the one box from the menu command.
    EXPECT_EQ(window->Translate(0), 5) << "without the box";
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    // Dropping the last four characters removes ".mvt", so the name looked for is Lamp.b1n.
    EXPECT_FALSE(QFile::exists(path.left(path.size() - 4) + ".b1n")) << "the image file comes with the save";
}

TEST_F(TranslateCommands, AnUntitledDocumentWritesItsFilesInThePrivateWorkFolder)
{
    EXPECT_EQ(window->Translate(0), 5);
    const QString base = TempFolder() + "/Untitled";
    EXPECT_EQ(translator.listingPaths, QStringList{base + ".LST"});
    EXPECT_TRUE(QFile::exists(base + ".debug"));
    EXPECT_TRUE(QFile::exists(base + "_SYMBOLS.TXT"));
}

// Without a work folder an untitled program still translates; its files are written nowhere.
TEST_F(TranslateCommands, AnUntitledDocumentWithoutAWorkFolderWritesNoFiles)
{
    const QString start = QDir::currentPath();
    // The current folder becomes the empty test folder, so a result file written under a bare
    // relative name would turn up in the listing at the end.
    QDir::setCurrent(FolderPath());
    {
        NoWorkFolder none;
        EXPECT_EQ(window->Translate(0), 5);
    }
    QDir::setCurrent(start);
    EXPECT_EQ(translator.listingPaths, QStringList{""});
    // One error in all, not one for each file that has nowhere to go.
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "no warning per result file";
    EXPECT_TRUE(QDir(FolderPath()).entryList(QDir::Files).isEmpty());
}

TEST_F(TranslateCommands, AFailedOrAbandonedTranslationKeepsThePreviousImage)
{
    const QByteArray before = imageOf("\x01");
    window->Document().Fields().BoardImage = before;
    // Any result other than 0 counts as no translation: both values give -1 and leave the stored
    // image alone.
    for (const int result : {-2, 1}) {
        translator.result = result;
        // Argument 1 allows the result box, so the empty box list below shows that an unsuccessful
        // run brings up none.
        EXPECT_EQ(window->Translate(1), -1);
        EXPECT_EQ(window->Document().Fields().BoardImage, before);
    }
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    // The scripted translator supplies debug text even when it fails, so a missing file means the
    // editor writes it only after success.
    EXPECT_FALSE(QFile::exists(TempFolder() + "/Untitled.debug"));

    // No translator at all: nothing happens.
    window->Commands().SetParts({.dialects = &dialects});
    // An empty optional means no translation was attempted, which callers can tell apart from the
    // -1 of one that failed.
    EXPECT_FALSE(window->Translate(1).has_value());
    EXPECT_EQ(window->Document().Fields().BoardImage, before);
}

TEST_F(TranslateCommands, AResultFileThatCannotBeWrittenIsAWarning)
{
    // The folder does not exist, so opening a file in it for writing fails whatever rights the
    // test runs with.
    window->Document().Fields().Path = FolderPath() + "/no such folder/Lamp.mvt";
    window->setWindowTitle(window->Document().Fields().Path.toUpper());
    EXPECT_EQ(window->Translate(0), 5);
    QStringList warnings;
    // Only the first line of each warning is kept; what follows it is not compared.
    for (const ShownBox& b : Doubles().messages.boxes)
        warnings.append(b.text.section(NewLine, 0, 0));
    // The order matters as well: the symbol list is reported before the debugging file, and
    // failing on the first does not stop the attempt at the second.
    EXPECT_EQ(warnings, (QStringList{"Your program translated, but the symbol list could not be written to " + window->Document().Fields().Path.left(
                                         window->Document().Fields().Path.size() - 4) + "_SYMBOLS.TXT.",
                                     "Your program translated, but the debugging file could not be written to " + window->Document().Fields().Path.left(
                                         window->Document().Fields().Path.size() - 4) + ".debug."}));
    EXPECT_EQ(window->Document().Fields().BoardImage, translator.image) << "the translation stands";
}

TEST_F(TranslateCommands, DownloadBranches)
{
    // No translation.
    window->mnuFDownLoad->trigger();
    // There is neither an image nor a board at this point, and the message is about translating,
    // so the image is checked before the connection. Later steps build on the state left by
    // earlier ones.
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Translating");
    EXPECT_EQ(Doubles().messages.boxes.last().text, TranslateFirstText());

    // An image but no board.
    window->Document().Fields().BoardImage = translator.image;
    window->mnuFDownLoad->trigger();
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Connecting");
    EXPECT_EQ(Doubles().messages.boxes.last().text,
              ConnectionInstructionsText("download your translated program to the controller module"));

    // An empty program with a board: said so, nothing sent.
    comms.connected = true;
    // An image with no program bytes is not the same as no image. It passes the "translate first"
    // check and is stopped by a later one.
    window->Document().Fields().BoardImage = imageOf(QByteArray());
    window->mnuFDownLoad->trigger();
    EXPECT_EQ(Doubles().messages.boxes.last().text, EmptyProgramText());
    EXPECT_TRUE(Sent().isEmpty());

    // A board of the same dialect: the image goes to the communications window, which has no
    // board behind it.
    window->Document().Fields().BoardImage = translator.image;
    window->Document().Fields().ImageDialect = 16;
    test::SessionInstructions().SetBoardDialect(16);
    Doubles().messages.boxes.clear();
    window->mnuFDownLoad->trigger();
    // The numbers arrive as text with a leading space where a minus sign would stand: 16 becomes "
    // 16", while -1 stays "-1".
    EXPECT_EQ(dialects.compared, QStringList{" 16| 16"});
    EXPECT_EQ(Sent(), QList<QByteArray>{translator.image});
    EXPECT_EQ(comms.flags, QList<int>{1}) << "the download shows its result";
    EXPECT_EQ(comms.status, 2);
    // The send failed with status 2, yet the command shows no box of its own. Flag 1 left the
    // reporting to the link.
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST_F(TranslateCommands, AStaleImageIsSentOnlyWhenTheUserSaysSo)
{
    comms.connected = true;
    window->Document().Fields().BoardImage = translator.image;
    window->Document().Fields().ImageStale = true;
    // The answers are used up in order: No for the first download, Yes for the second. A No leaves
    // the image stale, so the question comes again.
    Doubles().messages.answers = {AnswerNo, AnswerYes};
    window->mnuFDownLoad->trigger();
    EXPECT_TRUE(Sent().isEmpty());
    window->mnuFDownLoad->trigger();
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(Titles(), (QStringList{"So, what shall we do?", "So, what shall we do?"}));
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, StaleImageQuestionText());
    EXPECT_EQ(Doubles().sounds.beeps, 2);

    // A read-only (blind) document does not ask.
    window->Text1->SetReadOnly(true);
    Doubles().messages.boxes.clear();
    window->mnuFDownLoad->trigger();
    // Two images in all: one from the Yes above and one from this download.
    EXPECT_EQ(Sent().size(), 2);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST_F(TranslateCommands, TheDialectCheckRefusesOrAsks)
{
    comms.connected = true;
    window->Document().Fields().BoardImage = translator.image;
    test::SessionInstructions().SetBoardDialect(13);
    window->Document().Fields().ImageDialect = 16;

    // A refusal is an error box without a choice, and the image is not sent.
    dialects.answer = -2;
    window->mnuFDownLoad->trigger();
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.at(0).text, IncompatibleDialectText(13, 16));
    EXPECT_TRUE(Sent().isEmpty());

    dialects.answer = -1;
    // The program's dialect is now -1, which the question has to show as "Anything goes" and not
    // as a number.
    window->Document().Fields().ImageDialect = -1;
    Doubles().messages.answers = {AnswerNo, AnswerYes};
    window->mnuFDownLoad->trigger();
    EXPECT_TRUE(Sent().isEmpty());
    ASSERT_EQ(Titles(), QStringList{"We have a problem here, Housten"});
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, DifferentDialectQuestionText(-1));
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.contains("\"Anything goes\""));
    window->mnuFDownLoad->trigger();
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(dialects.compared.last(), " 13|-1");
}

TEST_F(TranslateCommands, TranslateAndGoWaitsForTheDownloadAndStartsTheBoardOnlyAfterSuccess)
{
    // No board: the connection steps, no translation.
    window->RunMenuCommand("mnuFtxltDownload");
    EXPECT_EQ(Doubles().messages.boxes.last().text, ConnectionInstructionsText("Translate and Go"));
    // Here the connection is checked before anything is translated, whereas Download looks for an
    // image first.
    EXPECT_TRUE(translator.listingPaths.isEmpty());

    // A board that answers: the box shows while it sends, then the board starts.
    BoardComms board;
    UseBoard(board);
    board.connected = true;
    Doubles().messages.boxes.clear();
    Doubles().messages.answers = {AnswerNo};
    window->RunMenuCommand("mnuFtxltDownload");
    EXPECT_EQ(board.images, QList<QByteArray>{translator.image});
    // Flag 0 keeps the link from showing the result, since this command reports the outcome in its
    // own box. Plain Download passes 1.
    EXPECT_EQ(board.flags, QList<int>{0});
    // Only the timer's callback hides the box, so finding it hidden here means the command did not
    // return while the send was pending.
    EXPECT_FALSE(translator.Visible()) << "the wait lasted until the box was hidden";
    EXPECT_EQ(board.runs, 1);
    ASSERT_EQ(Titles(), QStringList{"Wow, It worked!"});
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, TranslateAndGoText(5, 0, test::SessionTranslator().ProgramMemoryTop));
    EXPECT_EQ(Doubles().messages.boxes.at(0).style, BoxInformation | BoxYesNo);

    // Answered No: the box is not shown again for this window.
    window->RunMenuCommand("mnuFtxltDownload");
    EXPECT_EQ(board.runs, 2);
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);

    // A failed download starts nothing.
    board.succeeds = false;
    window->RunMenuCommand("mnuFtxltDownload");
    // The third image was sent, but the run count stays at 2 because the status ended as 2.
    EXPECT_EQ(board.images.size(), 3);
    EXPECT_EQ(board.runs, 2);

    // A link without a board fails at once.
    UseBoard(comms);
    comms.connected = true;
    window->RunMenuCommand("mnuFtxltDownload");
    // NoBoard refuses within the call and never signals an end, so the command must give up on the
    // false result and not start waiting.
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(board.runs, 2);
    EXPECT_EQ(comms.runs, 0);

    // A failed translation sends nothing.
    translator.result = -2;
    window->RunMenuCommand("mnuFtxltDownload");
    // The document still has the image of the earlier translation, but a failed run must not send
    // that old program. The count stays at 1.
    EXPECT_EQ(Sent().size(), 1);
}

TEST_F(TranslateCommands, AnEmptyProgramIsNotSentByTranslateAndGo)
{
    comms.connected = true;
    // The translation itself succeeds with result 0; it is the size of the program that stops the
    // send.
    translator.image = imageOf(QByteArray());
    window->RunMenuCommand("mnuFtxltDownload");
    EXPECT_EQ(Doubles().messages.boxes.last().text, EmptyProgramText());
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(TranslateCommands, SaveObjectFileWritesTheObjectAndHexFilesUnlessTheNameIsOpenElsewhere)
{
    const QString path = SaveAs("Obj.mvt");
    window->Document().Fields().BoardImage = translator.image;
    window->RunMenuCommand("mnuFSaveObject");
    // The object file is the image byte for byte, while the .ASM file holds the same program as
    // text in db lines.
    EXPECT_EQ(Read(FolderPath() + "/Obj.OBJ"), translator.image);
    EXPECT_TRUE(Read(FolderPath() + "/Obj.ASM").startsWith("\r\n     db      $00,"));

    // Another window holds the source, the object file, the hex file or another name of one of
    // them (a hard link): refused, nothing written, the other window's file as it was.
    ASSERT_TRUE(QFile::link(FolderPath() + "/Obj.ASM", FolderPath() + "/Linked.ASM"));
    // A hard link has no target path to resolve, so comparing path names cannot reveal that
    // Hard.ASM and Obj.ASM are one file.
    ASSERT_EQ(::link(QFile::encodeName(FolderPath() + "/Obj.ASM").constData(), QFile::encodeName(FolderPath() + "/Hard.ASM").constData()), 0);
    // Written in place, so that the hard link stays a name of the hex file.
    const auto putInPlace = [this](const QString& name, const QByteArray& bytes) {
        QFile file(FolderPath() + "/" + name);
        // A failed ASSERT leaves only this lambda, not the test; the failure is still recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    struct Row {
        const char* name;
        QString held;
    };
    const Row rows[] = {
        {"the source", path},
        {"the object file", FolderPath() + "/Obj.OBJ"},
        {"the hex file", FolderPath() + "/Obj.ASM"},
        {"a hard link to the hex file", FolderPath() + "/Hard.ASM"},
        {"a symbolic link to the hex file", FolderPath() + "/Linked.ASM"},
    };
    // Each row starts with marker text in both output files, so a write to either one shows up
    // even if the error box also appears.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Doubles().errorBox.shown.clear();
        putInPlace("Obj.OBJ", "held object");
        putInPlace("Obj.ASM", "held hex");
        frmNotePad* other = Window(documents.NewUntitledDocument());
        // The other window claims the file through its path alone; nothing is loaded into it.
        other->Document().Fields().Path = row.held;
        other->setWindowTitle(row.held.toUpper());
        window->RunMenuCommand("mnuFSaveObject");
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        EXPECT_EQ(Doubles().errorBox.shown.at(0).text,
                  "A file of that name is open in another window. You may not save to that name from this window.");
        EXPECT_EQ(Read(FolderPath() + "/Obj.OBJ"), "held object");
        EXPECT_EQ(Read(FolderPath() + "/Obj.ASM"), "held hex");
        // The window stays open after its row. Without clearing its path, it could cause the
        // refusal in later rows and hide a failure to recognise their own names.
        other->Document().Fields().Path.clear();
    }
}

TEST_F(TranslateCommands, TheMenusFollowTheLinkTheBuildScriptAndTheFile)
{
    window->UpdateTranslateMenus();
    // Download stays enabled without a board because the command itself then shows the connection
    // steps.
    EXPECT_TRUE(window->mnuFDownLoad->isEnabled());
    EXPECT_FALSE(window->mnuFtxltDownload->isEnabled());
    EXPECT_FALSE(window->mnuFRebuild->isEnabled());
    EXPECT_FALSE(window->mnuFReloadAndGo->isEnabled());
    comms.connected = true;
    // The script is only named, never created, so the menus go by the stored name and not by a
    // file on disk.
    documents.Values().LastBuildScript = FolderPath() + "/proj.b1d";
    SaveAs("Menus.mvt");
    // The link, the script and the saved file all change before this call, so the test shows their
    // joint effect and not which item depends on which.
    window->UpdateTranslateMenus();
    EXPECT_TRUE(window->mnuFtxltDownload->isEnabled());
    EXPECT_TRUE(window->mnuFRebuild->isEnabled());
    EXPECT_TRUE(window->mnuFReloadAndGo->isEnabled());
}

TEST_F(TranslateCommands, PreprocessAsksTheTranslator)
{
    // The action is looked up by its object name, so renaming it would give a null pointer here.
    window->findChild<QAction*>("mnuFPreprocess")->trigger();
    EXPECT_EQ(translator.preprocessed, QList<TranslatedDocument*>{&window->Document()});
}

// Each window translates its own document, whichever window is current.
TEST_F(TranslateCommands, EachWindowTranslatesItsOwnDocument)
{
    frmNotePad* other = Window(documents.NewUntitledDocument());
    ASSERT_NE(other, window);
    // The other window is made current, so a translation that followed the current document would
    // pick the wrong one and fail the checks below.
    documents.SetCurrentDocument(other->Slot());
    EXPECT_EQ(window->Translate(0), 5);
    EXPECT_EQ(translator.translated, QList<TranslatedDocument*>{&window->Document()});
    EXPECT_EQ(window->Document().Fields().BoardImage, translator.image);
    EXPECT_TRUE(other->Document().Fields().BoardImage.isEmpty());
}

TEST(StandInComms, RecordsTheImageAndFailsTheDownload)
{
    StandInComms comms;
    CallArgs args(2);
    args[1] = QStringLiteral("IMAGE");
    comms.CallForm(CommsDownloadProgram, args);
    EXPECT_EQ(comms.Calls().value(0).args.at(1), "IMAGE");
    EXPECT_EQ(comms.DownloadStatus(), 2);
}

} // namespace morva::test
