// The editor window: typing and the change flags, the save question on close, the status bar,
// activation, the current document, the font and the small helps.
#include "EditorTestSupport.h"
#include "editor/core/EditorState.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/PathTitleStyle.h"
#include "editor/ui/frmNotePad.h"
#include "support/SessionInstructions.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QRegularExpression>
#include <QClipboard>
#include <QTest>
#include "editor/core/EditorPreferences.h"
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {

namespace {

// Gives the last entries of the startup log, oldest first. qMax holds the start index at 0, so a
// log with fewer lines than asked for comes back whole; with 8 lines in the log and 5 asked for,
// mid starts at index 3.
QStringList startupLogTail(int lines)
{
    const QStringList all = ReadTextLines(StartupLogFolder() + "Log.Log");
    return all.mid(qMax(0, int(all.size()) - lines));
}

} // namespace

// Two untitled documents come first, so that the third one's own number shows in its caption.
// Typing must then put the asterisk in the caption, turn ChangedSinceSave to "T" and mark both the
// image and the context stale; these are separate fields, and a change handler that misses one of
// them fails here.
TEST_F(EditorTest, TypingMarksTheDocumentChanged)
{
    documents.NewUntitledDocument();
    documents.NewUntitledDocument();
    frmNotePad* window = Window(documents.NewUntitledDocument());
    EXPECT_EQ(window->windowTitle(), "Untitled:3");
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "");
    Type(window, "Go");
    EXPECT_EQ(window->windowTitle(), "*Untitled:3");
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T");
    EXPECT_TRUE(window->Document().Fields().ImageStale);
    EXPECT_TRUE(window->Document().Fields().ContextStale);
    EXPECT_FALSE(window->Text1->Modified()) << "each change event consumes the flag";
    EXPECT_TRUE(documents.AnyUnsavedDocument());
}

// Lines() takes the text in one go and GetLine one line at a time. They must agree with each other
// as well as with the expected split, or code that counts lines one way would point at the wrong
// line in the other.
TEST_F(EditorTest, TheDocumentsLinesReadAtOnceMatchTheLinesReadOneByOne)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    // A CR LF pair, a lone LF and a lone CR each end one line, and a text that ends in a line
    // break has one more, empty line after it. So "\r\r\n\n" holds three line ends (CR, CR LF, LF)
    // and gives four empty lines.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a", ""}},
        {"\r\r\n\n", {"", "", "", ""}},
        {"\u00e9t\u00e9 ; x\r\n\tlabel:  NOP  \r\n", {"\u00e9t\u00e9 ; x", "\tlabel:  NOP  ", ""}},
    };
    for (const auto& c : cases) {
        window->Text1->setText(c.text);
        const QStringList read = window->Document().Lines();
        EXPECT_EQ(read, c.lines) << c.text.toStdString();
        // Collected up to the control's own LineCount, so a difference in the number of lines
        // fails the comparison just as a difference in their text does.
        QStringList oneByOne;
        for (int i = 0; i < window->Text1->LineCount(); ++i)
            oneByOne.append(window->Text1->GetLine(i));
        EXPECT_EQ(read, oneByOne) << c.text.toStdString();
    }
}

TEST_F(EditorTest, ChangesDuringABreakpointToggleOrABackupDoNotCount)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    // A change made under TogglingBreakpoint is used up without counting: Modified is cleared,
    // while ChangedSinceSave and ImageStale stay as they were. The caption gains its asterisk all
    // the same. The flag is raised just around the insert, so it must still be set when the change
    // event arrives.
    window->Document().Fields().TogglingBreakpoint = true;
    window->Text1->insert("x");
    window->Document().Fields().TogglingBreakpoint = false;
    EXPECT_EQ(window->windowTitle(), "*Untitled:1");
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "");
    EXPECT_FALSE(window->Document().Fields().ImageStale);
    EXPECT_FALSE(window->Text1->Modified());

    // Under BackingUp the change event leaves Modified alone instead of consuming it, so the edit
    // stays pending. The insert of "z" after the backup is an ordinary change and marks the
    // document.
    window->Document().Fields().BackingUp = true;
    window->Text1->insert("y");
    window->Document().Fields().BackingUp = false;
    EXPECT_TRUE(window->Text1->Modified()) << "left for the next change event";
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "");
    window->Text1->insert("z");
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T");
}

// Kill returns true when the window has closed. The answer to its question is queued beforehand,
// because the box is put up and answered while Kill is still running.
TEST_F(EditorTest, ClosePromptNoClosesWithoutWriting)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "abc");
    Doubles().messages.answers = {AnswerNo};
    EXPECT_TRUE(window->Kill());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    const ShownBox& box = Doubles().messages.boxes.constFirst();
    EXPECT_EQ(box.text, "The text in [*Untitled:1] has changed or has been translated since it was last saved.\r\n"
                        "Do you want to save the changes?");
    EXPECT_EQ(box.style, BoxYesNoCancel | BoxExclamation);
    EXPECT_EQ(box.title, "EDIT");
    EXPECT_EQ(dialogs.saveCalls, 0);
    EXPECT_FALSE(documents.AnyDocumentOpen());
    // Closing leaves its marks in the startup log in this order. With the answer No, T2 is absent
    // between T1 and T3, so a change to the closing steps or their order shows up here.
    EXPECT_EQ(startupLogTail(5), (QStringList{"T0", "T1", "T3", "T4", "T5"}));
}

TEST_F(EditorTest, ClosePromptCancelAndCancelledNameKeepTheWindow)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "abc");
    // One answer for each of the two Kill calls. Cancel ends the close before a name is asked for,
    // so saveCalls stays at 0; Yes goes on to the name dialog, and cancelling that ends the close
    // as well. Either way the document stays open and still marked as changed.
    Doubles().messages.answers = {AnswerCancel, AnswerYes};
    EXPECT_FALSE(window->Kill());
    EXPECT_EQ(dialogs.saveCalls, 0);
    dialogs.saveAnswers = {""};
    EXPECT_FALSE(window->Kill()) << "Yes, then the name dialog cancelled";
    EXPECT_EQ(dialogs.saveCalls, 1);
    EXPECT_TRUE(documents.AnyDocumentOpen());
    EXPECT_EQ(window->windowTitle(), "*Untitled:1");
}

TEST_F(EditorTest, ClosePromptYesSavesUnderTheChosenName)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "abc");
    Doubles().messages.answers = {AnswerYes};
    // The chosen name has no extension; the file is expected as PROG.MVT, so saving adds it.
    dialogs.saveAnswers = {FolderPath() + "/PROG"};
    EXPECT_TRUE(window->Kill());
    EXPECT_EQ(ReadFile(FolderPath() + "/PROG.MVT"), "abc");
    EXPECT_FALSE(documents.AnyDocumentOpen());
}

// A save that fails has to stop the close, since the text would otherwise go with the window. Two
// boxes appear in order, the save question and then the warning, and the document keeps its
// asterisk and its "T", so that a later close asks again.
TEST_F(EditorTest, ClosePromptYesWithAFailedSaveKeepsTheWindow)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "abc");
    Doubles().messages.answers = {AnswerYes};
    // The folder does not exist, so the name is accepted by the dialog and the failure comes from
    // the writing itself.
    dialogs.saveAnswers = {FolderPath() + "/no such folder/PROG.MVT"};
    EXPECT_FALSE(window->Kill());
    ASSERT_EQ(Doubles().messages.boxes.size(), 2);
    EXPECT_EQ(Doubles().messages.boxes[1].style, BoxExclamation);
    EXPECT_EQ(Doubles().messages.boxes[1].title, "Morva32");
    EXPECT_EQ(window->windowTitle(), "*Untitled:1");
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T");
}

// Two refusals that differ in what the user is told: during a run Kill returns false without a
// box, while a tutorial's file gets a box with the reason. The document is unchanged throughout,
// so no save question mixes with either.
TEST_F(EditorTest, ClosingIsRefusedWhileRunningAndForATutorialFile)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    runFlag.SetIsRunning(-1);
    EXPECT_FALSE(window->Kill());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    // Cleared before the next part, so that the refusal there can come from NoClose alone.
    runFlag.SetIsRunning(0);

    window->Document().Fields().NoClose = "T";
    EXPECT_FALSE(window->Kill());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "You cannot close a file that was opened by a Mini Tutorial");
    EXPECT_EQ(Doubles().messages.boxes[0].title, "No can do!");
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation);
    window->Document().Fields().NoClose = "F";
    EXPECT_TRUE(window->Kill()) << "an unchanged window closes without a question";
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}

TEST_F(EditorTest, StatusBarFollowsTheActiveWindowAndBlanksWithTheLast)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    EXPECT_EQ(main->labelInsert->text(), "Ins");
    EXPECT_EQ(main->labelPosition->text(), "Line=1 Col=1");
    EXPECT_EQ(main->windowTitle(), "EDIT");
    window->Text1->LoadBytes("ab\r\ncdef\r\n");
    // setCursorPosition counts lines and columns from 0 and the status bar from 1, so (1, 3) reads
    // as Line=2 Col=4.
    window->Text1->setCursorPosition(1, 3);
    EXPECT_EQ(main->labelPosition->text(), "Line=2 Col=4");

    // The window is read-only through both checks that follow, which shows the precedence: a run
    // in progress wins and the caption reads RUN, and "Read Only" appears once the run flag is
    // back at 0. UpdateStatusBar is called after each change of the flag, so the test does not
    // count on the flag to refresh the labels.
    window->Text1->SetReadOnly(true);
    runFlag.SetIsRunning(-1);
    documents.UpdateStatusBar();
    EXPECT_EQ(main->labelInsert->text(), "Run");
    EXPECT_EQ(main->windowTitle(), "RUN");
    EXPECT_TRUE(main->labelInsert->autoFillBackground());
    runFlag.SetIsRunning(0);
    documents.UpdateStatusBar();
    EXPECT_EQ(main->windowTitle(), "Read Only");

    EXPECT_TRUE(window->Kill());
    EXPECT_EQ(main->labelInsert->text(), "");
    EXPECT_EQ(main->labelPosition->text(), "");
    EXPECT_EQ(main->windowTitle(), "EDIT") << "no window is read-only once the last has closed";
}

// The caption and the status bar tell the document that has the focus, whichever way it got it:
// Ctrl+Tab, a click into its text, the Window menu's choice, the close of the window in front. After
// Ctrl+Tab they once told the document just left (its "Read Only", its line and column) until the
// next click.
TEST_F(EditorTest, TheStatusBarTellsTheDocumentThatHasTheFocus)
{
    // The two documents differ in caption, insert field and caret position, so a field left over
    // from the other document shows up whichever one it is.
    frmNotePad* own = Window(documents.NewUntitledDocument());
    own->Text1->LoadBytes("Start: LOADX 5\r\n OUTPUT 1 ; lamp\r\n");
    own->Text1->setCursorPosition(1, 4);
    frmNotePad* merged = Window(documents.NewUntitledDocument());
    merged->Text1->LoadBytes("; merged\r\n");
    merged->Text1->SetReadOnly(true);
    merged->Text1->setCursorPosition(0, 2);
    // Joins the caption and both status fields into one string, so that a single comparison
    // catches any of the three lagging behind.
    const auto told = [&] {
        return (main->windowTitle() + " | " + main->labelInsert->text() + " | " + main->labelPosition->text()).toStdString();
    };
    const std::string ownTold = "EDIT | Ins | Line=2 Col=5";
    const std::string mergedTold = "Read Only | R/O | Line=1 Col=3";
    // Ctrl goes down by itself, Tab is struck while it is held, and then Ctrl is let go. The
    // release is sent to the focus widget asked for afresh, because Tab may have moved the focus
    // to the other window. The events are then processed so that the activation is complete before
    // anything is checked. A failed ASSERT in here leaves the lambda, not the test.
    const auto ctrlTab = [&] {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
        QApplication::processEvents();
    };
    merged->Text1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(told(), mergedTold);

    // With two windows a pair of Ctrl+Tabs leads back to the start, so each round begins on the
    // read-only document as the first one did.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        ctrlTab();
        EXPECT_EQ(main->area->activeSubWindow(), own);
        EXPECT_EQ(documents.Current(), own);
        EXPECT_EQ(told(), ownTold) << "Ctrl+Tab to the user's own file";
        ctrlTab();
        EXPECT_EQ(main->area->activeSubWindow(), merged);
        EXPECT_EQ(documents.Current(), merged);
        EXPECT_EQ(told(), mergedTold) << "Ctrl+Tab to the read-only one";
    }
    // Four pixels below the top edge is within the first line. The column hit depends on the font
    // and the window's width, so it is read back from the control below instead of being written
    // into the expectation.
    QTest::mouseClick(own->Text1->viewport(), Qt::LeftButton, {}, QPoint(own->Text1->viewport()->width() / 2, 4));
    QApplication::processEvents();
    int line = -1;
    int column = -1;
    own->Text1->GetSel(&line, &column);
    const std::string clicked = "EDIT | Ins | Line=1 Col=" + std::to_string(column + 1);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(told(), clicked) << "a click into the text";
    main->area->setActiveSubWindow(merged);
    QApplication::processEvents();
    EXPECT_EQ(told(), mergedTold) << "the Window menu's choice";
    // With the read-only window gone the other one comes to the front. Its caret is still where
    // the click left it, so the same text is expected as after the click.
    EXPECT_TRUE(merged->Kill());
    QApplication::processEvents();
    EXPECT_EQ(told(), clicked) << "the window in front closed";
}

// What a title bar draws: each piece of text with the font it is drawn in.
class TextRecorder : public QPaintDevice, public QPaintEngine {
public:
    struct Drawn {
        QString text;
        QFont font;
    };
    // The recorder is both the device and the engine that paints on it. Claiming all features
    // tells QPainter that the engine needs no emulation, so text reaches drawTextItem as text.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // The function is const but has to hand out a pointer through which the engine can be changed;
    // the const_cast is sound as long as the recorder itself is not declared const, as in the test
    // below.
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Pictures and shapes are dropped, since the test asks about text alone.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { drawn.append({item.text(), item.font()}); }
    Type type() const override { return QPaintEngine::User; }
    // The device is as wide as the widest window rendered below, 2000 pixels, and higher than the
    // 150 pixels they are given. The resolution is needed to turn font sizes in points into
    // pixels.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2000;
        case PdmHeight: return 400;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        // Qt expects this ratio as an integer multiplied by devicePixelRatioFScale, so a ratio of
        // 1 is the scale itself. The default of 1 would be read as a minute fraction.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }
    QList<Drawn> drawn;
};

// A tiled editor window too narrow for its caption (the whole path) keeps the file's name in
// view: the caption is cut from the left, where it was once cut from the right. It is cut once,
// in the font that draws it: cut in the normal font and drawn bold, it was cut again at its end
// ("...ATH/BETA....").
TEST_F(EditorTest, ANarrowTitleBarKeepsTheFileNameInView)
{
    const QString path = WriteFile("PROGRAM.MVT", "x");
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    frmNotePad* window = documents.Current();
    main->area->tileSubWindows();
    // CaptionRect, used below to find the room for the caption, belongs to this style, so the
    // window must really be drawn with it.
    auto* style = dynamic_cast<PathTitleStyle*>(window->style());
    ASSERT_NE(style, nullptr);
    const QString caption = window->windowTitle();
    // The first three widths are too narrow for the whole path and the last has room for it, so
    // both the cut and the uncut caption are covered.
    for (const int width : {220, 300, 420, 2000}) {
        SCOPED_TRACE(width);
        window->resize(width, 150);
        TextRecorder recorder;
        QPainter painter(&recorder);
        // DrawChildren is left out of the flags, so the subwindow paints its own frame and title
        // bar and the text of the editor inside it is not recorded.
        window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painter.end();
        const auto drawn = std::find_if(recorder.drawn.cbegin(), recorder.drawn.cend(), [](const auto& d) {
            return d.text.contains(QStringLiteral("PROGRAM"));
        });
        ASSERT_NE(drawn, recorder.drawn.cend()) << "the caption is drawn";
        // Describes the window's title bar to the style a second time, so that CaptionRect can
        // tell how wide the caption may be. The recorded text is measured in the font it was drawn
        // in; measuring it in another font would let a caption that overflows pass.
        QStyleOptionTitleBar bar;
        bar.initFrom(window);
        bar.rect = QRect(0, 0, window->width(), style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
        bar.text = caption;
        bar.titleBarFlags = window->windowFlags();
        bar.subControls = QStyle::SC_All;
        EXPECT_TRUE(drawn->font.bold());
        EXPECT_LE(QFontMetrics(drawn->font).horizontalAdvance(drawn->text), style->CaptionRect(bar, window).width());
        EXPECT_TRUE(drawn->text.endsWith("/PROGRAM.MVT")) << drawn->text.toStdString();
        if (width < 1000)
            EXPECT_TRUE(drawn->text.startsWith(QChar(0x2026))) << "the path does not fit: it is cut at its start";
        else
            EXPECT_EQ(drawn->text, caption) << "a caption that fits is shown whole";
    }
}

// Line numbers of five digits fit the number margin whole, in the font and zoom it is drawn
// with (the margin was once sized for "00000" in another font, and no room for the space the
// control leaves before the number, so the first digit was cut).
TEST_F(EditorTest, FiveDigitLineNumbersFitTheMargin)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    window->ApplyFontAndLanguage();
    EditorControl* control = window->Text1;
    // Compares the margin with five digits in the line number style plus the padding. Both widths
    // are asked for at each call, because the font and the zoom change between the checks and the
    // margin has to follow them.
    const auto fits = [control] {
        const long digits = control->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER,
                                                   "99999");
        const long margin = control->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL);
        constexpr long Padding = 3; // what the control leaves before the number
        return margin >= digits + Padding;
    };
    EXPECT_TRUE(fits()) << "as the window opens";
    QFont big("DejaVu Sans Mono");
    big.setPointSize(20);
    big.setBold(true);
    control->SetFont(big);
    EXPECT_TRUE(fits()) << "a larger font";
    control->zoomIn(4);
    EXPECT_TRUE(fits()) << "the control's own zoom";
}

// Slots are numbered from 1, and CurrentDocument gives 0 when no document is open. After the third
// window closes, either of the other two may become current; the test does not fix which, just
// that one of them does.
TEST_F(EditorTest, CurrentDocumentMovesOnWhenItsWindowCloses)
{
    documents.NewUntitledDocument();
    documents.NewUntitledDocument();
    frmNotePad* third = Window(documents.NewUntitledDocument());
    third->Text1->setFocus();
    // Calling the focus handler directly makes the third document current without waiting for the
    // platform to deliver a focus event.
    third->Text1_GotFocus();
    EXPECT_EQ(documents.CurrentDocument(), 3);
    EXPECT_TRUE(third->Kill());
    const int current = documents.CurrentDocument();
    EXPECT_TRUE(current == 1 || current == 2) << current;
    EXPECT_NE(documents.Current(), nullptr);
    for (int slot : documents.OpenSlots())
        EXPECT_TRUE(Window(slot)->Kill());
    EXPECT_EQ(documents.CurrentDocument(), 0);
    EXPECT_EQ(documents.Current(), nullptr);
}

// A new document takes the dialect in force when it is created, so the first gets 5 and the second
// -1. Activating a window must then send that document's own dialect, not the session's latest.
TEST_F(EditorTest, ActivationSendsTheDocumentsDialect)
{
    test::SessionInstructions().SetCurrentDialect(5);
    frmNotePad* first = Window(documents.NewUntitledDocument());
    test::SessionInstructions().SetCurrentDialect(-1);
    frmNotePad* second = Window(documents.NewUntitledDocument());
    EXPECT_EQ(first->Document().Fields().DocumentDialect, 5);
    EXPECT_EQ(second->Document().Fields().DocumentDialect, -1);
    // Creating the windows may have sent requests too; they are cleared so that the list below
    // holds just what the two activations cause.
    otherWindows.ClearCalls();
    main->area->setActiveSubWindow(first);
    main->area->setActiveSubWindow(second);
    QStringList sent;
    for (const RecordedCall& call : otherWindows.Calls()) {
        // The dialect travels as text in the second argument, with a leading space where a minus
        // sign would stand: 5 is sent as " 5" and -1 as "-1". The list is compared whole, so a
        // dialect sent twice for one activation fails too.
        if (call.window == "frmDialects" && call.code == 4) {
            EXPECT_EQ(call.args.size(), 10);
            sent.append(call.args.at(1));
        }
    }
    EXPECT_EQ(sent, (QStringList{" 5", "-1"}));
    EXPECT_GE(second->ContextRebuilds(), 1);
    EXPECT_EQ(test::SessionLabels().DataMemoryEnd(), 249);
}

TEST_F(EditorTest, FontDialogAndTheControlsOwnZoom)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    EditorPreferenceValues& s = documents.Preferences();
    s.EditorFontName = "DejaVu Sans Mono";
    s.EditorFontSize = 10;
    window->ApplyFontAndLanguage();
    EXPECT_EQ(window->Text1->Font().pointSize(), 10);

    dialogs.fontAnswer.reset();
    window->findChild<QAction*>("mnuFont")->trigger();
    EXPECT_EQ(s.EditorFontSize, 10) << "Cancel changes nothing";
    ASSERT_EQ(dialogs.fontsOffered.size(), 1);
    EXPECT_EQ(dialogs.fontsOffered[0].pointSize(), 10);

    QFont chosen("DejaVu Sans Mono");
    // 12.5 lies midway between 12 and 13, which tells rounding to the even neighbour (12) from
    // rounding up (13).
    chosen.setPointSizeF(12.5);
    chosen.setBold(true);
    dialogs.fontAnswer = chosen;
    window->findChild<QAction*>("mnuFont")->trigger();
    EXPECT_EQ(s.EditorFontSize, 12) << "halves go to the even neighbour";
    EXPECT_EQ(s.EditorFontBold, -1);
    EXPECT_EQ(window->Text1->Font().pointSize(), 12);
    EXPECT_TRUE(window->Text1->Font().bold());

    // Zooming by 2 takes the stored size from 12 to 14. Applying the font again must leave 14: if
    // the zoom stayed in force on top of the new size, the steps would count twice.
    window->Text1->zoomIn(2);
    EXPECT_EQ(s.EditorFontSize, 14) << "the control's own zoom becomes the editor font";
    window->ApplyFontAndLanguage();
    EXPECT_EQ(window->Text1->Font().pointSize(), 14);
}

TEST_F(EditorTest, ColourPickerCopiesTheDialogsColour)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    dialogs.colourAnswer.reset();
    // No colour has been chosen yet, so even a cancelled dialog puts text on the clipboard: black,
    // as an apostrophe and six zeros.
    window->ColourPicker->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "'000000");
    // Two hexadecimal digits each for red, green and blue, in that order, follow the apostrophe:
    // 86 is 56, 52 is 34 and 18 is 12, which gives '563412.
    dialogs.colourAnswer = QColor(86, 52, 18);
    window->ColourPicker->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "'563412");
    dialogs.colourAnswer.reset();
    window->ColourPicker->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "'563412") << "cancelled: the last colour again";
}

TEST_F(EditorTest, KeywordHelpLooksUpTheWordAtTheCaret)
{
    BuildInstructionTable(test::SessionInstructions().Table(), -1);
    State().shell.MakerSiteAddress = "http://127.0.0.1:9";
    frmNotePad* window = Window(documents.NewUntitledDocument());
    // An instruction with a help page, taken from the vocabulary itself.
    QString withHelp;
    // Takes the first entry that suits the test. HelpId is text, and toInt gives 0 for what is not
    // a number, so such entries are passed over. The name must stay under 20 characters because a
    // word of 20 gets no lookup, as the third line of the text below shows.
    for (const InstructionRecord& entry : test::SessionInstructions().Table().Entries()) {
        const QString name = entry.TrimmedName();
        if (entry.IsInstruction && entry.HelpId.toInt() > 0 && name.size() < 20 && !name.contains(u'#')
            && name.at(0).isLetter() && name.contains(QRegularExpression("^[A-Za-z0-9_]+$"))) {
            withHelp = name;
            break;
        }
    }
    ASSERT_FALSE(withHelp.isEmpty());

    // Three lines for three outcomes: a known instruction, an unknown word and a word of 20
    // letters. The known one is written in lower case, so the lookup must ignore case. It starts
    // at column 2, which puts the caret at column 3 inside it.
    window->Text1->LoadBytes(("  " + withHelp.toLower() + " 5\r\nNOSUCHWORD\r\n" + QString(20, u'A')).toLatin1());
    window->Text1->setCursorPosition(0, 3);
    window->hlpKeyWordHelp->trigger();
    ASSERT_EQ(Doubles().shell.opened.size(), 1);
    EXPECT_TRUE(Doubles().shell.opened[0].toString().startsWith("http://127.0.0.1:9/mvh/"));
    EXPECT_EQ(Doubles().sounds.beeps, 0);

    window->Text1->setCursorPosition(1, 2);
    window->hlpKeyWordHelp->trigger();
    EXPECT_EQ(Doubles().sounds.beeps, 1) << "not an instruction";

    // The counts run on through the test, so an unchanged 1 for both beeps and opened pages means
    // that this word caused neither.
    window->Text1->setCursorPosition(2, 2);
    window->hlpKeyWordHelp->trigger();
    EXPECT_EQ(Doubles().sounds.beeps, 1) << "20 characters: nothing at all";
    EXPECT_EQ(Doubles().shell.opened.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());

    // No word at the caret (an empty line): nothing at all either.
    window->Text1->LoadBytes("\r\n\r\n");
    window->Text1->setCursorPosition(1, 0);
    window->hlpKeyWordHelp->trigger();
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    EXPECT_EQ(Doubles().shell.opened.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    // The known word goes back in, so that the missing site address is the one thing left to stop
    // the help.
    window->Text1->LoadBytes(("  " + withHelp.toLower() + " 5\r\n").toLatin1());

    // Without a site address: one box says why, and nothing opens.
    State().shell.MakerSiteAddress.clear();
    window->Text1->setCursorPosition(0, 3);
    window->hlpKeyWordHelp->trigger();
    EXPECT_EQ(Doubles().shell.opened.size(), 1);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, NoMakerSiteMessage());
    // The instruction table belongs to the session and outlasts this test, so it is emptied again
    // for the tests that follow.
    test::SessionInstructions().Table().Reset();
}

} // namespace morva::test
