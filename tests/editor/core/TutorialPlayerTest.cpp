// The mini-tutorial player against a recording host and recording windows: narrative, the
// command table, waiting for Next, conditions on register X, the windows a tutorial opens and
// closes, the glide, and the tutorial index.
#include "editor/core/DocumentRequests.h"
#include "editor/core/MiniTutorialIndex.h"
#include "editor/core/TutorialPlayer.h"
#include "editor/core/TutorialScript.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/RunFlag.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "support/Doubles.h"
#include "support/FifoGuard.h"
#include "support/StandInWindow.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QUuid>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <memory>

namespace morva::test {

namespace {

// A window with a place that records its requests; `answer` gives the result of a request.
class RecordingWindow : public StandInWindow {
public:
    explicit RecordingWindow(const QString& name) : StandInWindow(name, false) {}
    int CallForm(int code, CallArgs& args) override
    {
        // The request is recorded before the answer runs, so an answer that looks at the recorded
        // calls already finds this one. With no answer set the result is 0, which is why register
        // X reads as 0 unless a test sets `registers.answer`.
        Record(code, args);
        return answer ? answer(code, args) : 0;
    }
    std::function<int(int, CallArgs&)> answer;
};

// An editor window: the requests it received, by their codes, with their arguments.
class RecordingDocument {
public:
    // Codes and arguments grow together, so index k of `firstArgs` belongs to index k of `codes`.
    // A request without an argument adds an empty string to keep the two in step: after a LOAD and
    // "HILITE 5" the codes are {14, 10} and `firstArgs.at(1)` is "4".
    void Receive(int code, const QString& argument = QString())
    {
        codes.append(code);
        firstArgs.append(argument);
        // The answer runs inside the player's own call, so a test can act in the middle of a
        // request, such as clicking Next while request 15 is still under way.
        if (answer)
            answer(code);
    }
    QList<int> codes;
    QStringList firstArgs;
    std::function<void(int)> answer;
};

// Stands in for the tutorial window and for the list of editor windows. Simple calls leave a value
// or a counter behind, and requests to an editor window go through `send` to the recording
// document of that slot.
class RecordingTutorialHost : public TutorialHost {
public:
    RecordingTutorialHost() : place(QStringLiteral("tutor"), false)
    {
        // The expectations are worked out from this size: a fifth of 6495 is the 1299-twip slot of
        // the Next button, and the glide to the right edge ends at the screen width less 6495.
        place.SetWidth(6495);
        place.SetHeight(3765);
    }
    void ShowWindow() override { events << QStringLiteral("show"); }
    void HideWindow() override { events << QStringLiteral("hide"); }
    void BringToFront() override { ++fronts; }
    void CentreWindow() override { events << QStringLiteral("centre"); }
    PlaceableWindow& Placement() override { return place; }
    void ShowNarrative(const QString& text) override { shownNarrative = text; }
    // Each call appends a position, so the length of `nextLefts` is the number of times the button
    // was asked for, while `nextVisible` holds just the latest state.
    void ShowNextButton(double leftTwips) override
    {
        nextLefts << leftTwips;
        nextVisible = true;
    }
    void HideNextButton() override { nextVisible = false; }
    void ShowStepMessage(bool visible) override { stepMessage = visible; }
    // Each wait runs the next scripted user action; with none left the user closes the window.
    void WaitForEvents() override
    {
        // Counted before the queue is looked at, so the wait that ends in closing the window is
        // included in the number.
        ++waits;
        if (actions.empty()) {
            // Without this a HOLD or STALL with no scripted click left would wait for ever. It
            // needs `player`, which the fixture's SetUp fills in before a script starts.
            player->RequestClose();
            return;
        }
        // The action is copied and taken off the queue before it runs, so a wait started from
        // inside it would get the next action and not the same one again.
        auto action = actions.front();
        actions.pop_front();
        action();
    }
    void Wake() override { ++wakes; }
    void SetGlideTimer(bool running) override { glideTimer = running; }
    QList<int> OpenDocuments() override { return docs; }
    int CurrentDocument() const override { return current; }
    // Slots in `noClose` are the ones opened by request 9. The tutorial closes them at its end
    // unless request 17 has taken them out of the set.
    bool DocumentNoClose(int slot) override { return noClose.contains(slot); }
    // Forgets the slot in all three containers, so later requests to it go nowhere. The recording
    // document itself belongs to the fixture and stays readable after the close. `current` is left
    // as it was and may still name the closed slot.
    void CloseDocument(int slot) override
    {
        closed << slot;
        noClose.remove(slot);
        docs.removeAll(slot);
        documents.remove(slot);
    }
    // Keeps the last value per slot, so a test sees the final state of the menu and not how often
    // it was switched.
    void SetMiniTutorialsEnabled(int slot, bool enabled) override { tutorialMenus[slot] = enabled; }
    void HideBackdrop() override { events << QStringLiteral("backdrop hidden"); }
    void SetEditorMenusEnabled(int slot, bool enabled) override
    {
        send(slot, enabled ? RequestEnableEditorMenus : RequestDisableEditorMenus);
    }
    void EndTutorialDocument(int slot) override { send(slot, RequestEndTutorialDocument); }
    // The line travels as decimal text, the form in which `firstArgs` stores it. The number
    // arriving here counts from 0: "HILITE 5" is recorded as "4".
    void HighlightLine(int slot, qint64 line) override { send(slot, RequestGotoLabel, QString::number(line)); }
    void StepLine(int slot) override { send(slot, RequestStepLine); }
    void RunProgram(int slot) override { send(slot, RequestRunProgram); }
    void ResetSimulation(int slot) override { send(slot, RequestResetSimulation); }

    StandInWindow place;
    TutorialPlayer* player = nullptr;
    QStringList events;
    QString shownNarrative;
    QList<double> nextLefts;
    bool nextVisible = false;
    bool stepMessage = false;
    bool glideTimer = false;
    int waits = 0;
    int wakes = 0;
    int fronts = 0;
    std::deque<std::function<void()>> actions;
    QList<int> docs;
    int current = 0;
    QSet<int> noClose;
    QList<int> closed;
    QMap<int, bool> tutorialMenus;
    // The open editor windows by slot.
    QMap<int, RecordingDocument*> documents;

private:
    // A slot with no open window yields a null pointer from `value`, and the request is dropped
    // without a trace.
    void send(int slot, int code, const QString& argument = QString())
    {
        if (RecordingDocument* document = documents.value(slot))
            document->Receive(code, argument);
    }
};

// The main window, the I/O window and register X, recorded as the requests of stand-in windows
// (the main window's and the I/O window's codes, request 10 of the register window).
class RecordingTutorialWindows : public TutorialWindows {
public:
    void NewDocument() override { main(MdiNewDocument); }
    void OpenTutorialFile(const QString& path) override { main(MdiOpenTutorialFile, path); }
    void OpenFileReadWrite(const QString& path) override { main(MdiOpenFileReadWrite, path); }
    PlaceableWindow* MainPlacement() override { return &mainWindow; }
    PlaceableWindow* IOPlacement() override { return &ioWindow; }
    void RememberIOVisibility() override
    {
        CallArgs args(1);
        ioWindow.CallForm(IoRememberVisibility, args);
    }
    void FullScreenIOPanel() override
    {
        CallArgs args(1);
        ioWindow.CallForm(IoFullScreenPanel, args);
    }
    // The three counts travel as character codes in arguments 1 to 3, argument 4 is always the
    // character 0, and the board name goes last. "IOCONF Demo 8 6" thus arrives as 8, 6, 0,
    // character 0 and "Demo".
    void SetBoardIO(int inputs, int outputs, int keys, const QString& boardName) override
    {
        CallArgs args(6);
        args.setCharCode(1, inputs);
        args.setCharCode(2, outputs);
        args.setCharCode(3, keys);
        args.setCharCode(4, 0);
        args[5] = boardName;
        ioWindow.CallForm(IoSetBoardIO, args);
    }
    // The value comes from the answer to the request, so a test sets X through `registers.answer`,
    // and each reading of X leaves one entry in `registers.Codes()`.
    int RegisterX() override
    {
        CallArgs args(1);
        return registers.CallForm(VpGetX, args);
    }

    RecordingWindow mainWindow{QStringLiteral("frmMDI")};
    RecordingWindow ioWindow{QStringLiteral("frmIOsim")};
    RecordingWindow registers{QStringLiteral("frmVP")};

private:
    // The path goes in at index 1, which is where the tests look for it with `args.at(1)`. The
    // result of the request is discarded, so the player learns of a new window only through the
    // host's document list and current slot.
    void main(int code, const QString& path = QString())
    {
        CallArgs args(2);
        args[1] = path;
        mainWindow.CallForm(code, args);
    }
};

// Joins the player to its doubles and plays scripts from a folder of its own. The main window's
// answer is what ties the two sides together: a request to the recorded main window makes a
// document appear in the recorded host.
class TutorialPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh identifier per test keeps the folders of separate tests apart, so no test finds
        // another one's script or sound files.
        folder = TestHome() + QStringLiteral("/tutes-") + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(folder);
        // The host has to know the player before the first script, because a wait with no action
        // left closes the window through this pointer.
        host.player = &player;
        player.SetProgramRun(&programRun);
        mainWindow.SetVisible(true);
        // The main window's requests 8, 9 and 10 open an editor window that becomes current.
        mainWindow.answer = [this](int code, CallArgs&) {
            if (code < 8 || code > 10)
                return 0;
            // Open and closed windows together give the number of windows so far, so a slot is not
            // used twice. With window 1 open and window 2 closed the next one gets 1 + 1 + 1 = 3.
            const int slot = int(host.docs.size() + host.closed.size()) + 1;
            auto document = std::make_unique<RecordingDocument>();
            // Request 17 hands a tutorial's document over to the user.
            document->answer = [this, slot](int request) {
                if (request == 17)
                    host.noClose.remove(slot);
            };
            // The same pointer goes into two maps. The host's entry disappears when the window
            // closes; the fixture's entry stays, so a test can check what a closed window had
            // received.
            documents[slot] = document.get();
            host.documents[slot] = document.get();
            owned.push_back(std::move(document));
            host.docs << slot;
            // Only request 9, the LOAD command, marks its window for closing at the end. Windows
            // from requests 8 and 10 are ordinary ones that the tutorial leaves open.
            if (code == 9)
                host.noClose << slot;
            // The flag has to be sampled here, while the open is in progress, because it is down
            // again once the script is over. Every open overwrites the sample, so it tells about
            // the last one.
            holdDuringOpen = flags.holdIOPanelRebuild;
            host.current = slot;
            return code == 8 ? 0 : -1;
        };
        // Replaces the random choice of the Next button's slot. Scripted answers are used up
        // first; after that comes the slot following the last one, modulo 5, so 4 is followed by
        // 0. This never repeats the last slot, which the player would refuse and draw again.
        player.RandomSlot = [this] {
            const int slot = slotAnswers.empty() ? (player.LastNextSlot() + 1) % 5 : slotAnswers.front();
            if (!slotAnswers.empty())
                slotAnswers.pop_front();
            return slot;
        };
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    // The name is always the same, so a second script in one test overwrites the first. File names
    // in a script are looked up beside it, which makes "demo.mvt" come out as `folder +
    // "/demo.mvt"`.
    QString Script(const QStringList& lines)
    {
        const QString path = folder + QStringLiteral("/lesson.txt");
        EXPECT_TRUE(WriteTextLines(path, lines));
        return path;
    }
    // Returns when the tutorial is over, since the waits run inside the call. User actions and
    // answers must therefore be set up before it.
    void Play(const QStringList& lines) { player.StartScript(Script(lines)); }
    // An editor window that was open before the tutorial.
    RecordingDocument& OpenBefore(int slot)
    {
        auto document = std::make_unique<RecordingDocument>();
        documents[slot] = document.get();
        host.documents[slot] = document.get();
        owned.push_back(std::move(document));
        // The window is entered directly and not through the main window, so it adds nothing to
        // `MainCodes()`, and it is not in `noClose`, so the tutorial must leave it open.
        host.docs << slot;
        host.current = slot;
        return *documents[slot];
    }
    void ClickNext() { player.ClickNext(); }
    QList<int> MainCodes() const { return mainWindow.Codes(); }

    QString folder;
    RecordingTutorialHost host;
    RecordingTutorialWindows windows;
    TutorialFlags flags;
    RunFlag runFlag;
    ProgramRun programRun{State().shell};
    // The player is built from references to the four objects before it, and members are
    // constructed in the order of declaration. Keep it below them.
    TutorialPlayer player{host, windows, flags, runFlag};
    RecordingWindow& mainWindow = windows.mainWindow;
    RecordingWindow& ioWindow = windows.ioWindow;
    RecordingWindow& registers = windows.registers;
    QMap<int, RecordingDocument*> documents;
    // The maps hold plain pointers, so the documents live on the heap behind unique pointers:
    // growing the vector moves the pointers and not the documents.
    std::vector<std::unique_ptr<RecordingDocument>> owned;
    std::deque<int> slotAnswers;
    bool holdDuringOpen = false;
};

} // namespace

// Covers the text helpers on their own: splitting a line into command word and argument, splitting
// an argument into a fixed number of tokens, and turning narrative text into what the window
// shows.
TEST(TutorialScriptLines, CommandWordsArgumentsAndTokens)
{
    struct Row {
        const char* raw;
        bool command;
        QString word;
        QString argument;
    };
    const Row rows[] = {
        {"HOLD", true, "HOLD", ""},
        {"\tload   demo file.mvt  ", true, "load", "demo file.mvt"},
        {"? text /* a comment", true, "?", "text"},
        {"/* only a comment", false, "", ""},
        {"   ", false, "", ""},
        {"?x", true, "?x", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raw);
        ScriptLine line;
        const bool command = ParseScriptLine(QString::fromLatin1(row.raw), &line);
        EXPECT_EQ(command, row.command);
        // Word and argument are compared only when both sides agree that there is a command, so a
        // wrong verdict is reported once and not followed by meaningless text differences.
        if (command && row.command) {
            EXPECT_EQ(line.Command, row.word);
            EXPECT_EQ(line.Argument, row.argument);
        }
    }
    // The result always has the requested number of tokens: missing ones are empty, and runs of
    // blanks count as one separator.
    EXPECT_EQ(ArgumentTokens("Demo  8 6", 4), QStringList({"Demo", "8", "6", ""}));
    EXPECT_EQ(ArgumentTokens("0.5", 2), QStringList({"0.5", ""}));
    // The last token takes all that is left, blanks included, so five words split into three give
    // "c d e" at the end.
    EXPECT_EQ(ArgumentTokens("a b c d e", 3), QStringList({"a", "b", "c d e"}));
    // A leading "^" is removed and protects the blanks after it, and a trailing ";" is removed and
    // suppresses the line break. Empty text still yields a line break, which is how a bare "?"
    // makes a blank line.
    EXPECT_EQ(NarrativeText("^   word"), "   word\r\n");
    EXPECT_EQ(NarrativeText("joined;"), "joined");
    EXPECT_EQ(NarrativeText(""), "\r\n");
}

TEST_F(TutorialPlayerTest, NarrativeAndUnknownCommands)
{
    Play({"? Hello", "? ^   Indented", "? First;", "? Second", "/* a comment line", "?", "?x is no command",
          "frob", "? after the box /* cut here", "cls", "? Last"});

    EXPECT_EQ(player.Narrative(), "Last\r\n");
    ASSERT_EQ(Doubles().messages.boxes.size(), 2);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, "Unknown script command ?x in line number 7");
    EXPECT_EQ(Doubles().messages.boxes.at(0).style, 16);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Oops");
    EXPECT_EQ(Doubles().messages.boxes.at(1).text, "Unknown script command frob in line number 8");

    // Without the CLS the narrative would have read so.
    Doubles().messages.boxes.clear();
    player.StartScript(Script({"? Hello", "? ^   Indented", "? First;", "? Second", "?", "? tail /* cut"}));
    // The text begins with "Last" from the first script, because starting a script does not clear
    // the narrative. "First;" has no line break of its own and runs into "Second".
    EXPECT_EQ(player.Narrative(), "Last\r\nHello\r\n   Indented\r\nFirstSecond\r\n\r\ntail\r\n");
    EXPECT_EQ(host.shownNarrative, player.Narrative());
    EXPECT_EQ(host.events, QStringList({"show", "hide", "show", "hide"}));
    EXPECT_FALSE(flags.running);
}

TEST_F(TutorialPlayerTest, EveryLineGoesToTheStartupLog)
{
    // A log entry is a blank, the line number and the raw text with nothing between them. Lines
    // without a command are logged too, so the empty second line leaves just " 2".
    Play({"? one", "", "/* two"});
    const QStringList log = ReadTextLines(StartupLogFolder() + QStringLiteral("Log.Log"));
    EXPECT_TRUE(log.contains(" 1? one"));
    EXPECT_TRUE(log.contains(" 2"));
    EXPECT_TRUE(log.contains(" 3/* two"));
}

TEST_F(TutorialPlayerTest, HoldWaitsForNextInAnotherSlot)
{
    // Four answers serve two buttons. No button appears in slot 0, so the first one takes 2; the
    // second draw of 2 would repeat that slot and is passed over for 3.
    slotAnswers = {0, 2, 2, 3};
    host.actions = {[this] { ClickNext(); }, [this] { ClickNext(); }};
    Play({"hold", "? one", "Hold", "? two"});

    EXPECT_EQ(player.Narrative(), "one\r\ntwo\r\n");
    const double slotWidth = 1299; // a fifth of 6495 twips
    // The button sits a quarter of a slot in from the slot's left edge: 2 × 1299 + 324.75 =
    // 2922.75 twips, then 3 × 1299 + 324.75 = 4221.75.
    EXPECT_EQ(host.nextLefts, QList<double>({2 * slotWidth + slotWidth / 4, 3 * slotWidth + slotWidth / 4}));
    EXPECT_FALSE(host.nextVisible);
    // Two waits for two clicks also shows that the script ended by itself, since a close by the
    // host would have needed a third.
    EXPECT_EQ(host.waits, 2);
}

TEST_F(TutorialPlayerTest, ConditionsOnRegisterX)
{
    struct Row {
        int x;
        QString narrative;
    };
    // Conditions do not nest: the first ENDIF ends a skipped block.
    const QStringList script = {"IFXTRUE", "? t", "ENDIF", "IFXFALSE", "? f", "ENDIF",
                                "IFXTRUE", "IFXFALSE", "? inner", "ENDIF", "? after", "ENDIF", "? end"};
    // With X = 0 the third block is skipped up to the first ENDIF, which passes over the inner
    // IFXFALSE, so X is read three times. With X = 7 that inner line is reached and fails, which
    // makes four readings. The last ENDIF then closes nothing and is harmless.
    const Row rows[] = {{0, "f\r\nafter\r\nend\r\n"}, {7, "t\r\nafter\r\nend\r\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        registers.answer = [&row](int code, CallArgs&) { return code == 10 ? row.x : 0; };
        // CLS goes in front because the narrative of the previous row would otherwise still be
        // there.
        player.StartScript(Script(QStringList({"CLS"}) + script));
        EXPECT_EQ(player.Narrative(), row.narrative);
    }
    // X = 0: the IFXFALSE inside the skipped block is not even looked at.
    EXPECT_EQ(registers.Codes(), QList<int>(7, 10));
}

TEST_F(TutorialPlayerTest, LoadedFilesCloseAtTheEnd)
{
    RecordingDocument& before = OpenBefore(1);
    // The windows get slots in the order of opening: 1 was there before, 2 is demo.mvt, 3 is
    // rw.mvt and 4 is kept.mvt. HILITE, STEP and RESETCPU act on slot 2, the current window at
    // that point.
    Play({"LOAD demo.mvt", "HILITE 5", "STEP", "RESETCPU", "LOADRW rw.mvt", "LOAD kept.mvt", "ORPHAN", "? done"});

    ASSERT_EQ(MainCodes(), QList<int>({9, 10, 9}));
    EXPECT_EQ(mainWindow.Calls().at(0).args.at(1), folder + "/demo.mvt");
    EXPECT_EQ(mainWindow.Calls().at(1).args.at(1), folder + "/rw.mvt");
    EXPECT_TRUE(holdDuringOpen); // the last open was a LOAD
    EXPECT_FALSE(flags.holdIOPanelRebuild);

    // 14 takes the editor menus away on loading, and 10, 11 and 12 are the highlight, the step and
    // the reset. There is no 13 to give the menus back, because this window is closed instead.
    EXPECT_EQ(documents[2]->codes, QList<int>({14, 10, 11, 12}));
    EXPECT_EQ(documents[2]->firstArgs.at(1), "4");
    EXPECT_EQ(documents[4]->codes, QList<int>({14, 17, 13}));
    // The LOAD file was closed; the others got their menus back; the main window shows.
    EXPECT_EQ(host.closed, QList<int>({2}));
    EXPECT_EQ(before.codes, QList<int>({13}));
    // A LOADRW window receives no 14 when it opens, so the 13 at the end is the only request it
    // gets.
    EXPECT_EQ(documents[3]->codes, QList<int>({13}));
    EXPECT_EQ(host.tutorialMenus.value(1), false); // disabled at the start; 13 gives it back
    EXPECT_TRUE(mainWindow.Visible());
}

TEST_F(TutorialPlayerTest, OrphanedDocumentIsKept)
{
    Play({"LOAD demo.mvt", "ORPHAN"});
    // The editor window's request 17 hands the document to the user (its lblNoClose "F").
    ASSERT_EQ(documents[1]->codes, QList<int>({14, 17, 13}));
    EXPECT_TRUE(host.closed.isEmpty());
    // The orphaned window is still open at the end, so the tutorial has no reason to ask for a new
    // document with request 8.
    EXPECT_EQ(MainCodes(), QList<int>({9}));
}

TEST_F(TutorialPlayerTest, ClosingTheWindowWhileWaitingEndsTheTutorial)
{
    RecordingDocument& before = OpenBefore(1);
    runFlag.SetIsRunning(-1);
    // No user action is queued, so the HOLD makes the host close the window. CLOSEFILE has closed
    // slot 2 by then, and other.mvt in slot 3 is closed by the ending of the tutorial.
    Play({"LOAD demo.mvt", "CLOSEFILE", "LOAD other.mvt", "HOLD", "? never"});

    EXPECT_EQ(host.closed, QList<int>({2, 3}));
    EXPECT_TRUE(player.Narrative().isEmpty());
    EXPECT_EQ(before.codes, QList<int>({13}));
    EXPECT_TRUE(host.events.contains("backdrop hidden"));
    EXPECT_EQ(host.events.last(), "hide");
    // The run flag was set to -1 before the script, so the 0 shows that closing the tutorial
    // window also ends a running program.
    EXPECT_EQ(runFlag.IsRunning(), 0);
    EXPECT_FALSE(flags.running);

    // The abort was used up: the next script runs to its end.
    host.events.clear();
    Play({"? again"});
    EXPECT_EQ(player.Narrative(), "again\r\n");
}

TEST_F(TutorialPlayerTest, TheProgramEndingStopsTheScriptWithoutTouchingWindows)
{
    // A quit differs from a close in what follows it: the script stops, but no document is closed,
    // and no new one is requested although the tutorial would normally tidy up here.
    host.actions = {[this] { player.RequestQuit(); }};
    Play({"LOAD demo.mvt", "HOLD", "? never"});
    EXPECT_TRUE(host.closed.isEmpty());
    EXPECT_EQ(MainCodes(), QList<int>({9}));
    EXPECT_TRUE(player.Narrative().isEmpty());
    EXPECT_FALSE(flags.running);

    // The next script runs normally.
    Play({"? again"});
    EXPECT_EQ(player.Narrative(), "again\r\n");
}

TEST_F(TutorialPlayerTest, NoWindowLeftOpensANewDocument)
{
    Play({"LOAD demo.mvt"});
    // demo.mvt was the only window, so closing it leaves none and request 8 follows. The new
    // window gets slot 0 + 1 + 1 = 2, and its mini-tutorial menu is enabled.
    EXPECT_EQ(host.closed, QList<int>({1}));
    EXPECT_EQ(MainCodes(), QList<int>({9, 8}));
    EXPECT_EQ(host.tutorialMenus.value(2), true);
}

TEST_F(TutorialPlayerTest, RunThenStallNeedsASecondClick)
{
    OpenBefore(1);
    // The user's Next click ends the run (it clears IsRunning).
    documents[1]->answer = [this](int code) {
        if (code == 15) {
            EXPECT_TRUE(player.ExerciseHint());
            // This click arrives while RUN is still being carried out and is used up by it. The
            // STALL after it therefore needs the click queued in `host.actions`.
            ClickNext();
        }
        return 0;
    };
    host.actions = {[this] { ClickNext(); }};
    Play({"RUN", "STALL", "? after"});
    EXPECT_EQ(player.Narrative(), "after\r\n");
    EXPECT_EQ(host.waits, 1);
    // RUN and STALL share one button: it was shown once and stayed in place for the second click.
    EXPECT_EQ(host.nextLefts.size(), 1);
    EXPECT_FALSE(player.ExerciseHint());

    // Without that second click the STALL waits until the window is closed.
    host.waits = 0;
    // The document's answer still clicks once during RUN, but no action is queued for the STALL,
    // so the host closes the window and the last line is not reached.
    Play({"CLS", "RUN", "STALL", "? never"});
    EXPECT_TRUE(player.Narrative().isEmpty());
}

TEST_F(TutorialPlayerTest, HintShowsOverNextOnlyDuringARun)
{
    OpenBefore(1);
    bool shownDuringRun = false;
    documents[1]->answer = [&](int code) {
        if (code == 15) {
            player.HoverNext(true);
            // The message is copied during the run, because hovering has an effect only while the
            // run lasts and `Play` returns after it. The same hover after the script leaves the
            // message off.
            shownDuringRun = host.stepMessage;
            player.HoverNext(false);
            ClickNext();
        }
        return 0;
    };
    Play({"RUN"});
    EXPECT_TRUE(shownDuringRun);
    player.HoverNext(true);
    EXPECT_FALSE(host.stepMessage);
}

TEST_F(TutorialPlayerTest, WindowsAndPanelCommands)
{
    const QSize screen = PrimaryScreenTwips();
    // A screen size of 0 would make the proportional sizes below all 0 and the comparisons
    // worthless.
    ASSERT_GT(screen.width(), 0);
    host.place.SetTop(3000);
    host.place.SetLeft(6000);
    mainWindow.SetWidth(4000);
    mainWindow.SetWindowState(2);
    ioWindow.SetWidth(2000);
    ioWindow.SetHeight(1000);

    // The main window as the script leaves it, seen at the last wait.
    struct Seen {
        // The starting values differ from what the script should produce, -1 against state 0 and
        // visible against hidden, so the checks fail if the look at the window never happens.
        int state = -1;
        double width = 0, height = 0, top = 0, left = 0;
        bool visible = true;
    } seen;
    // The window must be examined during the wait, since the end of the tutorial puts it back
    // where it was.
    const auto look = [this, &seen] {
        seen = {mainWindow.WindowState(), mainWindow.Width(), mainWindow.Height(), mainWindow.Top(), mainWindow.Left(),
                mainWindow.Visible()};
        ClickNext();
    };
    host.actions = {look};
    // The final STALL provides the wait at which `look` runs. "IOCONF Bad 300 1" has a count that
    // is refused and "IOCONF NoCounts" has none; each gives a box, and the script goes on.
    Play({"SIZEEDITOR 0.5 0.25", "POSITIONEDITOR 0.1", "IOCONF Demo 8 6", "IOCONF Big 8 6 4", "IOCONF Bad 300 1",
          "IOCONF NoCounts", "SHOWIO", "DOCKIOTOPLEFT", "MAXSIZEIO", "HIDEIO", "CENTERME", "HIDEEDITOR", "STALL"});
    EXPECT_EQ(seen.state, 0);
    EXPECT_DOUBLE_EQ(seen.width, screen.width() * 0.5);
    EXPECT_DOUBLE_EQ(seen.height, screen.height() * 0.25);
    EXPECT_DOUBLE_EQ(seen.top, screen.height() * 0.1);
    // POSITIONEDITOR had a single number, the share of the screen height for the top, and the left
    // edge then becomes 0.
    EXPECT_DOUBLE_EQ(seen.left, 0);
    EXPECT_FALSE(seen.visible);
    // The end of the tutorial shows the main window again (no editor window: a new one).
    EXPECT_TRUE(mainWindow.Visible());

    // The two 8s are the valid IOCONF lines; the refused ones never reach the I/O window. 26 is
    // MAXSIZEIO, with a 9 on either side of it.
    ASSERT_EQ(ioWindow.Codes(), QList<int>({8, 8, 9, 26, 9}));
    const CallArgs& first = ioWindow.Calls().at(0).args;
    EXPECT_EQ(first.charCode(1), 8);
    EXPECT_EQ(first.charCode(2), 6);
    EXPECT_EQ(first.charCode(3), 0);
    // Argument 4 is a string of one character with code 0, which is not the same as an empty
    // string.
    EXPECT_EQ(first.at(4), QString(QChar(0)));
    EXPECT_EQ(first.at(5), "Demo");
    EXPECT_EQ(ioWindow.Calls().at(1).args.charCode(3), 4);
    EXPECT_FALSE(ioWindow.Visible());
    // Docking puts the I/O window's lower right corner on the tutorial window's upper left one:
    // 3000 - 1000 = 2000 for the top and 6000 - 2000 = 4000 for the left.
    EXPECT_DOUBLE_EQ(ioWindow.Top(), 2000);
    EXPECT_DOUBLE_EQ(ioWindow.Left(), 4000);
    ASSERT_EQ(Doubles().messages.boxes.size(), 2); // the two bad IOCONF lines
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Oops");
    EXPECT_TRUE(host.events.contains("centre"));

    // With "/NoIO" SHOWIO shows its notice instead.
    Doubles().messages.boxes.clear();
    State().shell.CommandArguments = {"x.mvt", "/NoIO"};
    host.actions = {look};
    Play({"SHOWIO", "DOCKEDITLEFT", "STALL"});
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.contains("/NoIO"));
    EXPECT_FALSE(ioWindow.Visible());
    EXPECT_DOUBLE_EQ(seen.top, 3000);
    // The editor's right edge meets the tutorial window's left edge. The width is 4000 again, so
    // the size set by the first script's SIZEEDITOR was undone when that tutorial ended.
    EXPECT_DOUBLE_EQ(seen.left, 6000 - 4000);
}

// The main window is where the tour found it once the tour ends, by itself or by the user's
// close; a tour that leaves it alone leaves a place the user gave it meanwhile.
TEST_F(TutorialPlayerTest, TheMainWindowGoesBackWhereTheTourFoundIt)
{
    struct Case {
        const char* name;
        QStringList script;
        int stateBefore;
        // The one case that sets this has a script without any command that moves the window, so
        // the place chosen by the user has to survive.
        bool userMovesIt; // at the first wait, the user moves the main window
        double top, left, width, height;
        int state;
    };
    const Case cases[] = {
        {"ends by itself", {"SIZEEDITOR 0.5 0.25", "POSITIONEDITOR 0.1 0.2"}, 0, false, 300, 450, 10530, 7125, 0},
        {"stopped by the user's close", {"POSITIONEDITOR 0.1 0.2", "HOLD", "? never"}, 0, false, 300, 450, 10530, 7125, 0},
        {"maximised before", {"SIZEEDITOR 0.5 0.25", "DOCKEDITLEFT"}, 2, false, 300, 450, 10530, 7125, 2},
        {"shown from a minimised state: left shown", {"SHOWEDITOR"}, 1, false, 300, 450, 10530, 7125, 0},
        {"not moved by the tour, moved by the user", {"STALL", "CLS"}, 0, true, 1500, 3000, 10530, 7125, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same place and size, because the case before may have left
        // the window elsewhere. The expected numbers in the table repeat these values unless the
        // user moves the window.
        mainWindow.SetTop(300);
        mainWindow.SetLeft(450);
        mainWindow.SetWidth(10530);
        mainWindow.SetHeight(7125);
        mainWindow.SetWindowState(c.stateBefore);
        // An empty queue matters for the case with HOLD: its first wait must be the user's close.
        host.actions.clear();
        if (c.userMovesIt) {
            host.actions.push_back([this] {
                mainWindow.SetTop(1500);
                mainWindow.SetLeft(3000);
                ClickNext();
            });
        }
        Play(c.script);
        EXPECT_FALSE(player.Running());
        EXPECT_DOUBLE_EQ(mainWindow.Top(), c.top);
        EXPECT_DOUBLE_EQ(mainWindow.Left(), c.left);
        EXPECT_DOUBLE_EQ(mainWindow.Width(), c.width);
        EXPECT_DOUBLE_EQ(mainWindow.Height(), c.height);
        EXPECT_EQ(mainWindow.WindowState(), c.state);
    }
}

TEST_F(TutorialPlayerTest, GlideLandsOnTheRightEdge)
{
    const QSize screen = PrimaryScreenTwips();
    host.place.SetTop(1500);
    host.place.SetLeft(0);
    QList<double> lefts;
    // Each wait is one tick of the 10 ms timer.
    for (int i = 0; i < 10; ++i)
        host.actions.push_back([&] {
            player.TimerTick();
            lefts << host.place.Left();
        });
    // MOVEMERIGHT keeps the script waiting until the glide is over, so the narrative line comes
    // after the last tick. Ten ticks are queued and only the needed ones are used.
    Play({"MOVEMERIGHT", "? there"});

    const double target = screen.width() - 6495;
    // A step is about a fifth of the screen width. On a screen of 28800 twips the target is 22305
    // and a step 5760, which gives 22305 / 5760 = 3 steps; the first tick moves to 22305 / 3 =
    // 7435, and a fourth tick ends exactly on the target.
    const int stepSize = qRound(screen.width() / 5.0);
    const int steps = int(target) / stepSize;
    ASSERT_EQ(lefts.size(), steps + 1);
    EXPECT_DOUBLE_EQ(lefts.last(), target);
    EXPECT_DOUBLE_EQ(lefts.first(), int(target) / steps);
    EXPECT_DOUBLE_EQ(host.place.Top(), 1500);
    EXPECT_FALSE(player.Gliding());
    EXPECT_FALSE(host.glideTimer);

    // A glide shorter than a fifth of the screen takes one tick.
    GlideState glide;
    // 100 twips are less than one step, so no whole steps are left and the first tick both lands
    // on the target and reports the end by returning true.
    host.place.SetLeft(target - 100);
    glide.Start(host.place, 1500, target, screen.width());
    EXPECT_EQ(glide.StepsLeft, 0);
    EXPECT_TRUE(glide.Tick(host.place));
    EXPECT_DOUBLE_EQ(host.place.Left(), target);
}

TEST_F(TutorialPlayerTest, SoundsAndLineNumbers)
{
    QFile sound(folder + "/ding.wav");
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write("RIFF");
    sound.close();
    OpenBefore(1);
    // The missing sound file is passed over without a box; the only box is for "seven", which is
    // not a line number.
    Play({"PLAYSOUND ding.wav", "PLAYSOUND missing.wav", "HILITE seven", "SOUNDERROR"});
    EXPECT_EQ(Doubles().sounds.played, QStringList({folder + "/ding.wav"}));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.contains("in line number 3"));
    // The refused HILITE sent no request 10, so the window only got its menus back at the end.
    EXPECT_EQ(documents[1]->codes, QList<int>({13}));
}

// The index and the quick tour that the build puts beside the program: the tour runs to its end
// with a Next click per wait, knows every command it uses, opens the example that lies beside it
// and highlights lines that hold instructions.
TEST_F(TutorialPlayerTest, TheQuickTourBesideTheProgramRuns)
{
    // Reads the real index from the program folder, so this test checks the delivered tutorial
    // files as well as the player.
    const TutorialIndex index = ReadTutorialIndex(QStringLiteral(MORVA_PROGRAM_DIR));
    ASSERT_TRUE(index.Available);
    ASSERT_FALSE(index.Entries.isEmpty());
    EXPECT_EQ(index.Entries.at(0).Caption, "Intro (Quick tour)");
    // Each wait: a tick of the glide while the window glides, otherwise a Next click.
    for (int i = 0; i < 50; ++i)
        host.actions.push_back([this] {
            if (host.glideTimer)
                player.TimerTick();
            else
                ClickNext();
        });

    player.StartScript(index.Entries.at(0).ScriptPath);
    // Actions left over prove that the tour finished by itself: had the fifty run out, the host
    // would have closed the window and cut the tour short.
    EXPECT_FALSE(host.actions.empty()) << "the tour ended by itself";
    EXPECT_GE(host.waits, 3);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "every command is known";
    EXPECT_FALSE(player.Narrative().isEmpty());

    ASSERT_TRUE(MainCodes().contains(9));
    for (const auto& call : mainWindow.Calls()) {
        // Only files opened by request 9 are read back; any other request to the main window is
        // passed over.
        if (call.code != 9)
            continue;
        const QString example = call.args.at(1);
        SCOPED_TRACE(qPrintable(example));
        bool read = false;
        const QStringList lines = ReadTextLines(example, &read);
        ASSERT_TRUE(read);
        // The fixture's map is used because the example window is closed by now and no longer in
        // the host's map.
        for (RecordingDocument* document : documents) {
            for (qsizetype k = 0; k < document->codes.size(); ++k) {
                if (document->codes.at(k) != 10)
                    continue;
                // The argument of request 10 counts from 0 and can index the lines directly; the
                // failure message adds 1 to name the line as an editor counts it.
                const int line = document->firstArgs.at(k).toInt();
                ASSERT_LT(line, lines.size());
                EXPECT_FALSE(lines.at(line).trimmed().isEmpty() || lines.at(line).trimmed().startsWith(';'))
                    << "line " << line + 1 << " holds no instruction";
            }
        }
    }
    EXPECT_EQ(host.closed.size(), 1) << "the example closes at the end";
}

TEST(TutorialIndexFile, FieldsAndUsablePairs)
{
    bool complete = false;
    // The file is read as one flat run of fields, with line ends separating like commas. Blanks
    // around a field are dropped, quotes protect commas, and text between a closing quote and the
    // next separator is ignored.
    EXPECT_EQ(ReadIndexFields("a.txt, First\r\n\"b, c.txt\" , \"Two, with comma\" junk\r\n  d.txt  ,  Third  ", &complete),
              QStringList({"a.txt", "First", "b, c.txt", "Two, with comma", "d.txt", "Third"}));
    EXPECT_TRUE(complete);
    // An unclosed quote drops the field it began and reports the reading as incomplete, but the
    // fields before it are kept.
    EXPECT_EQ(ReadIndexFields("x, \"open", &complete), QStringList({"x"}));
    EXPECT_FALSE(complete);

    const QString folder = TestHome() + QStringLiteral("/index-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(folder + "/tutes");
    EXPECT_FALSE(ReadTutorialIndex(folder).Opened);
    ASSERT_TRUE(WriteTextLines(folder + "/tutes/one.txt", {"? one"}));
    ASSERT_TRUE(WriteTextLines(folder + "/two.txt", {"? two"}));
    // Of these pairs two survive. The others fall out because the file is missing, the caption is
    // blank, the path is blank, or a last path has no caption at all. The backslash in the first
    // path is accepted and becomes a slash.
    ASSERT_TRUE(WriteTextLines(folder + "/MiniTute.ndx",
                               {"tutes\\one.txt, Intro (Quick tour)", "missing.txt, Gone", "two.txt,  ", "  , Blank",
                                "two.txt, \"Two, the second\"", "odd.txt"}));
    const TutorialIndex index = ReadTutorialIndex(folder);
    EXPECT_TRUE(index.Opened);
    EXPECT_TRUE(index.Available);
    ASSERT_EQ(index.Entries.size(), 2);
    EXPECT_EQ(index.Entries.at(0).Caption, "Intro (Quick tour)");
    EXPECT_EQ(index.Entries.at(0).ScriptPath, folder + "/tutes/one.txt");
    EXPECT_EQ(index.Entries.at(1).Caption, "Two, the second");

    // An empty index still counts as opened, but with no usable pair it is not available.
    ASSERT_TRUE(WriteTextLines(folder + "/MiniTute.ndx", {}));
    EXPECT_TRUE(ReadTutorialIndex(folder).Opened);
    EXPECT_FALSE(ReadTutorialIndex(folder).Available);
    QDir(folder).removeRecursively();
}

// A script the index names that is a named pipe is passed over, an index that is one is refused
// by name, and a script that is one stops with a box: none of them is opened.
TEST(TutorialIndexFile, NamedPipesAreNeverOpened)
{
    const QString folder = TestHome() + QStringLiteral("/pipes-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(folder + "/sub");
    // The guard keeps the pipe in place for the test and reports through `Unblocked()` whether
    // something opened it. Opening a named pipe for reading normally blocks until a writer
    // appears, which is what the reader has to avoid.
    FifoGuard script(folder + "/pipe.txt");
    ASSERT_TRUE(WriteTextLines(folder + "/MiniTute.ndx", {"pipe.txt, Piped"}));
    const TutorialIndex index = ReadTutorialIndex(folder);
    EXPECT_TRUE(index.Opened);
    EXPECT_TRUE(index.Entries.isEmpty());
    // The refusal is reserved for the index file itself; a pipe named as a script just loses its
    // entry.
    EXPECT_TRUE(index.Refusal.isEmpty());

    // The second index lies in a subfolder because the first folder already holds an ordinary file
    // of that name.
    FifoGuard indexPipe(folder + "/sub/MiniTute.ndx");
    const TutorialIndex piped = ReadTutorialIndex(folder + "/sub");
    EXPECT_FALSE(piped.Opened);
    EXPECT_EQ(piped.Refusal, folder + "/sub/MiniTute.ndx is a named pipe (FIFO), not an ordinary file. Nothing was read from it.");

    EXPECT_FALSE(script.Unblocked()) << "the script's named pipe was opened";
    EXPECT_FALSE(indexPipe.Unblocked()) << "the index's named pipe was opened";
    QDir(folder).removeRecursively();
}

} // namespace morva::test
