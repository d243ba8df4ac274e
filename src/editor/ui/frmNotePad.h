#pragma once
// The editor window: a child window of the main window's workspace holding one program source in
// its editor control Text1, with the working menus, the change flags of its document, the save
// question on close, the auto-backup timer, keyword help and the colour picker.
//
// The window is maximised when shown. Its caption is "Untitled:" and its slot for a new
// document, or its file's path in upper case, with "*" in front while the last change event
// found the text modified. Its Tag is its slot in the document list.
#include "editor/core/AutoBackupSchedule.h"
#include "editor/core/DocumentFields.h"
#include "shell/core/WindowRegistry.h"

#include <QColor>
#include <QMdiSubWindow>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;

namespace morva {

class EditorControl;
class MorvaLexer;

class frmNotePad : public QMdiSubWindow, public CallFormTarget {
    Q_OBJECT
public:
    // Creates and loads the window (its Load event); it is shown by ShowDocument.
    explicit frmNotePad(QWidget* parent = nullptr);
    ~frmNotePad() override;

    // The request entry.
    int CallForm(int code, CallArgs& args) override;

    QString Tag() const { return tag_; }
    // Sets the slot number; the window answers the document requests of that slot.
    void SetTag(const QString& tag);
    // The numeric Tag; 0 when it is no number.
    int Slot() const;

    DocumentFields& Fields() { return fields_; }
    const DocumentFields& Fields() const { return fields_; }

    // Shows the window maximised; its activation follows.
    void ShowDocument();

    // The caret's line (0-based) and its text.
    int GetLineNo() const;
    QString GetCurrentLine() const;
    // Closes the window as the user's close would, save question included. True when it closed.
    bool Kill();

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

    // Writes the backup file of the window without touching its file, caption, modified flag or
    // undo history.
    void WriteAutoBackup();
    const BackupCountdown& Countdown() const { return countdown_; }

    // File, Edit and Search menus and the editor control together (disabled while a program
    // runs in the simulator).
    void SetEditingEnabled(bool enabled);
    // The enabled states of Download, Translate and Go, Rebuild and Reload and Go.
    void UpdateTranslateMenus();
    // Starts the simulation context afresh from this document.
    void RebuildSimulationContext();
    int ContextRebuilds() const { return contextRebuilds_; }
    // The companion board image of the saved source.
    void WriteImageFile(const QString& sourcePath);
    // The stored image text that request 0 received last.
    const QString& StoredImageText() const { return storedImageText_; }

    EditorControl* Text1 = nullptr;
    QTimer* tmrAutoBack = nullptr;
    QMenuBar* menuBar = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuFConfigure = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuSearch = nullptr;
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
    QAction* ColourPicker = nullptr;
    QAction* hlpKeyWordHelp = nullptr;
    QAction* mnuHSecrets = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void BuildMenus();
    void BuildMiniTutorialsMenu();
    // True when the close may go on (the window's QueryUnload).
    bool Form_QueryUnload();
    void Form_Unload();
    QWidget* mainWindow() const;
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, int key = 0);
    void connectItem(QAction* item, void (frmNotePad::*handler)());
    bool saveForClose();

    QString tag_;
    DocumentFields fields_;
    MorvaLexer* lexer_ = nullptr;
    BackupCountdown countdown_;
    QColor pickerColour_ = QColor(0, 0, 0);
    QString storedImageText_;
    int contextRebuilds_ = 0;
    bool unloaded_ = false;
};

// The menu items whose commands belong to parts of the program not built yet record their
// clicks here, by item name, oldest first.
QStringList& StandInMenuClicks();

} // namespace morva
