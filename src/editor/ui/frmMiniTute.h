#pragma once
// The tutorial window "Mini Tutorial": the narrative box, the Next button that hops between five
// places, the hint to exercise the program before Next, and the player that runs a script. Its
// request entry is registered as "frmMiniTute": request 1 with args(1) the script path runs that
// script. The user's close only asks the running script to end; the window stays loaded.
#include "editor/core/MiniTuteRequests.h"
#include "editor/core/TutorialPlayer.h"
#include "editor/core/QuickTourOffer.h"
#include "shell/core/startup/QuickTourPlayer.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QEventLoop;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace morva {

class DocumentList;
class WidgetPlacement;

class frmMiniTute : public QWidget, public TutorialHost, public CallFormTarget {
    Q_OBJECT
public:
    enum Request : int { RequestStartScript = MiniTuteStartScript };

    // The main window, the I/O window and the processor the scripts reach; the flags the player
    // sets for the windows beside the editor; the simulator's run flag; the editor windows.
    frmMiniTute(DocumentList& documents, TutorialWindows& windows, TutorialFlags& flags, ProgramRunFlag& run, QWidget* parent = nullptr);
    ~frmMiniTute() override;

    int CallForm(int code, CallArgs& args) override;

    // Setting the script file runs the whole script before this returns; "" does nothing.
    void SetScriptFile(const QString& path);

    TutorialPlayer& Player() { return player_; }

    // TutorialHost
    void ShowWindow() override;
    void HideWindow() override;
    void BringToFront() override;
    void CentreWindow() override;
    PlaceableWindow& Placement() override;
    void ShowNarrative(const QString& text) override;
    void ShowNextButton(double leftTwips) override;
    void HideNextButton() override;
    void ShowStepMessage(bool visible) override;
    void WaitForEvents() override;
    void Wake() override;
    void SetGlideTimer(bool running) override;
    QList<int> OpenDocuments() override;
    int CurrentDocument() const override;
    bool DocumentNoClose(int slot) override;
    void CloseDocument(int slot) override;
    void SetMiniTutorialsEnabled(int slot, bool enabled) override;
    void HideBackdrop() override;
    void SetEditorMenusEnabled(int slot, bool enabled) override;
    void EndTutorialDocument(int slot) override;
    void HighlightLine(int slot, qint64 line) override;
    void StepLine(int slot) override;
    void RunProgram(int slot) override;
    void ResetSimulation(int slot) override;

    QPlainTextEdit* txtNarrative;
    QPushButton* cmdNext;
    QPlainTextEdit* txtStepMessage;
    QLineEdit* txtScriptFile;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    DocumentList& List() const { return documents_; }

private:
    DocumentList& documents_;
    TutorialPlayer player_;
    std::unique_ptr<WidgetPlacement> placement_;
    QEventLoop* wait_ = nullptr;
    // Where the narrative of the step on show begins: the text a Next click left behind.
    int stepStart_ = 0;
};

// The mini tutorial: made by the program with the parts the scripts reach, it answers under the
// tutorial window's name and makes the window hidden at the first request. The window reaches
// the editor windows through `documents`, the other windows through `windows`, sets `flags` and
// ends a run through `run`; all four outlive it. The window goes with it, or when the program
// quits.
class MiniTutorial : public CallFormTarget {
public:
    MiniTutorial(DocumentList& documents, TutorialWindows& windows, TutorialFlags& flags, ProgramRunFlag& run);
    ~MiniTutorial() override;
    MiniTutorial(const MiniTutorial&) = delete;
    MiniTutorial& operator=(const MiniTutorial&) = delete;

    int CallForm(int code, CallArgs& args) override { return Window().CallForm(code, args); }

    // The tutorial window, made hidden on first use.
    frmMiniTute& Window();
    // The window when it has been made and is visible; null otherwise.
    frmMiniTute* VisibleWindow() const;
    // The program is ending: a running script stops at its next wait, touching no window.
    void EndForQuit();
    // Destroys the window; the next use makes it again.
    void Unload();

private:
    DocumentList& documents_;
    TutorialWindows& windows_;
    TutorialFlags& flags_;
    ProgramRunFlag& run_;
    QPointer<frmMiniTute> window_;
};

// The quick tour the welcome window offers, played in the tutorial window.
class MiniTuteQuickTour : public QuickTourPlayer {
public:
    MiniTuteQuickTour(const QuickTourOffer& offer, MiniTutorial& tutorial) : offer_(offer), tutorial_(tutorial) {}
    bool TutorialsAvailable() const override { return offer_.TutorialsAvailable; }
    void StartQuickTour() override;

private:
    const QuickTourOffer& offer_;
    MiniTutorial& tutorial_;
};

// Fills an editor window's Mini tutorials submenu from the tutorial index in the program folder,
// and sets the list's tour offer: TutorialsAvailable and QuickTourPath. Item 0 "Intro (Quick
// tour)" is made when the menu has none. A refused index is reported once for the list.
void FillMiniTutorialsMenu(QMenu* menu, DocumentList& documents);
// A Mini tutorials item was chosen: refused while any editor window of the list holds unsaved
// edits; otherwise the submenu is disabled and the script runs.
void ChooseMiniTutorial(QMenu* menu, const DocumentList& documents, const QString& scriptPath);

} // namespace morva
