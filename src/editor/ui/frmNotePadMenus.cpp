// The editor window's menus, and the routines of parts of the program that are not built yet,
// each doing the least its callers rely on.
#include "editor/core/DocumentFields.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/AppState.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace morva {

namespace {

constexpr int Ctrl = int(Qt::ControlModifier);
constexpr int Shift = int(Qt::ShiftModifier);

// An item acts only while it and every menu above it are enabled.
bool itemReachable(const QAction* item)
{
    if (!item->isEnabled())
        return false;
    for (auto* menu = qobject_cast<const QMenu*>(item->parent()); menu;
         menu = qobject_cast<const QMenu*>(menu->parent())) {
        if (!menu->isEnabled() || !menu->menuAction()->isEnabled())
            return false;
    }
    return true;
}

// The control of the main window's active editor window (this window's when none is active).
EditorControl* activeControl(frmNotePad* self)
{
    frmNotePad* active = Documents().Active();
    return active ? active->Text1 : self->Text1;
}

} // namespace

QStringList& StandInMenuClicks()
{
    static QStringList clicks;
    return clicks;
}

QAction* frmNotePad::addItem(QMenu* menu, const QString& name, const QString& caption, int key)
{
    auto* item = new QAction(caption, menu);
    item->setObjectName(name);
    if (key) {
        item->setShortcut(QKeySequence(key));
        // The key belongs to this window: it acts while the focus is inside it.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
    }
    menu->addAction(item);
    // Until a command of its own is connected, the item records its clicks.
    connect(item, &QAction::triggered, this, [item] {
        if (itemReachable(item) && item->property("standIn").toBool())
            StandInMenuClicks().append(item->objectName());
    });
    item->setProperty("standIn", true);
    return item;
}

void frmNotePad::connectItem(QAction* item, void (frmNotePad::*handler)())
{
    item->setProperty("standIn", false);
    connect(item, &QAction::triggered, this, [this, item, handler] {
        if (itemReachable(item))
            (this->*handler)();
    });
}

void frmNotePad::BuildMenus()
{
    const auto menu = [this](QWidget* parent, const QString& name, const QString& caption) {
        auto* m = new QMenu(caption, parent);
        m->setObjectName(name);
        if (auto* bar = qobject_cast<QMenuBar*>(parent))
            bar->addMenu(m);
        else if (auto* up = qobject_cast<QMenu*>(parent))
            up->addMenu(m);
        return m;
    };
    const auto commandItem = [this](QMenu* m, const QString& name, const QString& caption, int key, auto handler) {
        QAction* item = addItem(m, name, caption, key);
        item->setProperty("standIn", false);
        connect(item, &QAction::triggered, this, [item, handler] {
            if (itemReachable(item))
                handler();
        });
        return item;
    };

    // File
    mnuFile = menu(menuBar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuFNew = commandItem(mnuFile, QStringLiteral("mnuFNew"), QStringLiteral("&New"), Ctrl | Qt::Key_N,
                          [] { NewUntitledDocument(); });
    mnuFOpen = commandItem(mnuFile, QStringLiteral("mnuFOpen"), QStringLiteral("&Open..."), Ctrl | Qt::Key_O, [this] {
        OpenWithDialog(QString());
        UpdateTranslateMenus();
    });
    mnuFClose = commandItem(mnuFile, QStringLiteral("mnuFClose"), QStringLiteral("&Close"), 0, [this] { Kill(); });
    mnuFSave = addItem(mnuFile, QStringLiteral("mnuFSave"), QStringLiteral("&Save"), Ctrl | Qt::Key_S);
    connectItem(mnuFSave, &frmNotePad::mnuFSave_Click);
    mnuFSaveAs = addItem(mnuFile, QStringLiteral("mnuFSaveAs"), QStringLiteral("Save &As..."));
    connectItem(mnuFSaveAs, &frmNotePad::mnuFSaveAs_Click);
    mnuFSaveObject = addItem(mnuFile, QStringLiteral("mnuFSaveObject"), QStringLiteral("Save Ob&ject File"));
    mnuFSaveObject->setVisible(false);
    mnuFile->addSeparator();
    addItem(mnuFile, QStringLiteral("mnuFOpenTemplate"), QStringLiteral("Edit template ..."));
    addItem(mnuFile, QStringLiteral("mnuFBuild"), QStringLiteral("Build"));
    mnuFile->addSeparator();
    addItem(mnuFile, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print..."));
    addItem(mnuFile, QStringLiteral("mnuFilePrintSetup"), QStringLiteral("P&rint Setup..."));
    mnuFile->addSeparator();
    mnuFConfigure = menu(mnuFile, QStringLiteral("mnuFConfigure"), QStringLiteral("Conf&igure"));
    addItem(mnuFConfigure, QStringLiteral("mnuFCBoardType"), QStringLiteral("&Board Type"));
    addItem(mnuFConfigure, QStringLiteral("mnuHCDialect"), QStringLiteral("&Dialect"));
    mnuFConfigure->addSeparator();
    addItem(mnuFConfigure, QStringLiteral("mnuFCCommPort"), QStringLiteral("&Comm Port"));
    mnuAutoback = addItem(mnuFConfigure, QStringLiteral("mnuAutoback"), QStringLiteral("&AutoBack"));
    connectItem(mnuAutoback, &frmNotePad::mnuAutoback_Click);
    mnuFConfigure->addSeparator();
    mnuFont = addItem(mnuFConfigure, QStringLiteral("mnuFont"), QStringLiteral("Font"));
    connectItem(mnuFont, &frmNotePad::mnuFont_Click);
    mnuFile->addSeparator();
    mnuFTranslate = addItem(mnuFile, QStringLiteral("mnuFTranslate"), QStringLiteral("Translate for &Module"),
                            Shift | Qt::Key_F12);
    mnuFDownLoad = addItem(mnuFile, QStringLiteral("mnuFDownLoad"), QStringLiteral("&DownLoad to module"), Qt::Key_F12);
    mnuFtxltDownload =
        addItem(mnuFile, QStringLiteral("mnuFtxltDownload"), QStringLiteral("Translate && &GO!"), Ctrl | Qt::Key_F12);
    mnuFRebuild = addItem(mnuFile, QStringLiteral("mnuFRebuild"), QStringLiteral("Rebuild"), Ctrl | Shift | Qt::Key_F12);
    mnuFReloadAndGo =
        addItem(mnuFile, QStringLiteral("mnuFReloadAndGo"), QStringLiteral("Reload and Go"), Ctrl | Shift | Qt::Key_F11);
    addItem(mnuFile, QStringLiteral("mnuFPreprocess"), QStringLiteral("Pre-process"));
    mnuFile->addSeparator();
    mnuFExit = commandItem(mnuFile, QStringLiteral("mnuFExit"), QStringLiteral("E&xit"), 0, [this] {
        if (QWidget* main = mainWindow())
            main->close();
    });

    // Edit: the control's own numbered commands, on the active editor window.
    mnuEdit = menu(menuBar, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    const auto editCommand = [this, commandItem](const QString& name, const QString& caption, int key, int number) {
        return commandItem(mnuEdit, name, caption, key, [this, number] { activeControl(this)->ExecuteCmd(number); });
    };
    editCommand(QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"), Ctrl | Qt::Key_Z, EditorControl::CmdUndo);
    editCommand(QStringLiteral("mnuEditRedo"), QStringLiteral("&Redo"), Ctrl | Qt::Key_Y, EditorControl::CmdRedo);
    mnuEdit->addSeparator();
    editCommand(QStringLiteral("mnuECut"), QStringLiteral("Cu&t"), Ctrl | Qt::Key_X, EditorControl::CmdCut);
    editCommand(QStringLiteral("mnuECopy"), QStringLiteral("&Copy"), Ctrl | Qt::Key_C, EditorControl::CmdCopy);
    editCommand(QStringLiteral("mnuEPaste"), QStringLiteral("&Paste"), Ctrl | Qt::Key_V, EditorControl::CmdPaste);
    commandItem(mnuEdit, QStringLiteral("mnuEditDelete"), QStringLiteral("Delete"), 0, [this] { Text1->DeleteSel(); });
    mnuEdit->addSeparator();
    addItem(mnuEdit, QStringLiteral("mnuESelectAll"), QStringLiteral("Select &All"));
    commandItem(mnuEdit, QStringLiteral("mnuEditClearAll"), QStringLiteral("C&lear All"), 0, [] { ClearAllText(); });
    addItem(mnuEdit, QStringLiteral("mnuETime"), QStringLiteral("Time/&Date"));

    // Search: the control's search commands (its dialogs come with the find and replace boxes).
    mnuSearch = menu(menuBar, QStringLiteral("mnuSearch"), QStringLiteral("&Search"));
    const auto searchCommand = [this, commandItem](const QString& name, const QString& caption, int key, int number) {
        return commandItem(mnuSearch, name, caption, key, [this, number] { Text1->ExecuteCmd(number); });
    };
    searchCommand(QStringLiteral("mnuSFind"), QStringLiteral("&Find..."), Ctrl | Qt::Key_F, EditorControl::CmdFind);
    searchCommand(QStringLiteral("mnuSearchReplace"), QStringLiteral("&Replace..."), Ctrl | Qt::Key_H,
                  EditorControl::CmdReplace);
    searchCommand(QStringLiteral("mnuSFindNext"), QStringLiteral("Re&peat"), Qt::Key_F3, EditorControl::CmdRepeatFind);

    // Run (the simulator's commands)
    mnuRun = menu(menuBar, QStringLiteral("mnuRun"), QStringLiteral("&Run"));
    addItem(mnuRun, QStringLiteral("mnuRunReset"), QStringLiteral("R&eset"), Ctrl | Qt::Key_F7);
    addItem(mnuRun, QStringLiteral("mnuRunSetNext"), QStringLiteral("&Set Next instruction"), Ctrl | Qt::Key_F9);
    addItem(mnuRun, QStringLiteral("mnuRunStep"), QStringLiteral("Step highlighted line"), Qt::Key_F8);
    addItem(mnuRun, QStringLiteral("mnuRunSub"), QStringLiteral("Step S&ubroutine"), Shift | Qt::Key_F8);
    addItem(mnuRun, QStringLiteral("mnuRunGo"), QStringLiteral("&Go (from highlight)"), Qt::Key_F5);
    addItem(mnuRun, QStringLiteral("mnuRunRestart"), QStringLiteral("&Restart (from the top)"), Shift | Qt::Key_F5);
    addItem(mnuRun, QStringLiteral("mnuRunBreak"), QStringLiteral("&Breakpoint"), Qt::Key_F9);
    QMenu* permanent = menu(mnuRun, QStringLiteral("mnu"), QStringLiteral("&Permanent memory"));
    QAction* permOK = addItem(permanent, QStringLiteral("mnuPermOK"), QStringLiteral("&OK"));
    permOK->setCheckable(true);
    permOK->setChecked(true);
    addItem(permanent, QStringLiteral("mnuPermOld"), QStringLiteral("O&ld"))->setCheckable(true);
    addItem(permanent, QStringLiteral("mnuPermBad"), QStringLiteral("&No data"))->setCheckable(true);

    // Window
    mnuWindow = menu(menuBar, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    addItem(mnuWindow, QStringLiteral("mnuWCascade"), QStringLiteral("Cascade"));
    addItem(mnuWindow, QStringLiteral("mnuWindowTileHorizontal"), QStringLiteral("Tile Horizontal"));
    addItem(mnuWindow, QStringLiteral("mnuWindowTileVertical"), QStringLiteral("Tile Vertical"));
    mnuWindow->addSeparator();
    ColourPicker = addItem(mnuWindow, QStringLiteral("ColourPicker"), QStringLiteral("Colour Picker"));
    connectItem(ColourPicker, &frmNotePad::ColourPicker_Click);
    mnuWindow->addSeparator();
    addItem(mnuWindow, QStringLiteral("mnuWAnalog"), QStringLiteral("&Analog"), Ctrl | Qt::Key_A);
    addItem(mnuWindow, QStringLiteral("mnuWDataMem"), QStringLiteral("&Data Memory"), Ctrl | Qt::Key_D);
    addItem(mnuWindow, QStringLiteral("mnuWFP"), QStringLiteral("&Floating Point"), Ctrl | Qt::Key_P);
    addItem(mnuWindow, QStringLiteral("mnuWIOsim"), QStringLiteral("&Input/Output"), Ctrl | Qt::Key_I);
    addItem(mnuWindow, QStringLiteral("mnuWModule"), QStringLiteral("&Module"), Ctrl | Qt::Key_M);
    addItem(mnuWindow, QStringLiteral("mnuWLCD"), QStringLiteral("&RAZED"), Ctrl | Qt::Key_L);
    addItem(mnuWindow, QStringLiteral("mnuWRegisters"), QStringLiteral("&Registers"), Ctrl | Qt::Key_R);
    addItem(mnuWindow, QStringLiteral("mnUWindowTimers"), QStringLiteral("&Timers"), Ctrl | Qt::Key_T);
    addItem(mnuWindow, QStringLiteral("MnuWUV"), QStringLiteral("&UV"), Ctrl | Qt::Key_U);
    addItem(mnuWindow, QStringLiteral("mnuWQC"), QStringLiteral("OB&QC"), Ctrl | Qt::Key_Q);
    addItem(mnuWindow, QStringLiteral("mnuWNVEM"), QStringLiteral("&NVEM"));
    addItem(mnuWindow, QStringLiteral("mnuWSerial"), QStringLiteral("&Serial"));
    addItem(mnuWindow, QStringLiteral("mnuNexlo"), QStringLiteral("Nexlo"));
    mnuWindow->addSeparator();
    addItem(mnuWindow, QStringLiteral("mnuBackDrop"), QStringLiteral("Anti-static mat"), Ctrl | Qt::Key_B);

    // Connect
    mnuConnect = menu(menuBar, QStringLiteral("mnuConnect"), QStringLiteral("Connect"));
    addItem(mnuConnect, QStringLiteral("mnuPort"), QStringLiteral("COM Port"));
    addItem(mnuConnect, QStringLiteral("mnuModule"), QStringLiteral("Module window"));

    // Help
    mnuHelp = menu(menuBar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("Classic help file"), Qt::Key_F1);
    addItem(mnuHelp, QStringLiteral("mnuHelpDialectList"), QStringLiteral("Dialect listing"));
    hlpKeyWordHelp =
        addItem(mnuHelp, QStringLiteral("hlpKeyWordHelp"), QStringLiteral("KeyWord help (online)"), Ctrl | Qt::Key_F1);
    connectItem(hlpKeyWordHelp, &frmNotePad::hlpKeyWordHelp_Click);
    addItem(mnuHelp, QStringLiteral("mnuHelpWhatsNew"), QStringLiteral("&What's New (online)"));
    mnuH_MiniTute = menu(mnuHelp, QStringLiteral("mnuH_MiniTute"), QStringLiteral("&Mini tutorials"));
    addItem(mnuHelp, QStringLiteral("mnuHQuickLane"), QStringLiteral("&Quick-lane Tutorial"));
    addItem(mnuHelp, QStringLiteral("mnuHelpTutorial"), QStringLiteral("&Classic Tutorial"));
    mnuHelp->addSeparator();
    QMenu* online = menu(mnuHelp, QStringLiteral("mnuH_Online"), QStringLiteral("Other online resources"));
    addItem(online, QStringLiteral("mnuHContactUs"), QStringLiteral("Contact us"));
    QMenu* knowledgeBase = menu(online, QStringLiteral("mnuHMVH"), QStringLiteral("Morva Knowledge Base"));
    addItem(knowledgeBase, QStringLiteral("mnuMVH_Controllers"), QStringLiteral("Controller documentation"));
    addItem(knowledgeBase, QStringLiteral("mnuMVH_Tutes"), QStringLiteral("Tutorials"));
    addItem(knowledgeBase, QStringLiteral("mnuMVH_ProgRef"), QStringLiteral("Programming reference"));
    mnuHelp->addSeparator();
    addItem(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About"));
    mnuHSecrets = addItem(mnuHelp, QStringLiteral("mnuHSecrets"), QStringLiteral("Secret features"));
    mnuHSecrets->setVisible(false);
}

// Stand-in until the mini-tutorial player is built: the menu offers only its first item.
void frmNotePad::BuildMiniTutorialsMenu()
{
    if (mnuH_MiniTute->actions().isEmpty())
        addItem(mnuH_MiniTute, QStringLiteral("mnuAutoDem"), QStringLiteral("Intro (Quick tour)"));
}

void frmNotePad::SetEditingEnabled(bool enabled)
{
    mnuFile->setEnabled(enabled);
    mnuEdit->setEnabled(enabled);
    mnuSearch->setEnabled(enabled);
    Text1->setEnabled(enabled);
}

void frmNotePad::UpdateTranslateMenus()
{
    mnuFDownLoad->setEnabled(true);
    mnuFtxltDownload->setEnabled(State().comms.Connected);
    // Stand-in until the builder is built: no build script has been used.
    mnuFRebuild->setEnabled(false);
    mnuFReloadAndGo->setEnabled(!IsUntitledDocument(fields_, windowTitle()));
}

// Stand-in until the simulator is built: there is no simulation context to rebuild.
void frmNotePad::RebuildSimulationContext()
{
    ++contextRebuilds_;
}

// Stand-in until the image writer is built: nothing is written.
void frmNotePad::WriteImageFile(const QString&)
{
}

} // namespace morva
