#include "AssemblerSupport.h"
#include "support/SessionTranslator.h"
#include "support/SettingsSections.h"
#include "translator/core/TranslatorState.h"
#include "translator/ui/frmCompiler.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>

using namespace morva;
using namespace morva::test;

namespace {

// The editor side of the tests: the fixture's document, current until a test says otherwise.
class FakeEditor : public TranslatorEditor {
public:
    explicit FakeEditor(AssemblerTest* test, FakeWindows& windows, FileSource& files)
        : windows_(windows), files_(files), document(nullptr) { (void)test; }
    TranslatedDocument* CurrentDocument() override { return document; }
    EditorWindowList& OpenWindows() override { return windows_; }
    FileSource& Files() override { return files_; }
    void ShowPreprocessedText(const QString& name, const QStringList& lines) override
    {
        shownName = name;
        shownLines = lines;
    }
    FakeWindows& windows_;
    FileSource& files_;
    FakeDocument* document;
    QString shownName;
    QStringList shownLines;
};

class frmCompilerTest : public AssemblerTest {
protected:
    void SetUp() override
    {
        AssemblerTest::SetUp();
        window = std::make_unique<frmCompiler>();
        editor = std::make_unique<FakeEditor>(this, windows, files);
        window->SetEditor(editor.get());
        window->SetParts({.translator = &test::SessionTranslator()});
        window->SetYieldInterval(0);
    }
    void TearDown() override
    {
        window.reset();
        AssemblerTest::TearDown();
    }
    int call(int code, const QString& arg1 = QString())
    {
        args = CallArgs(2);
        args[1] = arg1;
        return Windows().CallForm("frmCompiler", code, args);
    }
    int translate(const QStringList& program)
    {
        Document(program);
        editor->document = doc.get();
        args = CallArgs(9);
        return Windows().CallForm("frmCompiler", frmCompiler::TranslateDocument, args);
    }

    std::unique_ptr<frmCompiler> window;
    std::unique_ptr<FakeEditor> editor;
    CallArgs args;
};

} // namespace

TEST_F(frmCompilerTest, AnUnknownRequestIsAFatalInternalErrorAndChangesNothing)
{
    test::SessionTranslator().ProgramMemoryTop = 1234;
    for (int code : {11, -1}) {
        SCOPED_TRACE(code);
        Doubles().messages.boxes.clear();
        EXPECT_EQ(call(code, QString(QChar(3))), 0);
        EXPECT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes.value(0).title, "Fatal internal error");
        EXPECT_TRUE(Doubles().messages.boxes.value(0).text.contains("55"));
    }
    Doubles().messages.boxes.clear();
    EXPECT_EQ(call(0), 0);
    EXPECT_EQ(call(frmCompiler::LinkStateChanged, "2"), 0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 1234);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(frmCompilerTest, TheBoardsMemorySizes)
{
    call(frmCompiler::SetProgramMemorySize, QString(QChar(128)));
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 32767);
    call(frmCompiler::SetProgramMemorySize, QString(QChar(0)));
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 65535);
    call(frmCompiler::SetProgramMemorySize, "");
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 65535);
    call(frmCompiler::SetNvemChipSize, QString(QChar(2)));
    EXPECT_EQ(test::SessionTranslator().NvemChipSize, 512);
}

TEST_F(frmCompilerTest, TheProgressBoxOfADownload)
{
    call(frmCompiler::ShowProgressBox, "Sending to Module");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Sending to Module");
    call(frmCompiler::SetProgress, QString(QChar(65)));
    EXPECT_EQ(window->Gauge1->value(), 65);
    call(frmCompiler::SetProgress, "");
    EXPECT_EQ(window->Gauge1->value(), 0);
    call(frmCompiler::HideProgressBox);
    EXPECT_FALSE(window->isVisible()); // as it was before
    // The box fits its progress bar.
    EXPECT_EQ(window->size(), window->Gauge1->size());
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(frmCompilerTest, TheBarRepaintsAtMostOnceAFrameAndEndsOnTheLastValue)
{
    call(frmCompiler::ShowProgressBox, "Translating Pass 1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    PaintCounter counter;
    window->Gauge1->installEventFilter(&counter);
    // A pass of a long program sets every step in far less than a frame (16 ms); on a machine
    // busy enough to take longer, still no more than one paint a frame.
    QElapsedTimer steps;
    steps.start();
    for (int value = 1; value <= 99; ++value)
        window->Progress(value);
    EXPECT_LE(counter.paints, 2 + int(steps.elapsed() / 16));
    QTRY_COMPARE(window->Gauge1->value(), 99);
    // The last value waiting is on the bar when the box goes.
    window->Progress(40);
    window->Progress(41);
    call(frmCompiler::HideProgressBox);
    EXPECT_EQ(window->Gauge1->value(), 41);
    window->Gauge1->removeEventFilter(&counter);
}

TEST_F(frmCompilerTest, TheCompilerSectionOfTheSettingsFile)
{
    call(frmCompiler::SaveSettings);
    CallArgs lines = args;
    EXPECT_EQ(lines.at(7), "PROGMEMORYSIZE=65535");
    EXPECT_EQ(lines.at(8), "NVEMCHIPSIZE=0");
    EXPECT_TRUE(lines.at(9).isEmpty());

    lines[7] = "WRITEFILEFORCAROUSEL=-1";
    lines[8] = "PROGMEMORYSIZE=32767";
    lines[9] = "NVEMCHIPSIZE=512";
    lines[10] = "COLOUR=7";
    SettingsReader section(lines);
    window->LoadSection(section);
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 32767);
    EXPECT_EQ(test::SessionTranslator().NvemChipSize, 512);
    EXPECT_TRUE(window->KeepCarouselFile());
    EXPECT_EQ(section.InvalidItem(), "COLOUR=7");

    call(frmCompiler::SaveSettings);
    EXPECT_EQ(args.at(7), "WRITEFILEFORCAROUSEL=-1");
    EXPECT_EQ(args.at(8), "PROGMEMORYSIZE=32767");
    EXPECT_EQ(args.at(9), "NVEMCHIPSIZE=512");
}

TEST_F(frmCompilerTest, TranslateReturnsTheImageAsText)
{
    editor->document = nullptr;
    args = CallArgs(9);
    EXPECT_EQ(Windows().CallForm("frmCompiler", frmCompiler::TranslateDocument, args), -2);
    EXPECT_EQ(Doubles().messages.boxes.last().text, "Nothing to translate");
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Error");

    ASSERT_EQ(translate({"Top: LoadX 200", " GoTo Top"}), 0);
    const QString img = args.at(1);
    ASSERT_EQ(img.size(), 53);
    EXPECT_EQ(img.at(48).unicode(), 0x4A);
    EXPECT_EQ(img.at(49).unicode(), 200);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Translating Pass 2");

    // Handed a document, the window translates that one whichever is current, and returns the
    // image with what the run made.
    editor->document = nullptr;
    const Translation done = window->Translate(*doc, QString());
    ASSERT_EQ(done.Result, 0);
    EXPECT_EQ(done.Image, img.toLatin1());
    const int lines = int(done.Outputs.Program.size());
    ASSERT_GT(lines, 0);
    EXPECT_EQ(window->Gauge1->value(), 50 + 50 * (lines - 1) / lines);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(frmCompilerTest, ClosingTheBoxDuringATranslationAsksWhetherToAbandonIt)
{
    QStringList program(30, " Push");
    program << "Top: GoTo Top";
    bool asked = false;
    bool stillShown = false;
    Doubles().pump.onPump = [&] {
        if (!asked && window->windowTitle() == "Translating Pass 2") {
            asked = true;
            window->close();
            stillShown = window->isVisible();
        }
    };
    // No: the translation goes on and the box stays.
    Doubles().messages.answers = {AnswerNo};
    EXPECT_EQ(translate(program), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillShown);
    const ShownBox question = Doubles().messages.boxes.first();
    EXPECT_EQ(question.text, "Do you want to abandon this translation process?");
    EXPECT_EQ(question.title, "Changed your mind then?");
    EXPECT_EQ(question.style, BoxQuestion | BoxYesNo);

    // Yes: abandoned at the next line, the box hidden, no image.
    asked = false;
    Doubles().messages.answers = {AnswerYes};
    EXPECT_EQ(translate(program), 1);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(stillShown);
    EXPECT_TRUE(args.at(1).isEmpty());
    EXPECT_EQ(doc->lines, program);

    // Outside a translation the box simply closes.
    window->show();
    Doubles().messages.boxes.clear();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST_F(frmCompilerTest, PreprocessOnlyShowsTheTaggedText)
{
    Document({"K #EQU 5", " LoadX K"});
    editor->document = doc.get();
    EXPECT_EQ(call(frmCompiler::PreprocessOnly), 0);
    EXPECT_EQ(editor->shownName, "/SRC/PROG_preprocessed.mvt");
    ASSERT_FALSE(editor->shownLines.isEmpty());
    TranslationRun run(*doc, windows, files, monitor);
    ASSERT_EQ(run.PreprocessOnly({}), 0);
    EXPECT_EQ(editor->shownLines, run.Outputs().Program.TaggedLines());
    EXPECT_EQ(StripLineTag(editor->shownLines.value(1)), " LoadX K");
    EXPECT_EQ(doc->lines, (QStringList{"K #EQU 5", " LoadX K"}));
    EXPECT_FALSE(window->isVisible());

    editor->shownName.clear();
    Document({" LoadX 1", "#FOO"});
    editor->document = doc.get();
    EXPECT_EQ(call(frmCompiler::PreprocessOnly), -2);
    EXPECT_TRUE(editor->shownName.isEmpty());
    EXPECT_EQ(doc->selected.last(), 1);
}
