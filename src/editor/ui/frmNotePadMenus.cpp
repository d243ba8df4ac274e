// The editor window's menus and their commands.
#include "editor/core/DocumentFields.h"
#include "editor/core/EditorHelp.h"
#include "editor/core/EditorState.h"
#include "editor/core/ImageFiles.h"
#include "editor/ui/ControlText.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/Printing.h"
#include "editor/ui/SearchDialogs.h"
#include "editor/ui/TranslateCommands.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/DialectsRequests.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/HelpService.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowMenuToggle.h"
#include "shell/core/windows/WindowPlacement.h"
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
EditorControl* activeControl(const frmNotePad* self)
{
    frmNotePad* active = self->List().Active();
    return active ? active->Text1 : self->Text1;
}

// A page of the maker's web site; while no site address is set, a box says why nothing opens.
void openMakerPage(const QString& path, QObject* owner)
{
    if (!ReportNoMakerSite(path))
        ShellOpen(MakerSitePage(path), owner);
}

using MenuCommand = std::function<void(frmNotePad&, QAction&)>;

} // namespace

// ---- the menus as a table ----

// One row of the menu table: a menu, an item or a separator line, in the order the menus show
// them. Every row names the menu it belongs to ("" is the menu bar).
struct frmNotePad::MenuRow {
    const char* menu;
    const char* name;     // the object name; "-" a separator line
    const char* caption = ""; // "&" marks the access letter
    int key = 0;          // the shortcut, which acts while the focus is inside the window
    MenuCommand command = {}; // a click; an item without one does nothing (UnhandledCommands)
    unsigned flags = 0;   // MenuFlag
    QAction* frmNotePad::*item = nullptr; // the member that keeps the item
    QMenu* frmNotePad::*submenu = nullptr; // the member that keeps the menu
    // The enabled state the File menu's translate items take (UpdateTranslateMenus); none: the
    // item stays as it is.
    bool (*enabledWhen)(const frmNotePad&) = nullptr;
    // The check mark an Options item takes when its menu opens.
    bool (*checkedWhen)(const frmNotePad&, const QAction&) = nullptr;
};

const std::vector<frmNotePad::MenuRow>& frmNotePad::MenuTable()
{
    using W = frmNotePad;
    using C = EditorControl;
    // The commands of the rows.
    const auto click = [](void (W::*handler)()) -> MenuCommand {
        return [handler](W& w, QAction&) { (w.*handler)(); };
    };
    const auto call = [](void (*routine)()) -> MenuCommand { return [routine](W&, QAction&) { routine(); }; };
    // A routine on the list of editor windows the window belongs to.
    const auto listed = [](void (*routine)(DocumentList&)) -> MenuCommand {
        return [routine](W& w, QAction&) { routine(w.List()); };
    };
    // The control's own numbered commands, on the active editor window's control.
    const auto edit = [](int number) -> MenuCommand {
        return [number](W& w, QAction&) { activeControl(&w)->ExecuteCmd(number); };
    };
    // The control's search commands, which bring up the find and replace dialogs.
    const auto search = [](int number) -> MenuCommand {
        return [number](W& w, QAction&) { w.Text1->ExecuteCmd(number); };
    };
    const auto run = [](RunCommand command) -> MenuCommand {
        return [command](W& w, QAction& item) { w.runCommand(item.objectName(), command); };
    };
    const auto permanent = [](int mode) -> MenuCommand {
        return [mode](W& w, QAction& item) { w.setPermRecallMode(item.objectName(), mode); };
    };
    // A simulator window's visibility flipped, then its remember-visibility request.
    using Targets = EditorMenuWindows;
    const auto toggle = [](ToggledWindow Targets::*window) -> MenuCommand {
        return [window](W& w, QAction&) { w.ToggleWindow(w.MenuWindows().*window); };
    };
    const auto arrange = [](Arrangement arrangement) -> MenuCommand {
        return [arrangement](W& w, QAction&) { w.ArrangeWindows(arrangement); };
    };
    // A modal dialog of another window; while none is registered, the click does nothing.
    const auto modal = [](QString Targets::*window) -> MenuCommand {
        return [window](W& w, QAction& item) {
            if (!ShowModalWindow(Windows(), w.MenuWindows().*window))
                w.menuItemUnhandled(item.objectName());
        };
    };
    const auto makerPage = [](const QString& path) -> MenuCommand {
        return [path](W& w, QAction&) { openMakerPage(path, &w); };
    };
    const auto recentFile = [](W& w, QAction& item) { OpenSourceFile(w.List(), item.text(), false); };
    static const std::vector<MenuRow> rows = {
        {"", "mnuFile", "&File", 0, {}, Submenu | LockedWhileRunning | LockedByTutorial, nullptr, &W::mnuFile},
        {"mnuFile", "mnuFNew", "&New", Ctrl | Qt::Key_N, listed([](DocumentList& d) { d.NewUntitledDocument(); }), 0, &W::mnuFNew},
        {"mnuFile", "mnuFOpen", "&Open...", Ctrl | Qt::Key_O,
         [](W& w, QAction&) {
             // The open may wait (for another copy's save) while this window is closed.
             const QPointer<W> window(&w);
             OpenWithDialog(w.List(), QString());
             if (window)
                 window->UpdateTranslateMenus();
         },
         0, &W::mnuFOpen},
        {"mnuFile", "mnuFClose", "&Close", 0, [](W& w, QAction&) { w.Kill(); }, 0, &W::mnuFClose},
        {"mnuFile", "mnuFSave", "&Save", Ctrl | Qt::Key_S, click(&W::mnuFSave_Click), 0, &W::mnuFSave},
        {"mnuFile", "mnuFSaveAs", "Save &As...", 0, click(&W::mnuFSaveAs_Click), 0, &W::mnuFSaveAs},
        // Shown by the object-output switch.
        {"mnuFile", "mnuFSaveObject", "Save Ob&ject File", 0, click(&W::mnuFSaveObject_Click), Hidden, &W::mnuFSaveObject},
        {"mnuFile", "-"},
        {"mnuFile", "mnuFOpenTemplate", "Edit template ...", 0, listed([](DocumentList& d) { EditTemplate(d); })},
        {"mnuFile", "mnuFBuild", "Build", 0, call([] { ShowBuildExplanation(); })},
        {"mnuFile", "-"},
        {"mnuFile", "mnuFilePrint", "&Print...", 0, [](W& w, QAction&) { PrintDocument(w.List(), &w); }, 0, &W::mnuFilePrint},
        // The page set-up dialog is opened by nothing: the item is never shown.
        {"mnuFile", "mnuFilePageSetup", "Page Se&tup...", 0, {}, Hidden, &W::mnuFilePageSetup},
        {"mnuFile", "mnuFilePrintSetup", "P&rint Setup...", 0, listed([](DocumentList& d) { ShowPrintSetup(d); }), 0, &W::mnuFilePrintSetup},
        {"mnuFile", "-"},
        {"mnuFile", "mnuFConfigure", "Conf&igure", 0, {}, Submenu, nullptr, &W::mnuFConfigure},
        {"mnuFConfigure", "mnuFCBoardType", "&Board Type", 0, modal(&Targets::boardType)},
        {"mnuFConfigure", "mnuHCDialect", "&Dialect", 0, click(&W::mnuHCDialect_Click)},
        {"mnuFConfigure", "-"},
        {"mnuFConfigure", "mnuFCCommPort", "&Comm Port", 0, modal(&Targets::commPort)},
        {"mnuFConfigure", "mnuAutoback", "&AutoBack", 0, click(&W::mnuAutoback_Click), 0, &W::mnuAutoback},
        {"mnuFConfigure", "-"},
        {"mnuFConfigure", "mnuFont", "&Font", 0, click(&W::mnuFont_Click), 0, &W::mnuFont},
        {"mnuFile", "-"},
        {"mnuFile", "mnuFTranslate", "Translate for &Module", Shift | Qt::Key_F12,
         [](W& w, QAction&) { w.Translate(1); }, 0, &W::mnuFTranslate},
        {"mnuFile", "mnuFDownLoad", "&DownLoad to module", Qt::Key_F12, click(&W::mnuFDownLoad_Click), 0,
         &W::mnuFDownLoad, nullptr, [](const W&) { return true; }},
        {"mnuFile", "mnuFtxltDownload", "Translate && &GO!", Ctrl | Qt::Key_F12, click(&W::TranslateAndGo), 0,
         &W::mnuFtxltDownload, nullptr, [](const W& w) { return w.Commands().BoardConnected(); }},
        {"mnuFile", "mnuFRebuild", "Rebuild", Ctrl | Shift | Qt::Key_F12, listed([](DocumentList& d) { Rebuild(d); }), 0, &W::mnuFRebuild,
         nullptr, [](const W& w) { return !w.List().Values().LastBuildScript.isEmpty(); }},
        {"mnuFile", "mnuFReloadAndGo", "Reload and Go", Ctrl | Shift | Qt::Key_F11,
         [](W& w, QAction&) { ReloadAndGo(w.List(), w.Document().FilePath()); }, 0, &W::mnuFReloadAndGo, nullptr,
         [](const W& w) { return !w.Document().IsUntitled(); }},
        {"mnuFile", "mnuFPreprocess", "Pre-process", 0, click(&W::mnuFPreprocess_Click)},
        {"mnuFile", "-"},
        {"mnuFile", "mnuFExit", "E&xit", 0,
         [](W& w, QAction&) {
             if (QWidget* main = w.mainWindow())
                 main->close();
         },
         0, &W::mnuFExit},
        // The recent files are never shown.
        {"mnuFile", "mnuRecentFile0", "-", 0, recentFile, Hidden | RecentFile},
        {"mnuFile", "mnuRecentFile1", "RecentFile1", 0, recentFile, Hidden | RecentFile},
        {"mnuFile", "mnuRecentFile2", "RecentFile2", 0, recentFile, Hidden | RecentFile},
        {"mnuFile", "mnuRecentFile3", "RecentFile3", 0, recentFile, Hidden | RecentFile},
        {"mnuFile", "mnuRecentFile4", "RecentFile4", 0, recentFile, Hidden | RecentFile},

        {"", "mnuEdit", "&Edit", 0, {}, Submenu | LockedWhileRunning | LockedByTutorial, nullptr, &W::mnuEdit},
        {"mnuEdit", "mnuEditUndo", "&Undo", Ctrl | Qt::Key_Z, edit(C::CmdUndo)},
        {"mnuEdit", "mnuEditRedo", "&Redo", Ctrl | Qt::Key_Y, edit(C::CmdRedo)},
        {"mnuEdit", "-"},
        {"mnuEdit", "mnuECut", "Cu&t", Ctrl | Qt::Key_X, edit(C::CmdCut)},
        {"mnuEdit", "mnuECopy", "&Copy", Ctrl | Qt::Key_C, edit(C::CmdCopy)},
        {"mnuEdit", "mnuEPaste", "&Paste", Ctrl | Qt::Key_V, edit(C::CmdPaste)},
        {"mnuEdit", "mnuEditDelete", "Delete", 0, [](W& w, QAction&) { w.Text1->DeleteSel(); }},
        {"mnuEdit", "-"},
        {"mnuEdit", "mnuESelectAll", "Select &All", 0, click(&W::mnuESelectAll_Click)},
        {"mnuEdit", "mnuEditClearAll", "C&lear All", 0, listed([](DocumentList& d) { d.ClearAllText(); })},
        {"mnuEdit", "mnuETime", "Time/&Date", 0, click(&W::mnuETime_Click)},

        {"", "mnuSearch", "&Search", 0, {}, Submenu | LockedWhileRunning | LockedByTutorial, nullptr, &W::mnuSearch},
        {"mnuSearch", "mnuSFind", "&Find...", Ctrl | Qt::Key_F, search(C::CmdFind)},
        {"mnuSearch", "mnuSearchReplace", "&Replace...", Ctrl | Qt::Key_H, search(C::CmdReplace)},
        {"mnuSearch", "mnuSFindNext", "Re&peat", Qt::Key_F3, search(C::CmdRepeatFind)},

        // Never shown. Its check marks follow the toolbar and the active control when it opens.
        {"", "mnuOptions", "&Options", 0, {}, Submenu | Hidden, nullptr, &W::mnuOptions},
        {"mnuOptions", "mnuOToolbar", "&Toolbar", 0, click(&W::mnuOToolbar_Click), Checkable, &W::mnuOToolbar,
         nullptr, nullptr, [](const W& w, const QAction& item) {
             const QWidget* main = w.mainWindow();
             const auto* toolbar = main ? main->findChild<QWidget*>(QStringLiteral("picToolbar")) : nullptr;
             return toolbar ? toolbar->isVisible() : item.isChecked();
         }},
        {"mnuOptions", "-"},
        {"mnuOptions", "mnuEditWrap", "&Wrap", 0, listed([](DocumentList& d) { d.ToggleAutoWrap(); }), Checkable, &W::mnuEditWrap, nullptr,
         nullptr, [](const W& w, const QAction&) { return activeControl(&w)->WrapAutomatically(); }},
        {"mnuOptions", "mnuEditWordWrap", "Wrap W&hole Words", 0, click(&W::mnuEditWordWrap_Click),
         Checkable | Checked, &W::mnuEditWordWrap, nullptr, nullptr,
         [](const W& w, const QAction&) { return activeControl(&w)->WrapWholeWords(); }},
        {"mnuOptions", "-"},
        {"mnuOptions", "mnuOptionsDragDrop", "&Drag && Drop Blocks", 0, click(&W::mnuOptionsDragDrop_Click),
         Checkable | Checked, &W::mnuOptionsDragDrop, nullptr, nullptr,
         [](const W& w, const QAction&) { return activeControl(&w)->SelDragDropEnable(); }},

        // The simulator's commands.
        {"", "mnuRun", "&Run", 0, {}, Submenu | LockedByTutorial, nullptr, &W::mnuRun},
        {"mnuRun", "mnuRunReset", "R&eset", Ctrl | Qt::Key_F7, run(RunCommand::Reset)},
        {"mnuRun", "mnuRunSetNext", "&Set Next instruction", Ctrl | Qt::Key_F9, run(RunCommand::SetNext)},
        {"mnuRun", "mnuRunStep", "Step highlighted line", Qt::Key_F8, run(RunCommand::Step)},
        {"mnuRun", "mnuRunSub", "Step S&ubroutine", Shift | Qt::Key_F8, run(RunCommand::StepSubroutine)},
        {"mnuRun", "mnuRunGo", "&Go (from highlight)", Qt::Key_F5, run(RunCommand::Go)},
        {"mnuRun", "mnuRunRestart", "&Restart (from the top)", Shift | Qt::Key_F5, run(RunCommand::Restart)},
        {"mnuRun", "mnuRunBreak", "&Breakpoint", Qt::Key_F9, run(RunCommand::Break), 0, &W::mnuRunBreak},
        {"mnuRun", "mnu", "&Permanent memory", 0, {}, Submenu},
        {"mnu", "mnuPermOK", "&OK", 0, permanent(0), Checkable | Checked, &W::mnuPermOK},
        {"mnu", "mnuPermOld", "O&ld", 0, permanent(1), Checkable, &W::mnuPermOld},
        {"mnu", "mnuPermBad", "&No data", 0, permanent(2), Checkable, &W::mnuPermBad},

        {"", "mnuWindow", "&Window", 0, {}, Submenu | LockedByTutorial, nullptr, &W::mnuWindow},
        {"mnuWindow", "mnuWCascade", "Cascade", 0, arrange(Cascade)},
        {"mnuWindow", "mnuWindowTileHorizontal", "Tile Horizontal", 0, arrange(TileHorizontal)},
        {"mnuWindow", "mnuWindowTileVertical", "Tile Vertical", 0, arrange(TileVertical)},
        {"mnuWindow", "-"},
        {"mnuWindow", "ColourPicker", "Colour Picker", 0, click(&W::ColourPicker_Click), 0, &W::ColourPicker},
        {"mnuWindow", "-"},
        {"mnuWindow", "mnuWAnalog", "&Analog", Ctrl | Qt::Key_A, toggle(&Targets::analog)},
        {"mnuWindow", "mnuWDataMem", "&Data Memory", Ctrl | Qt::Key_D, toggle(&Targets::dataMemory)},
        {"mnuWindow", "mnuWFP", "&Floating Point", Ctrl | Qt::Key_P, toggle(&Targets::floatingPoint)},
        {"mnuWindow", "mnuWIOsim", "&Input/Output", Ctrl | Qt::Key_I, toggle(&Targets::io)},
        {"mnuWindow", "mnuWModule", "&Module", Ctrl | Qt::Key_M, toggle(&Targets::module)},
        {"mnuWindow", "mnuWLCD", "&RAZED", Ctrl | Qt::Key_L, toggle(&Targets::display)},
        {"mnuWindow", "mnuWRegisters", "&Registers", Ctrl | Qt::Key_R, toggle(&Targets::registers)},
        {"mnuWindow", "mnUWindowTimers", "&Timers", Ctrl | Qt::Key_T, toggle(&Targets::timers)},
        {"mnuWindow", "MnuWUV", "&UV", Ctrl | Qt::Key_U,
         [](W& w, QAction&) {
             // Pending window events run first.
             DoEvents();
             w.ToggleWindow(w.MenuWindows().uv);
         }},
        {"mnuWindow", "mnuWQC", "OB&QC", Ctrl | Qt::Key_Q, toggle(&Targets::quadrature)},
        {"mnuWindow", "mnuWNVEM", "&NVEM", 0, toggle(&Targets::nvem)},
        {"mnuWindow", "mnuWSerial", "&Serial", 0, toggle(&Targets::serial)},
        // The serial-device panel toggles itself: it warns, when it shows, that the feature is
        // discontinued.
        {"mnuWindow", "mnuWTSP", "TS&P", 0,
         [](W& w, QAction&) {
             if (auto* panel = dynamic_cast<WindowMenuToggle*>(Windows().Find(w.MenuWindows().tsp.name)))
                 panel->ToggleShown();
             else
                 w.ToggleWindow(w.MenuWindows().tsp);
         }},
        // The instruction keypad has no menu entry of its own elsewhere: it is toggled here.
        {"mnuWindow", "mnuWCommandPad", "&CommandPad", 0, toggle(&Targets::commandPad)},
        {"mnuWindow", "mnuNexlo", "Nexlo", 0, toggle(&Targets::network)},
        {"mnuWindow", "-"},
        {"mnuWindow", "mnuBackDrop", "Anti-static mat", Ctrl | Qt::Key_B, call([] { ToggleBackground(); })},

        {"", "mnuConnect", "&Connect", 0, {}, Submenu, nullptr, &W::mnuConnect},
        {"mnuConnect", "mnuPort", "COM &Port", 0, modal(&Targets::commPort)},
        // Shows the communications window, never hides it.
        {"mnuConnect", "mnuModule", "&Module window", 0, [](W& w, QAction&) {
             if (PlaceableWindow* comms = FindPlacement(Windows(), w.MenuWindows().module.name))
                 comms->SetVisible(true);
         }},

        {"", "mnuHelp", "&Help", 0, {}, Submenu, nullptr, &W::mnuHelp},
        {"mnuHelp", "mnuHelpContents", "Classic help file", Qt::Key_F1, call([] { ShowHelpTopic(HelpClassicContents); })},
        {"mnuHelp", "mnuHelpDialectList", "Dialect listing", 0,
         [](W& w, QAction&) { ShellOpen(DialectListFolder() + QStringLiteral("instlist.html"), &w); }},
        {"mnuHelp", "hlpKeyWordHelp", "KeyWord help (online)", Ctrl | Qt::Key_F1, click(&W::hlpKeyWordHelp_Click), 0,
         &W::hlpKeyWordHelp},
        {"mnuHelp", "mnuHSearch", "&Instruction lookup", Shift | Qt::Key_F1, click(&W::mnuHSearch_Click), Hidden,
         &W::mnuHSearch},
        {"mnuHelp", "mnuHInstructions", "&Instructions", 0, call([] { ShowInstructionsHelp(); }), Hidden},
        {"mnuHelp", "mnuExamples", "Examples", 0, listed([](DocumentList& d) { OpenWithDialog(d, ProgramFile(QStringLiteral("examples"))); }),
         Hidden},
        {"mnuHelp", "mnuHelpWhatsNew", "&What's New (online)", 0, makerPage(QStringLiteral("/morva32_dl.htm"))},
        // Filled from the tutorial index when the window loads.
        {"mnuHelp", "mnuH_MiniTute", "&Mini tutorials", 0, {}, Submenu | LockedByTutorial, nullptr, &W::mnuH_MiniTute},
        {"mnuHelp", "mnuHQuickLane", "&Quick-lane Tutorial", 0, call([] { ShowHelpTopic(HelpQuickLaneTutorial); })},
        {"mnuHelp", "mnuHelpTutorial", "&Classic Tutorial", 0, call([] { ShowTutorialHelp(); })},
        {"mnuHelp", "-"},
        {"mnuHelp", "mnuH_Online", "Other &online resources", 0, {}, Submenu},
        {"mnuH_Online", "mnuHContactUs", "Contact us", 0, makerPage(QStringLiteral("/contact_form.htm"))},
        {"mnuH_Online", "mnuHMVH", "Morva &Knowledge Base", 0, {}, Submenu},
        {"mnuHMVH", "mnuMVH_Controllers", "Controller documentation", 0, makerPage(QStringLiteral("/mvh/2740.htm"))},
        {"mnuHMVH", "mnuMVH_Tutes", "Tutorials", 0, makerPage(QStringLiteral("/mvh/1975.htm"))},
        {"mnuHMVH", "mnuMVH_ProgRef", "Programming reference", 0, makerPage(QStringLiteral("/mvh/617.htm"))},
        {"mnuHelp", "mnuProducts", "Products", 0, call([] { ShowHelpTopic(HelpProducts); }), Hidden},
        {"mnuHelp", "-"},
        {"mnuHelp", "mnuHelpAbout", "&About", 0, [](W& w, QAction&) { w.List().Dialogs().About(w.mainWindow()); }},
        // Shown by the secret-features switch.
        {"mnuHelp", "mnuHSecrets", "Secret features", 0, call([] { ShowSecrets(); }), Hidden, &W::mnuHSecrets},
    };
    return rows;
}

void frmNotePad::BuildMenus()
{
    QHash<QString, QWidget*> menus{{QString(), menuBar}};
    for (const MenuRow& row : MenuTable()) {
        QWidget* parent = menus.value(QLatin1String(row.menu));
        const QString name = QLatin1String(row.name);
        const QString caption = QLatin1String(row.caption);
        if (row.flags & Submenu) {
            auto* menu = new QMenu(caption, parent);
            menu->setObjectName(name);
            if (auto* bar = qobject_cast<QMenuBar*>(parent))
                bar->addMenu(menu);
            else
                static_cast<QMenu*>(parent)->addMenu(menu);
            if (row.flags & Hidden)
                menu->menuAction()->setVisible(false);
            if (row.submenu)
                this->*row.submenu = menu;
            menus.insert(name, menu);
            menus_.append({menu, &row});
            continue;
        }
        auto* menu = static_cast<QMenu*>(parent);
        if (name == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        auto* item = new QAction(caption, menu);
        item->setObjectName(name);
        if (row.key) {
            item->setShortcut(QKeySequence(row.key));
            // The key belongs to this window: it acts while the focus is inside it.
            item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(item);
        }
        menu->addAction(item);
        item->setCheckable(row.flags & Checkable);
        item->setChecked(row.flags & Checked);
        if (row.flags & Hidden)
            item->setVisible(false);
        if (row.item)
            this->*row.item = item;
        if (row.flags & RecentFile)
            mnuRecentFile.append(item);
        if (row.command)
            menuCommands_.insert(name, [this, item, command = row.command] { command(*this, *item); });
        else
            menuCommands_.insert(name, [this, name] { menuItemUnhandled(name); });
        connect(item, &QAction::triggered, this, [this, item, name] {
            if (itemReachable(item))
                RunMenuCommand(name);
        });
        items_.append({item, &row});
    }
    connect(mnuOptions, &QMenu::aboutToShow, this, &frmNotePad::mnuOptions_Open);
}

void frmNotePad::menuItemUnhandled(const QString& item)
{
    if (unhandled_)
        unhandled_->MenuItemUnhandled(item);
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

bool frmNotePad::MenuItemReachable(const QString& item) const
{
    for (const auto& [action, row] : items_) {
        if (action->objectName() == item)
            return itemReachable(action);
    }
    return false;
}

void frmNotePad::setMenusEnabled(unsigned lock, bool enabled)
{
    for (const auto& [menu, row] : menus_) {
        if (row->flags & lock)
            menu->setEnabled(enabled);
    }
}

// The Mini tutorials submenu, from the tutorial index.
void frmNotePad::BuildMiniTutorialsMenu()
{
    FillMiniTutorialsMenu(mnuH_MiniTute, documents_);
}

void frmNotePad::SetEditingEnabled(bool enabled)
{
    // The window's keys act while the focus is inside it: when the control that has the focus
    // is disabled, the window itself takes the focus, which would otherwise leave the window.
    // The control goes first: the workspace hands a window's focus on to its control while that
    // is still enabled, and disabling it then left nothing with the focus (F9 lost in a step).
    const bool focused = Text1->hasFocus();
    setMenusEnabled(LockedWhileRunning, enabled);
    Text1->setEnabled(enabled);
    if (!enabled && focused)
        setFocus();
}

void frmNotePad::UpdateTranslateMenus()
{
    for (const auto& [item, row] : items_) {
        if (row->enabledWhen)
            item->setEnabled(row->enabledWhen(*this));
    }
}

LineSource& frmNotePad::Lines()
{
    return *text_;
}

// ---- commands ----

void frmNotePad::runCommand(const QString& item, RunCommand command)
{
    if (!commands_->Run(command))
        menuItemUnhandled(item);
}

void frmNotePad::setPermRecallMode(const QString& item, int mode)
{
    if (run_)
        run_->SetPermRecallMode(mode);
    else
        menuItemUnhandled(item);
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
        ShowFindDialog(documents_);
        break;
    case EditorControl::CmdReplace:
        ShowReplaceDialog(documents_);
        break;
    case EditorControl::CmdRepeatFind:
        // With nothing to repeat, the search starts with its dialog.
        if (!RepeatLastSearch(documents_))
            ShowFindDialog(documents_);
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
    document_->Fields().DocumentDialect = document_->Board().CurrentDialect();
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
    documents_.ToggleToolbar(mnuOToolbar);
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
    for (const auto& [item, row] : items_) {
        if (row->checkedWhen)
            item->setChecked(row->checkedWhen(*this, *item));
    }
}

void frmNotePad::ToggleWindow(const ToggledWindow& toggled)
{
    const QString& window = toggled.name;
    const int rememberCode = toggled.rememberCode;
    PlaceableWindow* placed = FindPlacement(Windows(), window);
    if (window == menuWindows_.io.name) {
        // The I/O window can be kept from showing by the command line.
        if (placed && placed->Visible())
            placed->SetVisible(false);
        else if (programRun_ && programRun_->CommandLineHas(SwitchNoIO))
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
