#pragma once
// The program's start-up and shutdown, step by step. The main window starts them and does what
// only a window can (MainWindowFace); the subsystems above the shell are reached through the
// parts the main window was handed (ShellParts.h).
#include "shell/core/startup/ShellParts.h"

#include <QString>
#include <memory>

namespace morva {

class SingleInstanceLock;

// What the start-up and shutdown need of the main window.
class MainWindowFace {
public:
    virtual ~MainWindowFace() = default;
    // Places the window in the middle of the screen.
    virtual void Centre() = 0;
    // The greeting windows: the connection hints and the title screen are modal; the welcome
    // window is not, and the main window stays hidden until it closes.
    virtual void ShowConnectionHints() = 0;
    virtual void ShowTitleScreen() = 0;
    virtual void ShowWelcome() = 0;
    virtual void ShowWindow() = 0;
    // Starts the check for a newer version in the background.
    virtual void StartVersionCheck() = 0;
    // A minimised window is set back to normal, so that its settings keep its normal place.
    virtual void LeaveMinimisedState() = 0;
    // Closes the windows of the workspace; true when none stayed open.
    virtual bool CloseDocumentWindows() = 0;
    // Ends the process.
    virtual void EndProgram() = 0;
    // Closes the main window as File > Exit does (its close runs CloseDocuments and Unload).
    virtual void CloseWindow() = 0;
};

class StartupController {
public:
    // The parts must all be set.
    StartupController(MainWindowFace& window, const ShellParts& parts);
    ~StartupController();
    StartupController(const StartupController&) = delete;
    StartupController& operator=(const StartupController&) = delete;

    // The start-up. False when the program is to end without running its event loop: the user
    // chose to end it because another copy is running (nothing was logged or changed), or ended
    // it from the main window while start-up waited for a box (the shutdown has run).
    bool Start();

    // The first half of the shutdown: every document answers its close question, then the
    // document windows close. False when one of them stays open: the program goes on. While a
    // file is still opening, nothing closes yet: the main window closes again once the open
    // has returned.
    bool CloseDocuments();
    // The second half: the settings are written and the simulator's windows unloaded; the
    // process ends when no document is left.
    void Unload();

    // The open dialog's starting folder (the folder of the command line's file).
    const QString& OpenDialogFolder() const { return openDialogFolder_; }
    // File > New.
    void NewDocument();

private:
    // Start-up steps, in their order.
    bool mayRunBesideAnotherCopy();
    void setProgramDefaults();
    void startLog();
    void setEditorDefaults();
    void enterProgramFolder();
    void readSettings();
    void prepareEditing();
    void greetUser();
    void openCommandLineFile();
    bool offerWelcome();
    void startConnections();
    void loadSimulatorWindows();

    MainWindowFace& window_;
    const ShellParts& parts_;
    std::unique_ptr<SingleInstanceLock> instanceLock_;
    QString openDialogFolder_;
    // The shutdown has run to its end: the process is ending.
    bool ended_ = false;
    // A close came while a file was opening: the window closes once the open has returned.
    bool closeAfterOpening_ = false;
};

} // namespace morva
