#pragma once
// The mini-tutorial player: runs a lesson script line by line. It writes narrative into the
// tutorial window, opens example programs through the main window, steps and runs them in the
// current editor window, reads register X of the simulated processor, configures, shows and
// moves the I/O window, moves the main window, plays sounds, and waits for the user's Next
// click. The wait and the glide yield to the event loop through the host; the
// Next click and the window's close reach the script as flags it looks at after each yield.
#include "editor/core/ProgramRunFlag.h"
#include "editor/core/TutorialFlags.h"
#include "editor/core/TutorialScript.h"
#include "shell/core/startup/ProgramRun.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace morva {

class PlaceableWindow;

// What the player needs of its window and of the editor windows.
class TutorialHost {
public:
    virtual ~TutorialHost() = default;

    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void BringToFront() = 0;
    virtual void CentreWindow() = 0;
    // The tutorial window's place, twips.
    virtual PlaceableWindow& Placement() = 0;
    virtual void ShowNarrative(const QString& text) = 0;
    virtual void ShowNextButton(double leftTwips) = 0;
    virtual void HideNextButton() = 0;
    virtual void ShowStepMessage(bool visible) = 0;
    // Lets events run until Wake is called or a short while has passed; never spins.
    virtual void WaitForEvents() = 0;
    virtual void Wake() = 0;
    // The 10 ms timer that drives a glide (TimerTick).
    virtual void SetGlideTimer(bool running) = 0;

    // The open editor windows, in the order of the document list.
    virtual QList<int> OpenDocuments() = 0;
    // The slot of the current editor window; 0 when none is open.
    virtual int CurrentDocument() const = 0;
    // lblNoClose of the window is "T" (a file the tutorial opened with LOAD).
    virtual bool DocumentNoClose(int slot) = 0;
    // lblNoClose := "F", then the window closes.
    virtual void CloseDocument(int slot) = 0;
    virtual void SetMiniTutorialsEnabled(int slot, bool enabled) = 0;
    // The backdrop window is hidden.
    virtual void HideBackdrop() = 0;

    // What an editor window does for the tutorial. A slot with no window does nothing.
    virtual void SetEditorMenusEnabled(int slot, bool enabled) = 0;
    // The document becomes the user's: it stays open when the tutorial ends.
    virtual void EndTutorialDocument(int slot) = 0;
    // Line numbers count from 0.
    virtual void HighlightLine(int slot, qint64 line) = 0;
    virtual void StepLine(int slot) = 0;
    // Returns when the run ends.
    virtual void RunProgram(int slot) = 0;
    virtual void ResetSimulation(int slot) = 0;
};

// What the player reaches beyond the editor: the main window, the I/O window and the simulated
// processor.
class TutorialWindows {
public:
    virtual ~TutorialWindows() = default;

    // The main window opens an editor window, which becomes the current document: an empty one,
    // a file the user cannot close or edit while the tutorial runs, or a file opened for editing.
    virtual void NewDocument() = 0;
    virtual void OpenTutorialFile(const QString& path) = 0;
    virtual void OpenFileReadWrite(const QString& path) = 0;
    // The main window's place; null when there is none.
    virtual PlaceableWindow* MainPlacement() = 0;

    // The I/O window's place; null when there is none.
    virtual PlaceableWindow* IOPlacement() = 0;
    // The I/O window notes whether it is visible (for the settings file).
    virtual void RememberIOVisibility() = 0;
    virtual void FullScreenIOPanel() = 0;
    // Counts from 0 to 255.
    virtual void SetBoardIO(int inputs, int outputs, int keys, const QString& boardName) = 0;

    // Register X of the simulated processor.
    virtual int RegisterX() = 0;
};

// The glide of a window to a target, one step per 10 ms tick; the last tick lands exactly on
// the target.
struct GlideState {
    bool Active = false;
    qint32 StartTop = 0;
    qint32 StartLeft = 0;
    qint32 TargetTop = 0;
    qint32 TargetLeft = 0;
    qint32 StepTop = 0;
    qint32 StepLeft = 0;
    qint32 StepsLeft = 0;

    // Steps of a fifth of the screen width at most.
    void Start(const PlaceableWindow& window, double targetTop, double targetLeft, double screenWidth);
    // One tick; true when this tick ended the glide.
    bool Tick(PlaceableWindow& window);
};

// The primary screen's size, twips.
QSize PrimaryScreenTwips();

class TutorialPlayer {
public:
    // flags: what the player tells the windows beside the editor; run: the simulator's run flag,
    // which Next and the close end.
    TutorialPlayer(TutorialHost& host, TutorialWindows& windows, TutorialFlags& flags, ProgramRunFlag& run);

    // The script path was set: the whole script runs before this returns. Nothing for an empty
    // path or while a script runs.
    void StartScript(const QString& path);
    // The program's run, whose "/NoIO" switch keeps the I/O window hidden (none: no switches).
    void SetProgramRun(const ProgramRun* run) { programRun_ = run; }

    // The window's events.
    void ClickNext();
    // Moving the mouse over the Next button (true) or over the window's background or narrative.
    void HoverNext(bool overNext);
    // The user's close: refused; the script ends at its next wait for Next.
    void RequestClose();
    // The program is ending: the script stops at its next wait without touching any window.
    void RequestQuit();
    void TimerTick();

    const QString& Narrative() const { return narrative_; }
    const QString& ScriptFolder() const { return scriptFolder_; }
    bool Running() const { return running_; }
    bool ExerciseHint() const { return exerciseHint_; }
    bool Gliding() const { return gliding_; }
    const GlideState& Glide() const { return glide_; }
    int NextSlot() const { return nextSlot_; }
    int LastNextSlot() const { return lastNextSlot_; }

    // A whole number from 0 to 4: the Next button's slot.
    std::function<int()> RandomSlot;

private:
    void runScript(const QString& path);
    // False when the tutorial ended while the line ran (the user closed the window).
    bool execute(const ScriptLine& line);
    bool waitForNext();
    void showNextButton();
    void endTutorial();
    void scriptError(const QString& text);
    // The current editor window's slot; 0 when there is none.
    int currentDocument() const;
    // The main window goes back where the script found it, when the script moved it, sized it
    // or took it out of its state.
    void putMainBack();

    TutorialHost& host_;
    TutorialWindows& windows_;
    TutorialFlags& flags_;
    ProgramRunFlag& run_;
    const ProgramRun* programRun_ = nullptr;
    QString narrative_;
    QString scriptFolder_;
    bool running_ = false;
    bool nextClicked_ = false;
    bool abortRequested_ = false;
    bool quitting_ = false;
    bool gliding_ = false;
    bool exerciseHint_ = false;
    GlideState glide_;
    int nextSlot_ = 0;
    int lastNextSlot_ = 0;

    // One run's state.
    int lineNumber_ = 0;
    bool skipping_ = false;
    // The main window's place, size and state (twips) as the script found it.
    struct MainPlace {
        double top = 0;
        double left = 0;
        double width = 0;
        double height = 0;
        int state = 0;
    };
    std::optional<MainPlace> mainBefore_;
    bool mainMoved_ = false;
};

} // namespace morva
