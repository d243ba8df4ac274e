// The editor window's menus and their commands, and the routines of parts of the program that
// are not built yet, each doing the least its callers rely on.
#include "editor/core/DocumentFields.h"
#include "editor/core/EditorHelp.h"
#include "editor/core/ImageFiles.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/ControlText.h"
#include "editor/ui/Printing.h"
#include "editor/ui/SearchDialogs.h"
#include "editor/ui/TranslateCommands.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"
#include "editor/ui/EditorDialogs.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/AppState.h"
#include "shell/core/CommandLineSwitches.h"
#include "shell/core/ErrorBox.h"
#include "shell/core/Folders.h"
#include "shell/core/HelpService.h"
#include "shell/core/MainWindowRequests.h"
#include "shell/core/MakerSite.h"
#include "shell/core/ModalWindow.h"
#include "shell/core/ProgramFolder.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/Services.h"
#include "shell/core/WindowMenuToggle.h"
#include "shell/core/WindowPlacement.h"
#include "shell/ui/frmBackground.h"
#include "shell/ui/frmSecrets.h"
#include "translator/core/DocumentSymbols.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace morva {

namespace {

constexpr int Ctrl = int(Qt::ControlModifier);
constexpr int Shift = int(Qt::ShiftModifier);
// The serial-device panel's remember-visibility request, which the panel ignores.
constexpr int TspRememberRequest = 20;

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

// A page of the maker's web site; while no site address is set, a box says why nothing opens.
void openMakerPage(const QString& path, QObject* owner)
{
    if (!ReportNoMakerSite(path))
        ShellOpen(MakerSitePage(path), owner);
}

QMenu* addMenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, parent);
    m->setObjectName(name);
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(m);
    else if (auto* up = qobject_cast<QMenu*>(parent))
        up->addMenu(m);
    return m;
}

} // namespace

QStringList& StandInMenuClicks()
{
    static QStringList clicks;
    return clicks;
}

QAction* frmNotePad::addItem(QMenu* menu, const QString& name, const QString& caption, int key,
                             std::function<void()> command)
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
    if (!command)
        command = [name] { StandInMenuClicks().append(name); };
    menuCommands_.insert(name, std::move(command));
    connect(item, &QAction::triggered, this, [this, item, name] {
        if (itemReachable(item))
            RunMenuCommand(name);
    });
    return item;
}

QAction* frmNotePad::addItem(QMenu* menu, const QString& name, const QString& caption, int key,
                             void (frmNotePad::*handler)())
{
    return addItem(menu, name, caption, key, [this, handler] { (this->*handler)(); });
}

bool frmNotePad::RunMenuCommand(const QString& item)
{
    const auto found = menuCommands_.constFind(item);
    if (found == menuCommands_.constEnd())
        return false;
    // The command may close this window: it runs on a copy.
    const std::function<void()> command = found.value();
    command();
    return true;
}

void frmNotePad::BuildMenus()
{
    // File
    mnuFile = addMenu(menuBar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuFNew = addItem(mnuFile, QStringLiteral("mnuFNew"), QStringLiteral("&New"), Ctrl | Qt::Key_N,
                      [] { NewUntitledDocument(); });
    mnuFOpen = addItem(mnuFile, QStringLiteral("mnuFOpen"), QStringLiteral("&Open..."), Ctrl | Qt::Key_O, [this] {
        OpenWithDialog(QString());
        UpdateTranslateMenus();
    });
    mnuFClose = addItem(mnuFile, QStringLiteral("mnuFClose"), QStringLiteral("&Close"), 0, [this] { Kill(); });
    mnuFSave = addItem(mnuFile, QStringLiteral("mnuFSave"), QStringLiteral("&Save"), Ctrl | Qt::Key_S,
                       &frmNotePad::mnuFSave_Click);
    mnuFSaveAs = addItem(mnuFile, QStringLiteral("mnuFSaveAs"), QStringLiteral("Save &As..."), 0,
                         &frmNotePad::mnuFSaveAs_Click);
    mnuFSaveObject = addItem(mnuFile, QStringLiteral("mnuFSaveObject"), QStringLiteral("Save Ob&ject File"), 0,
                             &frmNotePad::mnuFSaveObject_Click);
    mnuFSaveObject->setVisible(false);
    mnuFile->addSeparator();
    addItem(mnuFile, QStringLiteral("mnuFOpenTemplate"), QStringLiteral("Edit template ..."), 0, [] { EditTemplate(); });
    addItem(mnuFile, QStringLiteral("mnuFBuild"), QStringLiteral("Build"), 0, [] { ShowBuildExplanation(); });
    mnuFile->addSeparator();
    mnuFilePrint = addItem(mnuFile, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print..."), 0,
                           [this] { PrintDocument(this); });
    // The page set-up dialog is opened by nothing: the item is never shown.
    mnuFilePageSetup = addItem(mnuFile, QStringLiteral("mnuFilePageSetup"), QStringLiteral("Page Se&tup..."));
    mnuFilePageSetup->setVisible(false);
    mnuFilePrintSetup = addItem(mnuFile, QStringLiteral("mnuFilePrintSetup"), QStringLiteral("P&rint Setup..."), 0,
                                [] { ShowPrintSetup(); });
    mnuFile->addSeparator();
    mnuFConfigure = addMenu(mnuFile, QStringLiteral("mnuFConfigure"), QStringLiteral("Conf&igure"));
    addItem(mnuFConfigure, QStringLiteral("mnuFCBoardType"), QStringLiteral("&Board Type"), 0, [] {
        if (!ShowModalWindow(BoardTypeWindowName))
            StandInMenuClicks().append(QStringLiteral("mnuFCBoardType"));
    });
    addItem(mnuFConfigure, QStringLiteral("mnuHCDialect"), QStringLiteral("&Dialect"), 0,
            &frmNotePad::mnuHCDialect_Click);
    mnuFConfigure->addSeparator();
    addItem(mnuFConfigure, QStringLiteral("mnuFCCommPort"), QStringLiteral("&Comm Port"), 0, [] {
        if (!ShowModalWindow(SetPortWindowName))
            StandInMenuClicks().append(QStringLiteral("mnuFCCommPort"));
    });
    mnuAutoback = addItem(mnuFConfigure, QStringLiteral("mnuAutoback"), QStringLiteral("&AutoBack"), 0,
                          &frmNotePad::mnuAutoback_Click);
    mnuFConfigure->addSeparator();
    mnuFont = addItem(mnuFConfigure, QStringLiteral("mnuFont"), QStringLiteral("&Font"), 0, &frmNotePad::mnuFont_Click);
    mnuFile->addSeparator();
    mnuFTranslate = addItem(mnuFile, QStringLiteral("mnuFTranslate"), QStringLiteral("Translate for &Module"),
                            Shift | Qt::Key_F12, [this] { Translate(1); });
    mnuFDownLoad = addItem(mnuFile, QStringLiteral("mnuFDownLoad"), QStringLiteral("&DownLoad to module"), Qt::Key_F12,
                           &frmNotePad::mnuFDownLoad_Click);
    mnuFtxltDownload = addItem(mnuFile, QStringLiteral("mnuFtxltDownload"), QStringLiteral("Translate && &GO!"),
                               Ctrl | Qt::Key_F12, &frmNotePad::TranslateAndGo);
    mnuFRebuild = addItem(mnuFile, QStringLiteral("mnuFRebuild"), QStringLiteral("Rebuild"), Ctrl | Shift | Qt::Key_F12,
                          [] { Rebuild(); });
    mnuFReloadAndGo = addItem(mnuFile, QStringLiteral("mnuFReloadAndGo"), QStringLiteral("Reload and Go"),
                              Ctrl | Shift | Qt::Key_F11, [this] { ReloadAndGo(document_->FilePath()); });
    addItem(mnuFile, QStringLiteral("mnuFPreprocess"), QStringLiteral("Pre-process"), 0, &frmNotePad::mnuFPreprocess_Click);
    mnuFile->addSeparator();
    mnuFExit = addItem(mnuFile, QStringLiteral("mnuFExit"), QStringLiteral("E&xit"), 0, [this] {
        if (QWidget* main = mainWindow())
            main->close();
    });
    const QStringList recent = {QStringLiteral("-"), QStringLiteral("RecentFile1"), QStringLiteral("RecentFile2"),
                                QStringLiteral("RecentFile3"), QStringLiteral("RecentFile4")};
    for (int i = 0; i < recent.size(); ++i) {
        const QString name = QStringLiteral("mnuRecentFile") + QString::number(i);
        QAction* item = addItem(mnuFile, name, recent.at(i));
        menuCommands_.insert(name, [item] { OpenSourceFile(item->text(), false); });
        item->setVisible(false);
        mnuRecentFile.append(item);
    }

    // Edit: the control's own numbered commands, on the active editor window.
    mnuEdit = addMenu(menuBar, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    const auto editCommand = [this](const QString& name, const QString& caption, int key, int number) {
        return addItem(mnuEdit, name, caption, key, [this, number] { activeControl(this)->ExecuteCmd(number); });
    };
    editCommand(QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"), Ctrl | Qt::Key_Z, EditorControl::CmdUndo);
    editCommand(QStringLiteral("mnuEditRedo"), QStringLiteral("&Redo"), Ctrl | Qt::Key_Y, EditorControl::CmdRedo);
    mnuEdit->addSeparator();
    editCommand(QStringLiteral("mnuECut"), QStringLiteral("Cu&t"), Ctrl | Qt::Key_X, EditorControl::CmdCut);
    editCommand(QStringLiteral("mnuECopy"), QStringLiteral("&Copy"), Ctrl | Qt::Key_C, EditorControl::CmdCopy);
    editCommand(QStringLiteral("mnuEPaste"), QStringLiteral("&Paste"), Ctrl | Qt::Key_V, EditorControl::CmdPaste);
    addItem(mnuEdit, QStringLiteral("mnuEditDelete"), QStringLiteral("Delete"), 0, [this] { Text1->DeleteSel(); });
    mnuEdit->addSeparator();
    addItem(mnuEdit, QStringLiteral("mnuESelectAll"), QStringLiteral("Select &All"), 0,
            &frmNotePad::mnuESelectAll_Click);
    addItem(mnuEdit, QStringLiteral("mnuEditClearAll"), QStringLiteral("C&lear All"), 0, [] { ClearAllText(); });
    addItem(mnuEdit, QStringLiteral("mnuETime"), QStringLiteral("Time/&Date"), 0, &frmNotePad::mnuETime_Click);

    // Search: the control's search commands, which bring up the find and replace dialogs.
    mnuSearch = addMenu(menuBar, QStringLiteral("mnuSearch"), QStringLiteral("&Search"));
    const auto searchItem = [this](const QString& name, const QString& caption, int key, int number) {
        return addItem(mnuSearch, name, caption, key, [this, number] { Text1->ExecuteCmd(number); });
    };
    searchItem(QStringLiteral("mnuSFind"), QStringLiteral("&Find..."), Ctrl | Qt::Key_F, EditorControl::CmdFind);
    searchItem(QStringLiteral("mnuSearchReplace"), QStringLiteral("&Replace..."), Ctrl | Qt::Key_H,
               EditorControl::CmdReplace);
    searchItem(QStringLiteral("mnuSFindNext"), QStringLiteral("Re&peat"), Qt::Key_F3, EditorControl::CmdRepeatFind);

    // Options: hidden, never shown.
    mnuOptions = addMenu(menuBar, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    mnuOptions->menuAction()->setVisible(false);
    mnuOToolbar = addItem(mnuOptions, QStringLiteral("mnuOToolbar"), QStringLiteral("&Toolbar"), 0,
                          &frmNotePad::mnuOToolbar_Click);
    mnuOToolbar->setCheckable(true);
    mnuOptions->addSeparator();
    mnuEditWrap = addItem(mnuOptions, QStringLiteral("mnuEditWrap"), QStringLiteral("&Wrap"), 0, [] { ToggleAutoWrap(); });
    mnuEditWrap->setCheckable(true);
    mnuEditWordWrap = addItem(mnuOptions, QStringLiteral("mnuEditWordWrap"), QStringLiteral("Wrap W&hole Words"), 0,
                              &frmNotePad::mnuEditWordWrap_Click);
    mnuEditWordWrap->setCheckable(true);
    mnuEditWordWrap->setChecked(true);
    mnuOptions->addSeparator();
    mnuOptionsDragDrop = addItem(mnuOptions, QStringLiteral("mnuOptionsDragDrop"),
                                 QStringLiteral("&Drag && Drop Blocks"), 0, &frmNotePad::mnuOptionsDragDrop_Click);
    mnuOptionsDragDrop->setCheckable(true);
    mnuOptionsDragDrop->setChecked(true);
    connect(mnuOptions, &QMenu::aboutToShow, this, &frmNotePad::mnuOptions_Open);

    // Run (the simulator's commands)
    mnuRun = addMenu(menuBar, QStringLiteral("mnuRun"), QStringLiteral("&Run"));
    const auto runItem = [this](const QString& name, const QString& caption, int key, RunCommand command) {
        return addItem(mnuRun, name, caption, key, [this, name, command] { runCommand(name, command); });
    };
    runItem(QStringLiteral("mnuRunReset"), QStringLiteral("R&eset"), Ctrl | Qt::Key_F7, RunCommand::Reset);
    runItem(QStringLiteral("mnuRunSetNext"), QStringLiteral("&Set Next instruction"), Ctrl | Qt::Key_F9,
            RunCommand::SetNext);
    runItem(QStringLiteral("mnuRunStep"), QStringLiteral("Step highlighted line"), Qt::Key_F8, RunCommand::Step);
    runItem(QStringLiteral("mnuRunSub"), QStringLiteral("Step S&ubroutine"), Shift | Qt::Key_F8,
            RunCommand::StepSubroutine);
    runItem(QStringLiteral("mnuRunGo"), QStringLiteral("&Go (from highlight)"), Qt::Key_F5, RunCommand::Go);
    runItem(QStringLiteral("mnuRunRestart"), QStringLiteral("&Restart (from the top)"), Shift | Qt::Key_F5,
            RunCommand::Restart);
    mnuRunBreak = runItem(QStringLiteral("mnuRunBreak"), QStringLiteral("&Breakpoint"), Qt::Key_F9, RunCommand::Break);
    QMenu* permanent = addMenu(mnuRun, QStringLiteral("mnu"), QStringLiteral("&Permanent memory"));
    const auto permItem = [this, permanent](const QString& name, const QString& caption, int mode) {
        QAction* item = addItem(permanent, name, caption, 0, [this, name, mode] { setPermRecallMode(name, mode); });
        item->setCheckable(true);
        return item;
    };
    mnuPermOK = permItem(QStringLiteral("mnuPermOK"), QStringLiteral("&OK"), 0);
    mnuPermOld = permItem(QStringLiteral("mnuPermOld"), QStringLiteral("O&ld"), 1);
    mnuPermBad = permItem(QStringLiteral("mnuPermBad"), QStringLiteral("&No data"), 2);
    ShowPermRecallMode(0);

    // Window
    mnuWindow = addMenu(menuBar, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    addItem(mnuWindow, QStringLiteral("mnuWCascade"), QStringLiteral("Cascade"), 0, [this] { ArrangeWindows(Cascade); });
    addItem(mnuWindow, QStringLiteral("mnuWindowTileHorizontal"), QStringLiteral("Tile Horizontal"), 0,
            [this] { ArrangeWindows(TileHorizontal); });
    addItem(mnuWindow, QStringLiteral("mnuWindowTileVertical"), QStringLiteral("Tile Vertical"), 0,
            [this] { ArrangeWindows(TileVertical); });
    mnuWindow->addSeparator();
    ColourPicker = addItem(mnuWindow, QStringLiteral("ColourPicker"), QStringLiteral("Colour Picker"), 0,
                           &frmNotePad::ColourPicker_Click);
    mnuWindow->addSeparator();
    const auto toggle = [this](const QString& name, const QString& caption, int key, const QString& window, int code) {
        return addItem(mnuWindow, name, caption, key, [this, window, code] { ToggleWindow(window, code); });
    };
    toggle(QStringLiteral("mnuWAnalog"), QStringLiteral("&Analog"), Ctrl | Qt::Key_A, QStringLiteral("frmAnalog"), AnalogRememberVisibility);
    toggle(QStringLiteral("mnuWDataMem"), QStringLiteral("&Data Memory"), Ctrl | Qt::Key_D, QStringLiteral("frmDataMem"), DataMemRememberVisibility);
    toggle(QStringLiteral("mnuWFP"), QStringLiteral("&Floating Point"), Ctrl | Qt::Key_P, QStringLiteral("frmFPoint"), FPointRememberVisibility);
    toggle(QStringLiteral("mnuWIOsim"), QStringLiteral("&Input/Output"), Ctrl | Qt::Key_I, IOWindowName, IoRememberVisibility);
    toggle(QStringLiteral("mnuWModule"), QStringLiteral("&Module"), Ctrl | Qt::Key_M, CommsWindowName, NoRememberRequest);
    toggle(QStringLiteral("mnuWLCD"), QStringLiteral("&RAZED"), Ctrl | Qt::Key_L, QStringLiteral("frmLCD"), LcdRememberVisibility);
    toggle(QStringLiteral("mnuWRegisters"), QStringLiteral("&Registers"), Ctrl | Qt::Key_R, RegisterWindowName, RegisterRememberVisibility);
    toggle(QStringLiteral("mnUWindowTimers"), QStringLiteral("&Timers"), Ctrl | Qt::Key_T, QStringLiteral("frmTimers"), TimersRememberVisibility);
    addItem(mnuWindow, QStringLiteral("MnuWUV"), QStringLiteral("&UV"), Ctrl | Qt::Key_U, [this] {
        // Pending window events run first.
        DoEvents();
        ToggleWindow(QStringLiteral("frmUV"), UVRememberVisibility);
    });
    toggle(QStringLiteral("mnuWQC"), QStringLiteral("OB&QC"), Ctrl | Qt::Key_Q, QStringLiteral("frmOBQC"), NoRememberRequest);
    toggle(QStringLiteral("mnuWNVEM"), QStringLiteral("&NVEM"), 0, NvemWindowName, NvemRememberVisibility);
    toggle(QStringLiteral("mnuWSerial"), QStringLiteral("&Serial"), 0, QStringLiteral("frmSIO"), NoRememberRequest);
    // The serial-device panel toggles itself: it warns, when it shows, that the feature is
    // discontinued.
    addItem(mnuWindow, QStringLiteral("mnuWTSP"), QStringLiteral("TS&P"), 0, [this] {
        if (auto* panel = dynamic_cast<WindowMenuToggle*>(Windows().Find(QStringLiteral("frmTSP"))))
            panel->ToggleShown();
        else
            ToggleWindow(QStringLiteral("frmTSP"), TspRememberRequest);
    });
    // The instruction keypad has no menu entry of its own elsewhere: it is toggled here.
    toggle(QStringLiteral("mnuWCommandPad"), QStringLiteral("&CommandPad"), 0, QStringLiteral("frmCommandPad"),
           CommandPadRememberVisibility);
    toggle(QStringLiteral("mnuNexlo"), QStringLiteral("Nexlo"), 0, QStringLiteral("frmNexlo"), NoRememberRequest);
    mnuWindow->addSeparator();
    addItem(mnuWindow, QStringLiteral("mnuBackDrop"), QStringLiteral("Anti-static mat"), Ctrl | Qt::Key_B,
            [] { ToggleBackground(); });

    // Connect
    mnuConnect = addMenu(menuBar, QStringLiteral("mnuConnect"), QStringLiteral("&Connect"));
    addItem(mnuConnect, QStringLiteral("mnuPort"), QStringLiteral("COM &Port"), 0, [] {
        if (!ShowModalWindow(SetPortWindowName))
            StandInMenuClicks().append(QStringLiteral("mnuPort"));
    });
    addItem(mnuConnect, QStringLiteral("mnuModule"), QStringLiteral("&Module window"), 0, [] {
        if (PlaceableWindow* comms = FindPlacement(QStringLiteral("frmComms")))
            comms->SetVisible(true);
    });

    // Help
    mnuHelp = addMenu(menuBar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("Classic help file"), Qt::Key_F1,
            [] { HelpShowTopic(HelpClassicContents); });
    addItem(mnuHelp, QStringLiteral("mnuHelpDialectList"), QStringLiteral("Dialect listing"), 0,
            [this] { ShellOpen(DialectListFolder() + QStringLiteral("instlist.html"), this); });
    hlpKeyWordHelp = addItem(mnuHelp, QStringLiteral("hlpKeyWordHelp"), QStringLiteral("KeyWord help (online)"),
                             Ctrl | Qt::Key_F1, &frmNotePad::hlpKeyWordHelp_Click);
    mnuHSearch = addItem(mnuHelp, QStringLiteral("mnuHSearch"), QStringLiteral("&Instruction lookup"),
                         Shift | Qt::Key_F1, &frmNotePad::mnuHSearch_Click);
    mnuHSearch->setVisible(false);
    addItem(mnuHelp, QStringLiteral("mnuHInstructions"), QStringLiteral("&Instructions"), 0,
            [] { ShowInstructionsHelp(); })
        ->setVisible(false);
    addItem(mnuHelp, QStringLiteral("mnuExamples"), QStringLiteral("Examples"), 0,
            [] { OpenWithDialog(ProgramFile(QStringLiteral("examples"))); })
        ->setVisible(false);
    addItem(mnuHelp, QStringLiteral("mnuHelpWhatsNew"), QStringLiteral("&What's New (online)"), 0,
            [this] { openMakerPage(QStringLiteral("/morva32_dl.htm"), this); });
    mnuH_MiniTute = addMenu(mnuHelp, QStringLiteral("mnuH_MiniTute"), QStringLiteral("&Mini tutorials"));
    addItem(mnuHelp, QStringLiteral("mnuHQuickLane"), QStringLiteral("&Quick-lane Tutorial"), 0,
            [] { HelpShowTopic(HelpQuickLaneTutorial); });
    addItem(mnuHelp, QStringLiteral("mnuHelpTutorial"), QStringLiteral("&Classic Tutorial"), 0,
            [] { ShowTutorialHelp(); });
    mnuHelp->addSeparator();
    QMenu* online = addMenu(mnuHelp, QStringLiteral("mnuH_Online"), QStringLiteral("Other &online resources"));
    const auto page = [this](QMenu* m, const QString& name, const QString& caption, const QString& path) {
        addItem(m, name, caption, 0, [this, path] { openMakerPage(path, this); });
    };
    page(online, QStringLiteral("mnuHContactUs"), QStringLiteral("Contact us"), QStringLiteral("/contact_form.htm"));
    QMenu* knowledgeBase = addMenu(online, QStringLiteral("mnuHMVH"), QStringLiteral("Morva &Knowledge Base"));
    page(knowledgeBase, QStringLiteral("mnuMVH_Controllers"), QStringLiteral("Controller documentation"),
         QStringLiteral("/mvh/2740.htm"));
    page(knowledgeBase, QStringLiteral("mnuMVH_Tutes"), QStringLiteral("Tutorials"), QStringLiteral("/mvh/1975.htm"));
    page(knowledgeBase, QStringLiteral("mnuMVH_ProgRef"), QStringLiteral("Programming reference"),
         QStringLiteral("/mvh/617.htm"));
    addItem(mnuHelp, QStringLiteral("mnuProducts"), QStringLiteral("Products"), 0, [] { HelpShowTopic(HelpProducts); })
        ->setVisible(false);
    mnuHelp->addSeparator();
    addItem(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About"), 0,
            [this] { Dialogs().About(mainWindow()); });
    mnuHSecrets = addItem(mnuHelp, QStringLiteral("mnuHSecrets"), QStringLiteral("Secret features"), 0,
                          [] { ShowSecrets(); });
    mnuHSecrets->setVisible(false);
}

// The Mini tutorials submenu, from the tutorial index.
void frmNotePad::BuildMiniTutorialsMenu()
{
    FillMiniTutorialsMenu(mnuH_MiniTute);
}

void frmNotePad::SetEditingEnabled(bool enabled)
{
    // The window's keys act while the focus is inside it: when the control that has the focus
    // is disabled, the window itself takes the focus, which would otherwise leave the window.
    if (!enabled && Text1->hasFocus())
        setFocus();
    mnuFile->setEnabled(enabled);
    mnuEdit->setEnabled(enabled);
    mnuSearch->setEnabled(enabled);
    Text1->setEnabled(enabled);
}

void frmNotePad::UpdateTranslateMenus()
{
    mnuFDownLoad->setEnabled(true);
    mnuFtxltDownload->setEnabled(State().comms.Connected);
    mnuFRebuild->setEnabled(!State().editor.LastBuildScript.isEmpty());
    mnuFReloadAndGo->setEnabled(!document_->IsUntitled());
}

LineSource& frmNotePad::Lines()
{
    return *text_;
}

// ---- commands ----

void frmNotePad::runCommand(const QString& item, RunCommand command)
{
    if (!commands_->Run(command))
        StandInMenuClicks().append(item);
}

void frmNotePad::setPermRecallMode(const QString& item, int mode)
{
    if (run_)
        run_->SetPermRecallMode(mode);
    else
        StandInMenuClicks().append(item);
}

void frmNotePad::ShowPermRecallMode(int mode)
{
    // A checkable item flips its own tick when clicked: every item is set, the clicked one too.
    // Another mode leaves the ticks as they are.
    const QList<QAction*> items = {mnuPermOK, mnuPermOld, mnuPermBad};
    if (mode < 0 || mode >= items.size())
        return;
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == mode);
}

void frmNotePad::ShowBreakCaption(bool running)
{
    mnuRunBreak->setText(running ? QStringLiteral("&Break (Stop)") : QStringLiteral("&Breakpoint"));
}

void frmNotePad::searchCommand(int command)
{
    switch (command) {
    case EditorControl::CmdFind:
        ShowFindDialog();
        break;
    case EditorControl::CmdReplace:
        ShowReplaceDialog();
        break;
    case EditorControl::CmdRepeatFind:
        // With nothing to repeat, the search starts with its dialog.
        if (!RepeatLastSearch())
            ShowFindDialog();
        break;
    default:
        break;
    }
}

void frmNotePad::mnuHCDialect_Click()
{
    CallArgs args;
    args[1] = QString::number(document_->Fields().DocumentDialect);
    Windows().CallForm(DialectsWindowName, DialectsShowDialog, args);
    // Whatever is in force now, also after Cancel, is the document's dialect.
    document_->Fields().DocumentDialect = State().instructions.CurrentDialect;
}

void frmNotePad::mnuESelectAll_Click()
{
    // Selecting everything keeps the view where it was.
    const int firstLine = Text1->firstVisibleLine();
    activeControl(this)->ExecuteCmd(EditorControl::CmdSelectAll);
    Text1->setFirstVisibleLine(firstLine);
}

QString frmNotePad::TimeDateText(const QDateTime& when)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // A time of day is typed without its time zone.
    timeFormat.remove(u't');
    timeFormat = timeFormat.trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat);
}

void frmNotePad::mnuETime_Click()
{
    // Typed into the focused control as if from the keyboard, so that overtype is honoured.
    QWidget* target = QApplication::focusWidget();
    if (!target || qobject_cast<QMenu*>(target) || qobject_cast<QMenuBar*>(target))
        target = Text1;
    for (const QChar c : TimeDateText(Now())) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void frmNotePad::mnuHSearch_Click()
{
    const QString word = Text1->WordAtCaret().trimmed();
    if (!word.isEmpty())
        HelpSearchKeyword(word);
}

void frmNotePad::mnuOToolbar_Click()
{
    ToggleToolbar(mnuOToolbar);
}

void frmNotePad::mnuEditWordWrap_Click()
{
    EditorControl* c = activeControl(this);
    c->SetWrapWholeWords(!c->WrapWholeWords());
}

void frmNotePad::mnuOptionsDragDrop_Click()
{
    EditorControl* c = activeControl(this);
    c->SetSelDragDropEnable(!c->SelDragDropEnable());
}

void frmNotePad::mnuOptions_Open()
{
    if (QWidget* main = mainWindow()) {
        if (auto* toolbar = main->findChild<QWidget*>(QStringLiteral("picToolbar")))
            mnuOToolbar->setChecked(toolbar->isVisible());
    }
    EditorControl* c = activeControl(this);
    mnuOptionsDragDrop->setChecked(c->SelDragDropEnable());
    mnuEditWordWrap->setChecked(c->WrapWholeWords());
    mnuEditWrap->setChecked(c->WrapAutomatically());
}

void frmNotePad::ToggleWindow(const QString& window, int rememberCode)
{
    PlaceableWindow* placed = FindPlacement(window);
    if (window == QLatin1String("frmIOsim")) {
        // The I/O window can be kept from showing by the command line.
        if (placed && placed->Visible())
            placed->SetVisible(false);
        else if (State().shell.CommandLine.contains(QLatin1String("/NoIO")))
            ShowNoIONotice();
        else if (placed)
            placed->SetVisible(true);
    } else if (placed) {
        placed->SetVisible(!placed->Visible());
    }
    if (rememberCode != 0) {
        CallArgs args;
        Windows().CallForm(window, rememberCode, args);
    }
}

void frmNotePad::ArrangeWindows(int arrangement)
{
    QMdiArea* area = mdiArea();
    if (!area)
        return;
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    }
    for (QMdiSubWindow* w : windows) {
        if (w->isMaximized())
            w->showNormal();
    }
    if (arrangement == Cascade) {
        area->cascadeSubWindows();
        return;
    }
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QRect r;
        if (arrangement == TileHorizontal) {
            const int top = space.top() + space.height() * i / n;
            const int bottom = space.top() + space.height() * (i + 1) / n;
            r = QRect(space.left(), top, space.width(), bottom - top);
        } else {
            const int left = space.left() + space.width() * i / n;
            const int right = space.left() + space.width() * (i + 1) / n;
            r = QRect(left, space.top(), right - left, space.height());
        }
        windows.at(n - 1 - i)->setGeometry(r);
    }
}

} // namespace morva
