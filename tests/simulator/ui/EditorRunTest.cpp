// Running a program in the real editor window: the Run menu and the editor's requests served by
// the simulator's run of each document, offscreen.
#include "EditorTestSupport.h"
#include "editor/core/DocumentRequests.h"
#include "editor/core/EditorState.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/DataMemory.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/CallArgs.h"
#include "simulator/core/document/EditorDocumentRun.h"
#include "support/Doubles.h"
#include "support/PeripheralStandIns.h"
#include "support/Waits.h"
#include "support/simulator/StandInPorts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace morva::test {
namespace {

// A clock that moves on 1 ms each time it is read, so that a run lets the event loop in every
// few lines.
class TickingClock : public ClockService {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 1, 2), QTime(10, 0)).addMSecs(elapsed); }
    qint64 MonotonicMs() const override { return ++elapsed; }
    mutable qint64 elapsed = 0;
};

// Stands for a peripheral window and records the requests it gets, in the order of all of them.
class RecordingWindow : public CallFormTarget {
public:
    RecordingWindow(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    int CallForm(int code, CallArgs&) override
    {
        log_.append(name_ + u' ' + QString::number(code));
        return 0;
    }

private:
    QString name_;
    QStringList& log_;
};

class EditorRunTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        SelectDialectWithWindows(AnythingGoes);
        documents.SetRunFactory(&runs);
        documents.SetInstructionSet(&ports.labels, &ports.target, &ports.instructions);
        documents.SetTranslatorState(&test::SessionTranslator());
    }

    // A new editor window holding the program, its highlight on line 0.
    frmNotePad* Open(const QStringList& lines)
    {
        frmNotePad* window = Window(documents.NewUntitledDocument());
        window->Text1->setText(lines.join(QStringLiteral("\r\n")));
        window->RunMenuCommand(QStringLiteral("mnuRunReset"));
        return window;
    }
    static QStringList Repeat(int count, const QString& line = QStringLiteral(" INCX"))
    {
        return QStringList(count, line);
    }
    int X() { return core.Processor().Register(RegX); }
    bool Running() const { return runFlag.IsRunning() != 0; }
    static int Highlight(frmNotePad* window) { return window->Text1->HighlightedLine(); }

    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    StandInPorts ports;
    DataMemory memory{floats, symbols, ports.operandSymbols, ports.labels};
    SimulatorCore core{WithPorts(ports.Ports(memory), {.run = &runFlag, .tutorial = &tutorialFlags})};
    SimulatorRunFactory runs{core};
};

TEST_F(EditorRunTest, GoStopsBeforeABookmarkedLineButRunsTheOneItStartsOn)
{
    frmNotePad* window = Open(Repeat(6));
    window->Text1->ToggleBookmark(0);
    window->Text1->ToggleBookmark(3);

    window->RunMenuCommand(QStringLiteral("mnuRunGo"));
    EXPECT_EQ(X(), 3);
    EXPECT_EQ(Highlight(window), 3);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(window->Text1->isEnabled());
    EXPECT_EQ(window->mnuRunBreak->text(), QStringLiteral("&Breakpoint"));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(ports.notices.notInBoard, (QList<bool>{true, false})) << "the main window's banner, for the run";

    window->RunMenuCommand(QStringLiteral("mnuRunGo"));
    EXPECT_EQ(X(), 6) << "Go from the bookmarked line runs it and the rest";
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << "running past the end says so";
}

TEST_F(EditorRunTest, BreakLetsOneMoreLineExecute)
{
    frmNotePad* window = Open(Repeat(100));
    QString captionWhileRunning;
    bool editableWhileRunning = true;
    Doubles().pump.onPump = [&] {
        if (!Running())
            return;
        captionWhileRunning = window->mnuRunBreak->text();
        editableWhileRunning = window->Text1->isEnabled() || window->mnuEdit->isEnabled();
        window->RunMenuCommand(QStringLiteral("mnuRunBreak"));
    };

    window->RunMenuCommand(QStringLiteral("mnuRunGo"));
    EXPECT_EQ(captionWhileRunning, QStringLiteral("&Break (Stop)"));
    EXPECT_FALSE(editableWhileRunning);
    EXPECT_EQ(X(), 1);
    EXPECT_EQ(Highlight(window), 1);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(window->Text1->Bookmark(0)) << "Break while running toggles no breakpoint";
    EXPECT_EQ(window->mnuRunBreak->text(), QStringLiteral("&Breakpoint"));
}

TEST_F(EditorRunTest, ResetSendsItsResetsInOrderAndARunningGoGoesOn)
{
    QStringList resets;
    const QStringList names = {"frmUV", "frmOBQC", "frmDataMem", "frmTimers", "frmIOsim", "frmFPoint", "frmLCD",
                               "frmNVEM", "frmAnalog", "frmTSP"};
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    for (const QString& name : names) {
        windows.push_back(std::make_unique<RecordingWindow>(name, resets));
        Windows().Register(name, windows.back().get());
    }
    TickingClock clock;
    services().clock = &clock;
    frmNotePad* window = Open(Repeat(50));
    resets.clear();

    int xAtReset = -1;
    int pumps = 0;
    Doubles().pump.onPump = [&] {
        if (++pumps != 3)
            return;
        xAtReset = X();
        CallArgs none;
        Windows().CallDocument(window->Slot(), RequestResetSimulation, none);
    };
    window->RunMenuCommand(QStringLiteral("mnuRunGo"));
    services().clock = &Doubles().clock;

    EXPECT_EQ(resets, (QStringList{"frmUV 0", "frmOBQC 0", "frmDataMem 0", "frmTimers 0", "frmIOsim 0", "frmFPoint 0",
                                   "frmLCD 0", "frmNVEM 0"}));
    EXPECT_GT(xAtReset, 0);
    EXPECT_EQ(X(), 50) << "the processor was reset and the run went on from line 0 to the end";
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
    for (const QString& name : names)
        Windows().Unregister(name);
}

// Go disables the editor control, which had the focus: the keys of the Run menu and of the
// Window menu still act, pressed wherever the focus is then.
TEST_F(EditorRunTest, RunAndWindowKeysActWhereTheFocusIsWhileGoRuns)
{
    struct Case {
        const char* what;
        QKeyCombination key;
        int caretLine;     // where the user puts the caret before the key; -1: left alone
        QString request;   // the request a window gets from the key; empty: none
        int highlight;     // the line highlighted when the run has stopped
    };
    const QList<Case> cases = {
        {"F9 breaks", Qt::Key_F9, -1, QString(), 1},
        {"Ctrl+F7 resets, the run goes on", Qt::ControlModifier | Qt::Key_F7, -1, QStringLiteral("frmUV 0"), 1},
        {"Ctrl+F9 sets the next line", Qt::ControlModifier | Qt::Key_F9, 40, QString(), 41},
        {"Ctrl+R toggles the registers", Qt::ControlModifier | Qt::Key_R, -1, QStringLiteral("frmVP 6"), 1},
        {"Ctrl+D toggles the data memory", Qt::ControlModifier | Qt::Key_D, -1, QStringLiteral("frmDataMem 7"), 1},
    };
    QStringList requests;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    for (const QString& name : {QStringLiteral("frmUV"), QStringLiteral("frmVP"), QStringLiteral("frmDataMem")}) {
        windows.push_back(std::make_unique<RecordingWindow>(name, requests));
        Windows().Register(name, windows.back().get());
    }
    for (const Case& c : cases) {
        frmNotePad* window = Open(Repeat(50));
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        window->Text1->setFocus();
        requests.clear();
        Doubles().errorBox.shown.clear();
        QString focusedWhileRunning;
        Doubles().pump.onPump = [&] {
            if (!Running() || !focusedWhileRunning.isEmpty())
                return;
            // A key goes to the focused widget, or to the active window when none has the focus.
            const auto pressed = [](QKeyCombination key) {
                QWidget* target = QApplication::focusWidget();
                QTest::keyClick(target ? target : QApplication::activeWindow(), key.key(), key.keyboardModifiers());
            };
            QWidget* focused = QApplication::focusWidget();
            focusedWhileRunning = focused ? focused->objectName() : QStringLiteral("(none)");
            if (c.caretLine >= 0)
                window->Text1->setCursorPosition(c.caretLine, 0);
            pressed(c.key);
            if (c.key != QKeyCombination(Qt::Key_F9))
                pressed(Qt::Key_F9);
        };
        window->RunMenuCommand(QStringLiteral("mnuRunGo"));
        Doubles().pump.onPump = nullptr;

        EXPECT_FALSE(Running()) << c.what;
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << c.what << ": the run did not stop before the end";
        EXPECT_EQ(Highlight(window), c.highlight) << c.what << ", focus on " << focusedWhileRunning.toStdString();
        if (!c.request.isEmpty()) {
            EXPECT_TRUE(requests.contains(c.request)) << c.what << ": " << requests.join(u',').toStdString();
        }
    }
    for (const QString& name : {QStringLiteral("frmUV"), QStringLiteral("frmVP"), QStringLiteral("frmDataMem")})
        Windows().Unregister(name);
}

// A wait entered with Step (F8) sets the run flag for as long as it waits, so that Break ends it:
// F9 pressed in the editor ends it as the menu item does, for the plain and the timed wait.
TEST_F(EditorRunTest, F9InTheEditorEndsAWaitEnteredWithStep)
{
    for (const char* line : {" WAITON 2", " WAITONT 2,300"}) {
        SCOPED_TRACE(line);
        frmNotePad* window = Open({QString::fromLatin1(line), QStringLiteral(" INCX")});
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        window->Text1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), window->Text1);
        int rounds = 0;
        bool runningInWait = false;
        QString focusedInWait;
        ports.io.waiting = [&] {
            runningInWait = Running();
            // The user presses F9 wherever the focus is now, and again if the first did nothing.
            while (Running() && rounds < 3) {
                ++rounds;
                QWidget* focused = QApplication::focusWidget();
                focusedInWait = focused ? QString::fromLatin1(focused->metaObject()->className()) : "(none)";
                QTest::keyClick(focused ? focused : QApplication::activeWindow(), Qt::Key_F9);
                QCoreApplication::processEvents();
            }
            const bool ended = !Running();
            runFlag.SetIsRunning(0); // the test's own way out, should the keys have failed
            return ended ? int(WaitEnded) : int(WaitMatched);
        };
        QTest::keyClick(window->Text1, Qt::Key_F8);
        ports.io.waiting = nullptr;

        EXPECT_TRUE(runningInWait) << "the wait runs with the run flag set";
        EXPECT_EQ(rounds, 1) << "F9 pressed with the focus on " << focusedInWait.toStdString();
        EXPECT_FALSE(Running());
        EXPECT_TRUE(window->Text1->isEnabled());
        EXPECT_NE(documents.MainCaption(), QStringLiteral("RUN"));
        EXPECT_FALSE(window->Text1->Bookmark(0)) << "Break in a wait toggles no breakpoint";
    }
}

// A step marks its line at once and selects nothing (selected text would be claimed as the X
// primary selection, a round trip to the server every step); during Go the mark and the view
// follow the program once a frame.
TEST_F(EditorRunTest, StepsSelectNothingAndGoMovesTheMarkOncePerFrame)
{
    frmNotePad* window = Open(Repeat(200));
    window->RunMenuCommand(QStringLiteral("mnuRunStep"));
    EXPECT_EQ(window->Text1->MarkedLine(), 1);
    EXPECT_FALSE(window->Text1->hasSelectedText());

    TickingClock clock;
    services().clock = &clock;
    QList<int> marked;
    QList<int> highlighted;
    // The yields hand no events on, so no frame can pass inside them however slow the machine:
    // whatever moves the mark during the run is the step itself.
    Doubles().pump.processQtEvents = false;
    Doubles().pump.onPump = [&] {
        marked.append(window->Text1->MarkedLine());
        highlighted.append(Highlight(window));
        if (highlighted.size() == 3)
            window->RunMenuCommand(QStringLiteral("mnuRunBreak"));
    };
    window->RunMenuCommand(QStringLiteral("mnuRunGo"));
    Doubles().pump.onPump = nullptr;
    Doubles().pump.processQtEvents = true;
    services().clock = &Doubles().clock;

    EXPECT_EQ(marked, QList<int>(3, 1));
    ASSERT_EQ(highlighted.size(), 3);
    EXPECT_LT(highlighted.at(0), highlighted.at(1));
    EXPECT_LT(highlighted.at(1), highlighted.at(2));
    EXPECT_FALSE(window->Text1->hasSelectedText());
    const int last = Highlight(window);
    EXPECT_EQ(last, highlighted.at(2) + 1);
    EXPECT_TRUE(WaitUntil([&] { return window->Text1->MarkedLine() == last; }))
        << "the mark is on line " << window->Text1->MarkedLine() << ", not on the last one run, " << last;
    EXPECT_EQ(Highlight(window), last);
}

// During Go the caret follows the program once a frame, as the mark does; when the run stops
// (a breakpoint, Break, an error, the end) the caret and the mark are on the line where it
// stopped as soon as Go returns, without waiting for a frame.
TEST_F(EditorRunTest, GoLeavesTheCaretAndTheMarkWhereItStopped)
{
    struct Case {
        const char* why;
        QStringList program;
        int bookmark;  // -1: none
        int breakAt;   // the pump at which Break is pressed; 0: never
        int stoppedAt; // the highlighted line when Go has returned; -1: only the same for all
        int errors;
    };
    QStringList failing = Repeat(30);
    failing[17] = QStringLiteral(" FROBNICATE");
    const QList<Case> cases = {
        {"a breakpoint", Repeat(60), 41, 0, 41, 0},
        {"Break", Repeat(400), -1, 3, -1, 0},
        {"an error", failing, -1, 0, 17, 1},
        {"the end", Repeat(25), -1, 0, -1, 1},
    };
    TickingClock clock;
    services().clock = &clock;
    for (const Case& c : cases) {
        frmNotePad* window = Open(c.program);
        if (c.bookmark >= 0)
            window->Text1->ToggleBookmark(c.bookmark);
        Doubles().errorBox.shown.clear();
        const auto caret = [window] {
            int line = -1;
            int column = -1;
            window->Text1->getCursorPosition(&line, &column);
            return line;
        };
        QList<int> carets;
        QList<int> highlights;
        int pumps = 0;
        // No frame can pass inside the yields: whatever moves the caret is the step itself.
        Doubles().pump.processQtEvents = false;
        Doubles().pump.onPump = [&] {
            if (!Running())
                return;
            carets.append(caret());
            highlights.append(Highlight(window));
            if (++pumps == c.breakAt)
                window->RunMenuCommand(QStringLiteral("mnuRunBreak"));
        };
        window->RunMenuCommand(QStringLiteral("mnuRunGo"));
        Doubles().pump.onPump = nullptr;
        Doubles().pump.processQtEvents = true;

        EXPECT_FALSE(Running()) << c.why;
        EXPECT_EQ(Doubles().errorBox.shown.size(), c.errors) << c.why;
        const int stopped = Highlight(window);
        if (c.stoppedAt >= 0) {
            EXPECT_EQ(stopped, c.stoppedAt) << c.why;
        }
        EXPECT_EQ(window->Text1->MarkedLine(), stopped) << c.why;
        EXPECT_EQ(caret(), stopped) << c.why;
        EXPECT_EQ(window->Text1->GetLineNo(), stopped) << c.why;
        EXPECT_FALSE(window->Text1->hasSelectedText()) << c.why;
        ASSERT_FALSE(highlights.isEmpty()) << c.why;
        EXPECT_GT(highlights.last(), 0) << c.why;
        EXPECT_EQ(carets, QList<int>(carets.size(), 0)) << c.why << ": the caret moved with the lines, not once a frame";
    }
    services().clock = &Doubles().clock;
}

// A step reads its line afresh once the text has changed: an edited line, and the lines below
// one inserted above the highlight (which moves down with its line).
TEST_F(EditorRunTest, StepsReadEditedAndMovedLinesAgain)
{
    frmNotePad* window = Open({QStringLiteral(" LOADX 1"), QStringLiteral(" INCX"), QStringLiteral(" DECX"),
                               QStringLiteral(" LOADX 9")});
    const auto step = [window] { window->RunMenuCommand(QStringLiteral("mnuRunStep")); };
    step();
    step();
    ASSERT_EQ(X(), 2);
    ASSERT_EQ(Highlight(window), 2);

    window->Text1->insertAt(QStringLiteral(" LOADX 50\r\n"), 0, 0);
    ASSERT_EQ(Highlight(window), 3) << "the highlight moves down with its line";
    step();
    EXPECT_EQ(X(), 1) << "DECX, now line 3";
    EXPECT_EQ(Highlight(window), 4);

    window->Text1->setSelection(4, 0, 4, 8);
    window->Text1->replaceSelectedText(QStringLiteral(" LOADX 7"));
    window->Text1->SetHighlightedLine(4);
    step();
    EXPECT_EQ(X(), 7) << "the edited line";
}

TEST_F(EditorRunTest, BreakpointKeyMarksNoChange)
{
    frmNotePad* window = Open(Repeat(4));
    window->Text1->SetModified(false);
    window->Document().Fields().ChangedSinceSave = QStringLiteral("F");
    window->RunMenuCommand(QStringLiteral("mnuRunGo")); // the context is rebuilt and up to date
    const QString caption = window->windowTitle();
    window->Text1->ExecuteCmd(EditorControl::CmdGotoLine, 2);

    QTest::keyClick(window->Text1, Qt::Key_F9);
    window->RunMenuCommand(QStringLiteral("mnuRunBreak"));
    window->RunMenuCommand(QStringLiteral("mnuRunBreak"));
    EXPECT_TRUE(window->Text1->Bookmark(2));
    EXPECT_FALSE(window->Text1->Modified());
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_FALSE(window->Document().ContextStale());
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, QStringLiteral("F"));
}

TEST_F(EditorRunTest, StepsThroughARegisterProgram)
{
    frmNotePad* window = Open({QStringLiteral("Start LOADX 5"), QStringLiteral("; add two"), QString(),
                               QStringLiteral(" PUSH"), QStringLiteral(" LOADX 7"), QStringLiteral(" ADD"),
                               QStringLiteral(" STORE 10"), QStringLiteral(" GOTO Start")});
    struct Expected {
        int x;
        int highlight;
    };
    // STORE pops X; the label-only, comment and empty lines are passed over.
    const QList<Expected> steps = {{5, 3}, {5, 4}, {7, 5}, {12, 6}, {5, 7}, {5, 0}, {5, 3}};
    for (int i = 0; i < steps.size(); ++i) {
        window->RunMenuCommand(QStringLiteral("mnuRunStep"));
        EXPECT_EQ(X(), steps[i].x) << "step " << i + 1;
        EXPECT_EQ(Highlight(window), steps[i].highlight) << "step " << i + 1;
        EXPECT_TRUE(window->Text1->isEnabled()) << "a step locks editing only while it runs";
    }
    EXPECT_EQ(memory.Cell(10), 12);
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());

    // The editor's request 11 steps as well.
    CallArgs none;
    Windows().CallDocument(window->Slot(), RequestStepLine, none);
    EXPECT_EQ(Highlight(window), 4);
}

TEST_F(EditorRunTest, PermanentMemoryItemsTickOneAndSetTheMode)
{
    frmNotePad* window = Open(Repeat(1));
    window->RunMenuCommand(QStringLiteral("mnuPermBad"));
    EXPECT_EQ(core.Processor().PermRecallMode, 2);
    EXPECT_FALSE(window->mnuPermOK->isChecked());
    EXPECT_FALSE(window->mnuPermOld->isChecked());
    EXPECT_TRUE(window->mnuPermBad->isChecked());
    window->mnuPermBad->trigger(); // a click on the ticked item keeps it ticked
    EXPECT_TRUE(window->mnuPermBad->isChecked());
}

TEST_F(EditorRunTest, StepRefusesTaskInstructionsBeforeDialect16AndHashLines)
{
    struct Case {
        int dialect;
        QString line;
        QString message;
    };
    const QList<Case> cases = {
        {15, QStringLiteral(" RUNTASKS"), QStringLiteral("may not be used in dialects earlier than 16")},
        {AnythingGoes, QStringLiteral("#"), QStringLiteral("Hash functions cannot be simulated. Sorry.")},
    };
    for (const Case& c : cases) {
        frmNotePad* window = Open({c.line, QStringLiteral(" INCX")});
        SelectDialectWithWindows(c.dialect);
        Doubles().errorBox.shown.clear();
        window->RunMenuCommand(QStringLiteral("mnuRunStep"));
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << c.line.toStdString();
        EXPECT_TRUE(Doubles().errorBox.shown.first().text.contains(c.message)) << c.line.toStdString();
        EXPECT_EQ(Highlight(window), 0) << "the refused line stays highlighted";
    }
    SelectDialectWithWindows(16);
    frmNotePad* window = Open({QStringLiteral(" RUNTASKS"), QStringLiteral(" INCX")});
    Doubles().errorBox.shown.clear();
    window->RunMenuCommand(QStringLiteral("mnuRunStep"));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << "dialect 16 runs the task instructions";
}

} // namespace
} // namespace morva::test

namespace morva::test {
namespace {

TEST_F(EditorRunTest, ShiftCaretMoveMovesTheHighlightAndKeysBeepWhileRunning)
{
    frmNotePad* window = Open(Repeat(4));
    window->Text1->setFocus();
    QTest::keyClick(window->Text1, Qt::Key_Down);
    EXPECT_EQ(Highlight(window), 0) << "a caret move without Shift leaves the highlight";
    QTest::keyClick(window->Text1, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Highlight(window), 2);
    EXPECT_EQ(Doubles().sounds.beeps, 0);

    runFlag.SetIsRunning(-1);
    QTest::keyClick(window->Text1, Qt::Key_Right);
    runFlag.SetIsRunning(0);
    EXPECT_EQ(Doubles().sounds.beeps, 1);
}

} // namespace
} // namespace morva::test
