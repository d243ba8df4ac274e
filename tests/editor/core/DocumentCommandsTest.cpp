// An editor document and its commands without windows: the change marks and breakpoints of the
// document, its image kept as bytes, and Translate, the download checks, Translate and Go and the
// simulator's commands against scripted translator, dialect and communications windows. A window
// that closes while a command waits must leave the command without harm.
#include "BoardImages.h"
#include "DocumentFakes.h"
#include "editor/core/DocumentCommands.h"
#include "editor/core/EditorDocument.h"
#include "editor/core/ImageFiles.h"
#include "editor/core/TranslateCommandTexts.h"
#include "support/SessionInstructions.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/StandInWindow.h"
#include "support/TestEnvironment.h"
#include "support/Waits.h"
#include "translator/core/TranslationRun.h"
#include "translator/core/TranslatorRequests.h"
#include "translator/core/TranslatorState.h"
#include "support/StateResets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace morva::test {

namespace {

// Code with bytes above 127, which must reach the board unchanged.
const QByteArray Code("\x4A\xFF\x80\x00\xE9", 5);

// A file that cannot be opened reads as empty bytes, so the tests below use an empty result to
// state that a file is not there. An empty file would look the same.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The translator: a translation answers from the script (after `during`, which may close the
// document's window) and names the document it was handed; its window's requests 6 and 8 show
// and hide its box.
class ScriptedTranslator : public StandInWindow, public DocumentTranslator {
public:
    ScriptedTranslator() : StandInWindow(TranslatorWindowName) {}
    // The arguments are recorded before `during` runs, and the answer is built after it. The
    // record therefore stands even when `during` destroys the commands object that called.
    Translation Translate(TranslatedDocument& document, const QString& listingPath) override
    {
        translated.append(&document);
        listingPaths.append(listingPath);
        if (during)
            during();
        Translation done;
        // Only result 0 carries an image. The rows of TranslateOutcomes with -2 and 1 script a
        // good image as well, yet the command gets none from them.
        done.Result = result;
        if (result == 0)
            done.Image = image;
        // The tail is given whatever the result, so a test can tell that the command writes it to
        // the .debug file only when it keeps the image.
        done.Outputs.DebugTail = QStringLiteral("LIVE DEBUG\r\n");
        return done;
    }
    int Preprocess(TranslatedDocument& document) override
    {
        preprocessed.append(&document);
        return 0;
    }
    // Every request is recorded, but only the two box codes change anything: they make
    // IsVisible-like state follow the download, as BoardComms asks for the box by this window's
    // name.
    int CallForm(int code, CallArgs& args) override
    {
        Record(code, args);
        if (code == TranslatorShowProgressBox)
            SetVisible(true);
        if (code == TranslatorHideProgressBox)
            SetVisible(false);
        return 0;
    }
    int result = 0;
    QByteArray image = imageOf(Code);
    std::function<void()> during;
    QList<TranslatedDocument*> translated;
    QList<TranslatedDocument*> preprocessed;
    QStringList listingPaths;
};

class ScriptedDialects : public DialectChoice {
public:
    int CompareWithBoard(const QString&, const QString&) override { return answer; }
    bool PutInForce(const QString&) override { return true; }
    // What the comparison answers, whatever dialects are asked about. The rows of DownloadChecks
    // show the effect: 0 sends the image, -1 asks first, and -2 refuses with an error box.
    int answer = 0;
};

// A board link with a board: a download shows the translator's box and stays busy until
// `finish` runs; then it says that the download ended. With a download under way it refuses the
// next, and the one under way ends a moment later, done.
class BoardComms : public BoardDownloader {
public:
    bool DownloadProgram(const QByteArray& image, int showResult) override
    {
        // The image and flag are noted before the link decides, so a refused download counts in
        // `images` too.
        images.append(image);
        flags.append(showResult);
        if (underWay) {
            // Status 0 stands for a download at work. The one already under way ends 10 ms later
            // with status 1, after this call has long returned false to the command.
            status = 0;
            QTimer::singleShot(10, &context, [this] {
                status = 1;
                emit DownloadEnded();
            });
            return false;
        }
        status = 0;
        CallArgs show(1);
        // The box is reached through the window registry and not through a pointer, so the
        // translator must be registered under its name before a download starts.
        Windows().CallForm(TranslatorWindowName, TranslatorShowProgressBox, show);
        // `finish` is looked up when the timer fires, so a test may set it until then. Nothing
        // here sets the status back to 1: a download meant to end well needs a `finish` that does
        // so before DownloadEnded is emitted.
        QTimer::singleShot(10, &context, [this] {
            if (finish)
                finish();
            emit DownloadEnded();
        });
        return true;
    }
    void RunBoard() override { ++runs; }
    bool BoardConnected() const override { return connected; }
    int DownloadStatus() const override { return status; }
    QList<QByteArray> images;
    QList<int> flags;
    int runs = 0;
    bool connected = false;
    int status = 0;
    bool underWay = false;
    std::function<void()> finish;
    QObject context; // a send still pending when the test ends is dropped with it
};

// Members are destroyed in reverse order, so `commands` goes first, while the document, the window
// and the parts it was given still exist. Keep it declared last.
class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // BoardComms asks for the progress box by this name.
        Windows().Register(TranslatorWindowName, &translator);
        commands = std::make_unique<DocumentCommands>(document, window);
        commands->SetParts(
            {.translator = &translator, .dialects = &dialects, .board = &comms, .translatorFlags = &translatorFlags});
    }
    // The registry holds the address of this fixture's translator, so it is reset before the
    // members go.
    void TearDown() override { Windows().Reset(); }

    // The titles come in the order the boxes were shown, counted from the last time a test cleared
    // the list.
    QStringList Titles() const
    {
        QStringList titles;
        for (const ShownBox& b : Doubles().messages.boxes)
            titles.append(b.title);
        return titles;
    }

    FakeText text{{QStringLiteral("Top: LoadX 5"), QStringLiteral(" GoTo Top")}};
    FakeWindow window;
    EditorDocument document{text, window, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator()};
    ScriptedTranslator translator;
    ScriptedDialects dialects;
    BoardComms comms;
    TranslatorStateFlags translatorFlags{test::SessionTranslator()};
    // Held by pointer so that a test can destroy the commands in the middle of one of their own
    // calls, as closing the window would.
    std::unique_ptr<DocumentCommands> commands;
};

} // namespace

TEST(EditorDocument, EditsMarkTheDocumentButBreakpointsDoNot)
{
    FakeText text{{QStringLiteral("a"), QStringLiteral("b")}};
    FakeWindow window;
    EditorDocument document(text, window, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator());
    // The control's change event, as the window forwards it.
    text.onChange = [&] { text.SetModified(document.ApplyChange(true)); };

    // FakeText reports the new marker through onChange at once, inside the toggle. The document
    // must know at that moment that the change is a breakpoint, or the image and the context would
    // turn stale.
    text.caret = 1;
    document.ToggleBookmarkAtCaret();
    EXPECT_TRUE(text.HasBookmark(1));
    EXPECT_FALSE(document.Fields().ImageStale);
    EXPECT_FALSE(document.ContextStale());
    EXPECT_FALSE(FlagSet(document.Fields().ChangedSinceSave));
    EXPECT_FALSE(document.Fields().TogglingBreakpoint) << "the flag lasts only for the toggle";

    // The same event outside a toggle counts as an edit. ApplyChange returns false here, which the
    // handler writes back as the control's modified flag.
    text.onChange();
    EXPECT_EQ(window.caption, "*Untitled:1");
    EXPECT_TRUE(document.Fields().ImageStale);
    EXPECT_TRUE(document.ContextStale());
    EXPECT_TRUE(FlagSet(document.Fields().ChangedSinceSave));
    EXPECT_FALSE(text.modified) << "the edit consumed the flag";
    document.ClearContextStale();
    EXPECT_FALSE(document.ContextStale());

    // A translation read a saved, unchanged document: it stays saved, and only its simulation
    // context is built again.
    FakeText saved{{QStringLiteral("x")}};
    FakeWindow savedWindow;
    savedWindow.caption = QStringLiteral("/SRC/P.MVT");
    EditorDocument translated(saved, savedWindow, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator());
    translated.Fields().Path = QStringLiteral("/src/p.mvt");
    // The field is text, and "F" is a value that FlagSet reads as not set.
    translated.Fields().ChangedSinceSave = QStringLiteral("F");
    translated.MarkRewrittenByTranslation();
    EXPECT_EQ(savedWindow.caption, "/SRC/P.MVT");
    EXPECT_FALSE(FlagSet(translated.Fields().ChangedSinceSave));
    EXPECT_FALSE(translated.Fields().ImageStale);
    EXPECT_TRUE(translated.ContextStale());
    EXPECT_FALSE(translated.IsUntitled());
    EXPECT_EQ(translated.Lines(), QStringList{"x"});
}

TEST(EditorDocument, TheImageFileRoundTripsEveryByte)
{
    FakeText text;
    FakeWindow window;
    EditorDocument document(text, window, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator());
    const QByteArray image = imageOf(Code);
    document.KeepImage(image, -1);
    // Set by hand after the image is kept, so that the file has to carry the flag: a new document
    // starts with it false.
    document.Fields().ImageStale = true;
    const QString source = TestHome() + "/Round.mvt";
    ASSERT_TRUE(document.WriteImageFile(source));

    EditorDocument reopened(text, window, test::SessionLabels(), test::SessionBoard(), test::SessionTranslator());
    // A value unlike the -1 given to KeepImage, which shows that loading overwrites the dialect.
    reopened.Fields().ImageDialect = 7;
    ASSERT_TRUE(reopened.LoadStoredImage(readFile(ImageFileNameFor(source))));
    EXPECT_EQ(reopened.Fields().BoardImage, image);
    EXPECT_TRUE(reopened.Fields().ImageStale);
    EXPECT_EQ(reopened.Fields().ImageDialect, -1);

    // A file this program cannot read gives no image and leaves the dialect.
    EXPECT_FALSE(reopened.LoadStoredImage(QByteArray("\x41\x01\x02\x00\x00\x07", 6)));
    // The image from the first load is dropped when the second load fails, while the -1 that came
    // with it stays.
    EXPECT_TRUE(reopened.Fields().BoardImage.isEmpty());
    EXPECT_EQ(reopened.Fields().ImageDialect, -1);
}

TEST_F(DocumentCommandsTest, TranslateOutcomes)
{
    struct Row {
        const char* what;
        bool translatorThere;
        int result;
        QByteArray image;
        // The number of code bytes without the header, so the five bytes of Code give 5. A
        // translator result other than 0 gives -1, and no value means that there was no usable
        // answer: an image without a header, or no translator.
        std::optional<int> size;
    };
    // Unlike every scripted image, so that an image left alone can be told from one replaced.
    const QByteArray before = imageOf("\x01");
    const Row rows[] = {
        {"translated", true, 0, imageOf(Code), 5},
        {"failed", true, -2, imageOf(Code), -1},
        {"abandoned", true, 1, imageOf(Code), -1},
        {"an answer without a header", true, 0, QByteArray(47, '\0'), std::nullopt},
        {"no translator", false, 0, imageOf(Code), std::nullopt},
    };
    // The fixture's document has no path, so its side files go to the temporary folder under the
    // name Untitled.
    const QString untitled = TempFolder() + "/Untitled";
    // A kept image takes this dialect. The 3 set in each row must survive when the image is not
    // kept.
    test::SessionInstructions().SetCurrentDialect(16);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Files left by the row before would otherwise satisfy the checks for existence, since
        // every row uses the same names.
        QFile::remove(untitled + ".debug");
        QFile::remove(untitled + "_SYMBOLS.TXT");
        Doubles().messages.boxes.clear();
        window.calls.clear();
        text.caret = 1;
        text.caretMoves.clear();
        document.Fields().BoardImage = before;
        document.Fields().ImageStale = true;
        document.Fields().ImageDialect = 3;
        translator.result = row.result;
        translator.image = row.image;
        // The parts are handed over again in each row because the last row takes the translator
        // away.
        commands->SetParts(
            {.translator = row.translatorThere ? &translator : nullptr,
             .dialects = &dialects,
             .board = &comms,
             .translatorFlags = &translatorFlags});
        translator.translated.clear();
        const int rebuilds = commands->ContextRebuilds();

        EXPECT_EQ(commands->Translate(1), row.size);
        EXPECT_EQ(commands->ContextRebuilds(), rebuilds) << "the translation starts from a fresh context, not the command";
        // The two ways of having no image fall together here: 5 gives true, while -1 and no value,
        // read as -1, both give false.
        const bool kept = row.size.value_or(-1) >= 0;
        EXPECT_EQ(document.Fields().BoardImage, kept ? row.image : before);
        EXPECT_EQ(document.Fields().ImageStale, !kept);
        EXPECT_EQ(document.Fields().ImageDialect, kept ? 16 : 3);
        EXPECT_EQ(text.caretMoves, kept ? (QList<int>{0, 1}) : QList<int>{0});
        EXPECT_EQ(QFile::exists(untitled + ".debug"), kept);
        EXPECT_EQ(QFile::exists(untitled + "_SYMBOLS.TXT"), kept);
        EXPECT_EQ(Titles(), kept ? QStringList{"Wow, It worked!"} : QStringList{});
        // This holds in every row, so a failure must not skip it; the menus and the focus below
        // follow only a kept image.
        EXPECT_TRUE(window.calls.contains("input back")) << "the main window takes the input back";
        EXPECT_EQ(window.calls.contains("menus"), kept);
        EXPECT_EQ(window.calls.contains("focus"), kept);
        EXPECT_EQ(readFile(untitled + ".debug"), kept ? QByteArray("LIVE DEBUG\r\n") : QByteArray());
        if (row.translatorThere) {
            EXPECT_EQ(translator.translated, QList<TranslatedDocument*>{&document});
            // The listing path is handed over before the outcome is known, so it is checked for
            // failed translations as well.
            EXPECT_EQ(translator.listingPaths.last(), untitled + ".LST");
        }
    }
}

// What a Translate killed while writing left beside the source goes at the next Translate of
// it; files of other names (the user's, even of the side files' name form), and a side file a
// writer at work holds, stay.
TEST_F(DocumentCommandsTest, TranslateRemovesTheSideFilesAKilledTranslateLeft)
{
    const QString folder = TestHome() + "/sources";
    ASSERT_TRUE(QDir().mkpath(folder));
    document.Fields().Path = folder + "/Prog.mvt";
    // The value is 4194305, one past the highest process number limit of 64-bit Linux, so no
    // process can own a file with it.
    const qint64 gone = (qint64(1) << 22) + 1; // above any process number
    const qint64 running = QCoreApplication::applicationPid();
    // The names come from SideFileName itself, so the test follows its form if that changes. Only
    // the file part is kept because the folder is put in front again below.
    const auto sideFile = [&](qint64 pid, quint32 number) { return QFileInfo(SideFileName(folder + "/Prog.LST", pid, number)).fileName(); };
    // The second name carries the number of this living process, but no writer holds the file. A
    // running process number alone must not keep a side file.
    const QStringList stale = {sideFile(gone, 1), sideFile(running, 2)};
    // These names come close to the form without having it. The first has the dead process number
    // and the .new ending, yet differs from what SideFileName makes for the same listing. The
    // source itself is in the list too.
    const QStringList kept = {"Prog.LST." + QString::number(gone) + "-1.new", "prog.mvt.2024-06.new", "prog.mvt.3-1.new", "Prog.mvt",
                              ".morva32-1-2.new"};
    for (const QString& name : stale + kept)
        QFile(folder + '/' + name).open(QIODevice::WriteOnly);
    // This writer stays open across the Translate. Its Commit at the end shows that the file it
    // was writing was left in place.
    TextFileWriter atWork(folder + "/Other.LST");
    atWork.Append(QLatin1StringView("at work"));
    translator.result = 0;
    translator.image = imageOf(Code);
    EXPECT_EQ(commands->Translate(0), 5);
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(folder + '/' + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder + '/' + name)) << name.toStdString();
    EXPECT_TRUE(atWork.Commit());
    QDir(folder).removeRecursively();
}

TEST_F(DocumentCommandsTest, PreprocessHandsOverItsOwnDocument)
{
    commands->Preprocess();
    EXPECT_EQ(translator.preprocessed, QList<TranslatedDocument*>{&document});
    // Leaving .translator out hands over no translator, and the count below stays at the one call
    // made before.
    commands->SetParts({.dialects = &dialects, .board = &comms});
    commands->Preprocess();
    EXPECT_EQ(translator.preprocessed.size(), 1) << "without a translator nothing runs";
}

TEST_F(DocumentCommandsTest, AWindowClosedWhileTheTranslatorRunsEndsTheCommand)
{
    document.Fields().BoardImage = "old";
    // The commands object is destroyed inside its own Translate. When the translator returns,
    // Translate may use none of its members and has to end with no value.
    translator.during = [this] { commands.reset(); };
    // reset() empties the unique_ptr, so the call is made through a plain pointer taken
    // beforehand. After the call this pointer must not be used again.
    DocumentCommands* running = commands.get();
    EXPECT_FALSE(running->Translate(1).has_value());
    // The script answered with result 0 and a good image, so only the closed window keeps the old
    // bytes in place. The document belongs to the fixture and can still be read.
    EXPECT_EQ(document.Fields().BoardImage, "old");
    EXPECT_FALSE(window.calls.contains("input back"));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST_F(DocumentCommandsTest, DownloadChecks)
{
    struct Row {
        const char* what;
        bool stale;
        bool currentReadOnly;
        int comparison;
        // The answers are used in the order the questions come: the stale image first, then the
        // dialect. A row with {AnswerYes, AnswerNo} passes the first and stops at the second.
        QList<int> answers;
        QByteArray image;
        bool sent;
        QStringList titles;
        QString error;
        int beeps; // every question and the error box
    };
    const QString staleTitle = QStringLiteral("So, what shall we do?");
    const QString dialectTitle = QStringLiteral("We have a problem here, Housten");
    const Row rows[] = {
        {"a fresh image", false, false, 0, {}, imageOf(Code), true, {}, {}, 0},
        {"stale, answered No", true, false, 0, {AnswerNo}, imageOf(Code), false, {staleTitle}, {}, 1},
        {"stale, answered Yes", true, false, 0, {AnswerYes}, imageOf(Code), true, {staleTitle}, {}, 1},
        {"stale, but the current document is read-only", true, true, 0, {}, imageOf(Code), true, {}, {}, 0},
        {"an incompatible dialect", false, false, -2, {}, imageOf(Code), false, {}, IncompatibleDialectText(13, 16), 1},
        {"another dialect, answered No", false, false, -1, {AnswerNo}, imageOf(Code), false, {dialectTitle}, {}, 1},
        {"another dialect, answered Yes", false, false, -1, {AnswerYes}, imageOf(Code), true, {dialectTitle}, {}, 1},
        {"stale and another dialect, No to the second", true, false, -1, {AnswerYes, AnswerNo}, imageOf(Code), false,
         {staleTitle, dialectTitle}, {}, 2},
        {"the header only", false, false, 0, {}, imageOf({}), false, {"Translating"}, {}, 0},
        {"nothing translated", false, false, 0, {}, {}, false, {}, {}, 0},
    };
    // With the image's dialect 16 set below, this gives the pair 13 and 16 that the text of the
    // incompatible row names.
    test::SessionInstructions().SetBoardDialect(13);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Doubles().messages.boxes.clear();
        Doubles().errorBox.shown.clear();
        Doubles().messages.answers = row.answers;
        Doubles().sounds.beeps = 0;
        comms.images.clear();
        comms.flags.clear();
        document.Fields().ImageStale = row.stale;
        document.Fields().ImageDialect = 16;
        document.Fields().BoardImage = row.image;
        // This belongs to the current document, which need not be the one sent. When it is
        // read-only, a stale image goes out without the question.
        window.currentReadOnly = row.currentReadOnly;
        dialects.answer = row.comparison;

        EXPECT_EQ(commands->CheckAndDownload(1), row.sent);
        EXPECT_EQ(comms.images.size(), row.sent ? 1 : 0);
        // value(0) of an empty list gives empty bytes, so the same line checks both that the image
        // was sent and that nothing was.
        EXPECT_EQ(comms.images.value(0), row.sent ? row.image : QByteArray()) << "the bytes as they are";
        // The default -1 cannot be mistaken for a flag that was passed, which is 0 or 1 in these
        // tests.
        EXPECT_EQ(comms.flags.value(0, -1), row.sent ? 1 : -1) << "the download shows its result";
        EXPECT_EQ(Titles(), row.titles);
        // The row with two questions beeps twice, while the "Translating" box for an image with
        // only a header is silent.
        EXPECT_EQ(Doubles().sounds.beeps, row.beeps);
        EXPECT_EQ(Doubles().errorBox.shown.size(), row.error.isEmpty() ? 0 : 1);
        EXPECT_EQ(Doubles().errorBox.shown.value(0).text, row.error);
    }
}

TEST_F(DocumentCommandsTest, TranslateAndGoStartsTheBoardOnlyAfterTheDownload)
{
    comms.connected = true;
    // The status turns to 1 and the box is hidden before BoardComms emits DownloadEnded, so
    // whichever of them the command looks at shows the download as done.
    comms.finish = [this] {
        comms.status = 1;
        CallArgs none;
        Windows().CallForm(TranslatorWindowName, TranslatorHideProgressBox, none);
    };
    // This answers the box shown after the run; No means that it is not wanted again.
    Doubles().messages.answers = {AnswerNo};
    commands->TranslateAndGo();
    // Translate and Go passes 0, where the plain download in DownloadChecks passes 1 and has its
    // result shown.
    EXPECT_EQ(comms.flags, QList<int>{0});
    EXPECT_EQ(comms.runs, 1);
    // One box for the whole command: translating adds no success box of its own here.
    EXPECT_EQ(Titles(), QStringList{"Wow, It worked!"});
    // Answered No: not shown again.
    commands->TranslateAndGo();
    EXPECT_EQ(comms.runs, 2);
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);

    // The window closes while the image is sent: the wait ends, nothing more happens.
    comms.finish = [this] { commands.reset(); };
    // As with Translate above, the object dies during its own call, so a plain pointer is taken
    // first. This `finish` neither sets the status to 1 nor hides the box, so the wait must end
    // because the window is gone.
    DocumentCommands* running = commands.get();
    running->TranslateAndGo();
    // One image for each of the three commands, while the count of runs stays at two.
    EXPECT_EQ(comms.images.size(), 3);
    EXPECT_EQ(comms.runs, 2);
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}

// The link refuses the image while another download is under way (its box says so): Translate
// and Go neither waits for that other download nor starts the board when it ends, for the board
// does not hold the program just translated.
TEST_F(DocumentCommandsTest, TranslateAndGoWhoseImageTheLinkRefusesRunsNothing)
{
    comms.connected = true;
    // DownloadProgram now returns false but still ends the other download 10 ms later with status
    // 1. A command that looked only at the status or the signal would take that for its own
    // success.
    comms.underWay = true;
    commands->TranslateAndGo();
    // The image was offered once and refused; BoardComms records it all the same.
    EXPECT_EQ(comms.images.size(), 1);
    // The download under way ends; what its end posted runs.
    ASSERT_TRUE(WaitUntil([this] { return comms.status == 1; })) << "the download under way did not end";
    // One pass of the event loop, so that a start of the board posted by DownloadEnded would show
    // up before the count is checked.
    QTest::qWait(0);
    EXPECT_EQ(comms.runs, 0);
    EXPECT_TRUE(Titles().isEmpty()) << "no box says the program runs";
}

TEST_F(DocumentCommandsTest, SaveObjectFileAsksForANameOnlyForAnUntitledDocument)
{
    document.Fields().BoardImage = imageOf(Code);
    const QString named = TestHome() + "/Named.mvt";
    // The answer ends in .mvt, and the object file is expected beside it as Asked.OBJ: the
    // extension is replaced.
    window.saveAsAnswer = TestHome() + "/Asked.mvt";
    commands->SaveObjectFile();
    EXPECT_TRUE(window.calls.contains("save as chosen")) << "the name is written as chosen";
    EXPECT_EQ(readFile(TestHome() + "/Asked.OBJ"), imageOf(Code));

    window.calls.clear();
    // Both the caption and the path are set, because a document with a path still counts as
    // untitled while its caption says "Untitled".
    window.caption = named.toUpper();
    document.Fields().Path = named;
    // The list names the source and not the object file. That is enough to refuse the save with an
    // error box and write nothing.
    window.openElsewhere = {named};
    commands->SaveObjectFile();
    EXPECT_FALSE(window.calls.contains("save as chosen"));
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(TestHome() + "/Named.OBJ"));

    window.openElsewhere.clear();
    commands->SaveObjectFile();
    EXPECT_EQ(readFile(TestHome() + "/Named.OBJ"), imageOf(Code));
}

TEST_F(DocumentCommandsTest, TheSimulatorsCommandsGoToItsRunOnceOneIsHandedOver)
{
    CallArgs record(10);
    // Without a run the commands report that nobody took them: false here, and no value from the
    // two calls below.
    EXPECT_FALSE(commands->Run(RunCommand::Go));
    EXPECT_FALSE(commands->LineService(3, record).has_value());
    EXPECT_FALSE(commands->StepLine().has_value());
    // Without the simulator, the rebuild is the editor's own part.
    test::SessionTranslator().UsesAnOut = true;
    // UsesAnOut serves as the witness in this test: the editor's own rebuild clears it, and a
    // rebuild handed to the run leaves it alone.
    commands->RebuildSimulationContext();
    EXPECT_FALSE(test::SessionTranslator().UsesAnOut);

    FakeRun run;
    commands->SetRun(&run);
    EXPECT_TRUE(commands->Run(RunCommand::Go));
    EXPECT_TRUE(commands->Run(RunCommand::SetNext));
    EXPECT_EQ(run.commands, (QList<RunCommand>{RunCommand::Go, RunCommand::SetNext}));
    // The 2 and the text in the record both come from FakeRun, which shows that the mode, the
    // record and the answer pass through unchanged.
    EXPECT_EQ(commands->LineService(31, record), 2);
    EXPECT_EQ(run.modes, QList<int>{31});
    EXPECT_EQ(record.at(1), "served");
    EXPECT_EQ(commands->StepLine(), 1);

    // The run owns the whole rebuild, also when a symbol error of the document asks for it.
    test::SessionTranslator().UsesAnOut = true;
    const int rebuilds = commands->ContextRebuilds();
    // The request starts at the document and reaches the run by way of the commands, which count
    // it as well.
    document.RebuildSimulationContext();
    EXPECT_EQ(run.rebuilds, 1);
    EXPECT_TRUE(test::SessionTranslator().UsesAnOut);
    // A stale context is rebuilt once on request.
    document.Fields().ContextStale = true;
    commands->RefreshSymbols();
    commands->RefreshSymbols();
    // FakeRun does not touch the stale flag, so it is cleared on the editor's side. The second
    // RefreshSymbols finds it cleared and does nothing: one rebuild from the document and one from
    // here make two.
    EXPECT_EQ(run.rebuilds, 2);
    EXPECT_FALSE(document.ContextStale());
    EXPECT_EQ(commands->ContextRebuilds(), rebuilds + 2);
}

} // namespace morva::test
