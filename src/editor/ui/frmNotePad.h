#pragma once
// The editor window: a child window of the main window's workspace holding one program source in
// its editor control Text1, with the working menus, keyword help and the colour picker. It shows
// its document's change flags, asks the document's save question on close and drives the
// document's auto-backup from its one-second timer.
//
// The window is maximised when shown. Its caption is "Untitled:" and its slot for a new
// document, or its file's path in upper case, with "*" in front while the last change event
// found the text modified. Its Tag is its slot in the document list.
//
// The window shows one document (EditorDocument: its file, fields, board image and symbols),
// whose text is the editor control's; the document's commands (DocumentCommands: translate,
// download, the simulation) run on it, and the window's menu items and requests call them.
#include "editor/core/DocumentCommands.h"
#include "editor/core/DocumentRequests.h"
#include "editor/core/DocumentRun.h"
#include "editor/core/DocumentWindow.h"
#include "editor/core/EditorDocument.h"
#include "editor/core/EditorMenuWindows.h"
#include "editor/ui/UnhandledCommands.h"
#include "instructions/core/LineSearch.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QColor>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QDateTime;
class QMenu;
class QMenuBar;
class QTimer;

namespace morva {

class ControlText;
class DocumentList;
class EditorControl;
class MorvaLexer;

class frmNotePad : public QMdiSubWindow, public CallFormTarget, public DocumentWindow {
    Q_OBJECT
public:
    // The request codes (DocumentRequests.h).
    using enum DocumentRequest;

    // Creates and loads the window (its Load event); it is shown by ShowDocument. The list is the
    // one that opens the window.
    explicit frmNotePad(DocumentList& documents, QWidget* parent = nullptr);
    ~frmNotePad() override;

    // The list of editor windows this window belongs to.
    DocumentList& List() const { return documents_; }

    // The request entry.
    int CallForm(int code, CallArgs& args) override;

    // Request 0: the image, its stale flag and its dialect from the content of an image file;
    // the dialect is put in force.
    void LoadProgramImage(const QString& storedImage);
    // Request 1: the command of a key forwarded from another window.
    bool HandleShortcutKey(int keyCode, int shiftState); // true: the key selected a command
    // Request 2.
    void LinkStateChanged(const QString& state);
    // Requests 13 and 14: File, Edit, Search, Run, Window and Mini tutorials together.
    void SetEditorMenusEnabled(bool enabled);
    // Request 17: a tutorial's document becomes the user's untitled document.
    void EndTutorialDocument();

    // Runs the command of a menu item by its name, as its click does, whatever the item's and
    // its menu's enabled states (requests from other windows call the commands so; a forwarded
    // key asks MenuItemReachable first). False when the window has no item of that name.
    bool RunMenuCommand(const QString& item);
    // Whether the menu item can be chosen: it and every menu above it are enabled.
    bool MenuItemReachable(const QString& item) const;
    // Told of the menu commands and requests that the window has nothing to run; null: no one.
    void SetUnhandledCommands(UnhandledCommands* observer) { unhandled_ = observer; }

    // The document the window shows, and its commands.
    EditorDocument& Document() { return *document_; }
    const EditorDocument& Document() const { return *document_; }
    DocumentCommands& Commands() { return *commands_; }
    const DocumentCommands& Commands() const { return *commands_; }
    // The simulator's run of the document, which the window keeps; null: none.
    void SetRun(std::unique_ptr<DocumentRun> run);
    // The document's symbol services (definitions, line labels, NVEM0 table).
    DocumentSymbols& Symbols() { return document_->Symbols(); }
    // The document's lines for the line searches.
    LineSource& Lines();

    QString Tag() const { return tag_; }
    // Sets the slot number; the window answers the document requests of that slot.
    void SetTag(const QString& tag);
    // The numeric Tag; 0 when it is no number.
    int Slot() const override;

    // Shows the window maximised; its activation follows.
    void ShowDocument();

    // The caret's line (0-based) and its text.
    int GetLineNo() const;
    QString GetCurrentLine() const;
    // Closes the window as the user's close would, save question included. True when it closed.
    bool Kill();
    // The close question asked ahead of the close, as quitting does for every document before
    // any window closes. True when the window may close: it then closes without asking again,
    // unless ForgetCloseAnswer comes first (another document's Cancel). When the program is
    // ending, a mini tutorial's file does not refuse: the tutorial ends with the program.
    bool AskCloseQuestion(bool programEnding = false);
    void ForgetCloseAnswer() { closeAgreed_ = false; }

    // Event handlers, public so that other windows and tests can run them.
    void Form_Activate();
    void Text1_GotFocus();
    void Text1_Change();
    void Text1_KeyDown(int keyCode, int shiftState);
    void Text1_SelChange();
    void Text1_SettingsChange();
    void Text1_RegisteredCmd(int command);
    void tmrAutoBack_Timer();

    // The colouring language of the control, with the keyword lists of the dialect in force.
    void RegisterLanguage(EditorControl* control);
    // The editor font (strikethrough aside) and the colouring language.
    void ApplyFontAndLanguage();

    // Menu handlers of this window's own commands.
    void hlpKeyWordHelp_Click();
    void ColourPicker_Click();
    void mnuFSave_Click();
    void mnuFSaveAs_Click();
    void mnuAutoback_Click();
    void mnuFont_Click();
    void mnuHCDialect_Click();
    void mnuESelectAll_Click();
    void mnuETime_Click();
    void mnuHSearch_Click();
    void mnuOToolbar_Click();
    void mnuEditWordWrap_Click();
    void mnuOptionsDragDrop_Click();
    void mnuOptions_Open(); // the check marks, when the Options menu opens

    // The text of Edit > Time/Date: the date and time in the system's general form.
    static QString TimeDateText(const QDateTime& when);
    // A simulator window's visibility flipped, then the window told to remember it (code 0: no
    // request).
    void ToggleWindow(const ToggledWindow& window);
    // The windows above the editor that the menus show, hide or open; the document list hands
    // them over when it makes the window.
    const EditorMenuWindows& MenuWindows() const { return menuWindows_; }
    void SetMenuWindows(const EditorMenuWindows& windows) { menuWindows_ = windows; }
    // Window > Cascade, Tile Horizontal (one above the other), Tile Vertical (side by side).
    void ArrangeWindows(int arrangement);
    enum Arrangement : int { Cascade = 0, TileHorizontal = 1, TileVertical = 2 };

    // DocumentWindow. The File, Edit and Search menus and the editor control are disabled while
    // a program runs in the simulator.
    QString Caption() const override { return windowTitle(); }
    void SetCaption(const QString& caption) override { setWindowTitle(caption); }
    void UpdateStatusBar() override;
    void SetEditingEnabled(bool enabled) override;
    void UpdateTranslateMenus() override;
    void FocusEditor() override;
    void TakeBackInput() override;
    bool CurrentDocumentReadOnly() const override;
    QString AskSaveAsName() override;
    QString AskFileNameAsChosen() override;
    bool WriteSource(const QString& path) override;
    QString MainWindowCaption() const override;
    void SetMainWindowCaption(const QString& caption) override;
    bool OpenElsewhere(const QString& path) const override;
    void ShowBreakCaption(bool running) override;
    void ShowPermRecallMode(int mode) override;
    void LetTutorialFollow() override;
    // Starts the simulation context afresh from this document.
    void RebuildSimulationContext() { document_->Context().Rebuild(); }
    int ContextRebuilds() const { return document_->Context().Rebuilds(); }
    // Whether the simulated program is inside the task queue; false while no simulator runs it.
    bool InTaskQueue() const { return run_ && run_->InTaskQueue(); }

    // Requests of the simulator's line service and step; while no simulator takes them, each
    // answers 0 and is reported to the unhandled-commands observer.
    int SourceLineService(int mode, CallArgs& record);
    int ExecuteCurrentLine(int mode);

    // The file commands of the document (DocumentCommands).
    std::optional<int> Translate(int showResult) { return commands_->Translate(showResult); }
    void TranslateAndGo() { commands_->TranslateAndGo(); }
    bool CheckAndDownload(int showFlag) { return commands_->CheckAndDownload(showFlag); }
    void mnuFDownLoad_Click() { commands_->Download(); }
    void mnuFPreprocess_Click() { commands_->Preprocess(); }
    void mnuFSaveObject_Click() { commands_->SaveObjectFile(); }

    EditorControl* Text1 = nullptr;
    QTimer* tmrAutoBack = nullptr;
    QMenuBar* menuBar = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuFConfigure = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuSearch = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuRun = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuConnect = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuH_MiniTute = nullptr;

    QAction* mnuFNew = nullptr;
    QAction* mnuFOpen = nullptr;
    QAction* mnuFClose = nullptr;
    QAction* mnuFSave = nullptr;
    QAction* mnuFSaveAs = nullptr;
    QAction* mnuFSaveObject = nullptr;
    QAction* mnuAutoback = nullptr;
    QAction* mnuFont = nullptr;
    QAction* mnuFTranslate = nullptr;
    QAction* mnuFDownLoad = nullptr;
    QAction* mnuFtxltDownload = nullptr;
    QAction* mnuFRebuild = nullptr;
    QAction* mnuFReloadAndGo = nullptr;
    QAction* mnuFExit = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePageSetup = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QList<QAction*> mnuRecentFile;
    QAction* mnuOToolbar = nullptr;
    QAction* mnuEditWrap = nullptr;
    QAction* mnuEditWordWrap = nullptr;
    QAction* mnuOptionsDragDrop = nullptr;
    QAction* mnuRunBreak = nullptr;
    QAction* mnuPermOK = nullptr;
    QAction* mnuPermOld = nullptr;
    QAction* mnuPermBad = nullptr;
    QAction* ColourPicker = nullptr;
    QAction* hlpKeyWordHelp = nullptr;
    QAction* mnuHSearch = nullptr;
    QAction* mnuHSecrets = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // The menu bar from the menu table (frmNotePadMenus.cpp): one row per menu, item and
    // separator line, with its caption, object name, shortcut, command and rules.
    struct MenuRow;
    static const std::vector<MenuRow>& MenuTable();
    // What a row of the menu table is and which rules it follows.
    enum MenuFlag : unsigned {
        Submenu = 1,             // a menu; its rows follow under its name
        Hidden = 2,              // made invisible
        Checkable = 4,
        Checked = 8,             // checked at first
        RecentFile = 16,         // one of the recent-file items (mnuRecentFile)
        LockedWhileRunning = 32, // disabled while a program runs (SetEditingEnabled)
        LockedByTutorial = 64,   // disabled and enabled by the tutorial requests
    };
    void BuildMenus();
    // The menus of the table that carry the lock.
    void setMenusEnabled(unsigned lock, bool enabled);
    void BuildMiniTutorialsMenu();
    // True when the close may go on (the window's QueryUnload).
    bool Form_QueryUnload(bool programEnding = false);
    void Form_Unload();
    QWidget* mainWindow() const;
    void searchCommand(int command);
    // A Run menu item: the simulator's command; while none is there, the item is unhandled.
    void runCommand(const QString& item, RunCommand command);
    // Run > Permanent memory.
    void setPermRecallMode(const QString& item, int mode);
    // A click with nothing to run, told to the unhandled-commands observer.
    void menuItemUnhandled(const QString& item);
    void focusAfterWindowCommand();

    QString tag_;
    MorvaLexer* lexer_ = nullptr;
    QColor pickerColour_ = QColor(0, 0, 0);
    DocumentList& documents_;
    std::unique_ptr<ControlText> text_;
    std::unique_ptr<EditorDocument> document_;
    std::unique_ptr<DocumentRun> run_;
    std::unique_ptr<DocumentCommands> commands_;
    EditorMenuWindows menuWindows_;
    const ProgramRun* programRun_ = nullptr;
    QHash<QString, std::function<void()>> menuCommands_;
    // The menus and items made from the table, with their rows.
    QList<std::pair<QMenu*, const MenuRow*>> menus_;
    QList<std::pair<QAction*, const MenuRow*>> items_;
    QTimer* statusFrame_ = nullptr; // the status bar's update while a program runs
    bool unloaded_ = false;
    UnhandledCommands* unhandled_ = nullptr;
    bool closeAgreed_ = false;
};

} // namespace morva
