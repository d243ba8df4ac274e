#pragma once
// The main window: the frame that holds the editor windows in its workspace, the status bar
// with its two banners, and the File, Options and Help menus. Load starts the program's start-up
// and closing the window its shutdown (StartupController). Its request entry is registered as
// "frmMDI".
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/ShellParts.h"
#include "shell/core/startup/StartupController.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace morva {

class WidgetPlacement;

class frmMDI : public QMainWindow,
               public CallFormTarget,
               public HasPlacement,
               public MainWindowNotices,
               public SettingsOwner,
               private MainWindowFace,
               private MainWindowOutline {
    Q_OBJECT
public:
    // The greeting windows start-up and the Help menu show; tests replace them.
    struct Greetings {
        std::function<void(QWidget*)> ConnectionHints; // modal
        std::function<void(QWidget*)> TitleScreen;     // modal
        std::function<void(QWidget*)> Welcome;         // modeless; shows the main window when it closes
        std::function<void(QWidget*)> About;           // modal
    };

    // The subsystems and services the window works with: every part must be given.
    explicit frmMDI(const ShellParts& parts, QWidget* parent = nullptr);
    ~frmMDI() override;

    // The start-up. False when the user chose to end the program because another copy is
    // running: nothing was logged or changed.
    bool Load();

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override;
    // Requests 1 and 2: the [EDITOR] section.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

    // The simulator's notices: the not-simulated banner names the mnemonic; the not-in-board
    // banner shows only while a board is connected and stopped.
    void ReportNotSimulated(const QString& mnemonic) override;
    void ShowNotInBoard(bool show) override;

    // The not-simulated banner's events: "F" + mnemonic shows it, "T" is a timer tick.
    void fsmNotSimulated(const QString& event);
    const NotSimulatedBanner& NotSimulated() const { return notSimulated_; }

    // Opens each file as a file dropped on the window does.
    void OpenDroppedFiles(const QStringList& paths);

    // The menu handlers.
    void NewDocument();  // File > New
    void OpenFile();     // File > Open...
    void Exit();         // File > Exit: settings written, then the window closes

    QMdiArea* Workspace() const { return workspace_; }
    // The open dialog's starting folder (set from the command line's file).
    QString OpenDialogFolder() const { return startup_->OpenDialogFolder(); }

    Greetings& GreetingCalls() { return greetings_; }
    // Ends the process at once (shutdown with no editor window left); tests replace it.
    std::function<void()> EndProcess;

    QWidget* picToolbar;
    QWidget* pictStatusBar;
    QLabel* labelInsert;
    QLabel* labelPosition;
    QLabel* lblDialect;
    QLabel* lblNotInBoard;
    QLabel* lblNotSimulated;
    QTimer* Timer1;

    QMenu* mnuFile;
    QAction* mnuFNew;
    QAction* mnuFOpen;
    QAction* mnuFBuild;
    QAction* mnuFExit;
    QList<QAction*> mnuRecentFile;
    QMenu* mnuOptions;
    QAction* mnuOVP;
    QAction* mnuOToolbar;
    QMenu* mnuHelp;
    QAction* mnuHelpContents;
    QAction* mnuHInstructions;
    QAction* mnuHelpTutorial;
    QAction* mnuHelpAbout;
    QAction* mnuOptionShowWelcome;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStatusBar();
    void buildMenus();
    // The menu bar shows the menus of the workspace's current child window when it has its own
    // (an editor window), else the main window's own File, Options and Help.
    void showMenusOfChild();
    void placeDialectField();
    // The not-simulated banner at its width, ending before the dialect field's text.
    void fitNotSimulatedBanner();
    void linkStateChanged(const QString& state);
    void hideForRunningBoard(bool hidden);
    void showNotInBoard(bool show);
    int openSourceFile(const QString& path, bool readOnly);

    // MainWindowFace: what the start-up and the shutdown ask of the window.
    void Centre() override;
    void ShowConnectionHints() override { greetings_.ConnectionHints(this); }
    void ShowTitleScreen() override { greetings_.TitleScreen(this); }
    void ShowWelcome() override;
    void ShowWindow() override { show(); }
    void StartVersionCheck() override;
    void LeaveMinimisedState() override;
    bool CloseDocumentWindows() override;
    void EndProgram() override { EndProcess(); }
    void CloseWindow() override { close(); }
    // MainWindowOutline: the window's frame and its workspace as they show, for the tool windows'
    // places of a first start.
    MainWindowParts Outline() const override;

    QMdiArea* workspace_;
    std::unique_ptr<WidgetPlacement> placement_;
    ShellParts parts_;
    // The editor's values of the [EDITOR] section when no editor was handed over.
    KeptEditorPreferences keptPreferences_;
    std::unique_ptr<StartupController> startup_;
    Greetings greetings_;
    NotSimulatedBanner notSimulated_;
    QString fittedDialect_; // the dialect field's text when the banner was last fitted
    QString fittedCaption_; // the banner's caption when it was last fitted
    bool bannerFitStale_ = true; // the text or the width changed since
    QList<QAction*> ownMenus_;
    QPointer<QMdiSubWindow> menuSource_;
    bool unloaded_ = false;
    int linkState_ = 0; // the board link's state as last reported (2: a board is stopped)
};

} // namespace morva
