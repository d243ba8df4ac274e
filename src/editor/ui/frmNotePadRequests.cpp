// The editor window's request entry: the one door through which the other windows act on a
// document.
#include "editor/core/DocumentFields.h"
#include "editor/core/DocumentRequests.h"
#include "editor/core/ImageFiles.h"
#include "editor/core/ShortcutKeys.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/text/NumberConversions.h"
#include "translator/core/DocumentSymbols.h"

#include <QMenu>

namespace morva {

namespace {

// A number as the requests read it: a text that is no number reads as 0.
int requestNumber(const QString& text)
{
    return int(RoundToLong(Val(text)).value_or(0));
}

} // namespace

int frmNotePad::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case RequestLoadProgramImage:
        LoadProgramImage(args.at(1));
        return 0;
    case RequestHandleShortcutKey:
        return HandleShortcutKey(requestNumber(args.at(1)), requestNumber(args.at(2))) ? 1 : 0;
    case RequestLinkStateChanged:
        LinkStateChanged(args.at(1));
        return 0;
    case RequestGotoLine:
        return SourceLineService(3, args);
    case RequestParseCurrentLine:
        return SourceLineService(4, args);
    case RequestSymbolValue:
        return Symbols().SymbolValueRequest(args);
    case RequestRefreshSymbols:
        commands_->RefreshSymbols();
        return 0;
    case RequestNvem0LabelAddress:
        return Symbols().Nvem0LabelAddressRequest(args);
    case RequestGetNvem0Data:
        return Symbols().GetNvem0DataRequest(args);
    case RequestOpenFileReadOnly:
        return OpenSourceFile(documents_, args.at(1), true);
    case RequestGotoLabel: {
        // The target goes in a record of its own: a message the line service writes stays there.
        CallArgs record(6);
        record[1] = args.at(1);
        return SourceLineService(3, record);
    }
    case RequestStepLine:
        return ExecuteCurrentLine(0);
    case RequestResetSimulation:
        RunMenuCommand(QStringLiteral("mnuRunReset"));
        return 0;
    case RequestEnableEditorMenus:
        SetEditorMenusEnabled(true);
        return 0;
    case RequestDisableEditorMenus:
        SetEditorMenusEnabled(false);
        return 0;
    case RequestRunProgram:
        RunMenuCommand(QStringLiteral("mnuRunGo"));
        return 0;
    case RequestEndTutorialDocument:
        EndTutorialDocument();
        return 0;
    case RequestGotoNextTextLine:
        return SourceLineService(31, args);
    default:
        return 0;
    }
}

void frmNotePad::LoadProgramImage(const QString& storedImage)
{
    commands_->LoadProgramImage(storedImage.toLatin1());
}

bool frmNotePad::HandleShortcutKey(int keyCode, int shiftState)
{
    const ForwardedCommand command = ForwardedCommandFor(keyCode, shiftState);
    // Refused, as the same key pressed here is, while its menu item cannot be chosen (the File
    // menu during a run or a pause): the key is used up and nothing runs.
    if (const QString item = ForwardedCommandMenuItem(command); !item.isEmpty() && !MenuItemReachable(item))
        return true;
    switch (command) {
    case ForwardedCommand::None:
        return false;
    case ForwardedCommand::EndRun:
        if (documents_.IsRunning() == 0)
            return true;
        documents_.StopRun();
        UpdateStatusBar();
        SetEditingEnabled(true);
        focusAfterWindowCommand();
        return true;
    case ForwardedCommand::CheckAndDownload:
        CheckAndDownload(1);
        return true;
    default:
        break;
    }
    // The command may close this window: nothing of it is touched afterwards but through a guard.
    QPointer<frmNotePad> self(this);
    RunMenuCommand(ForwardedCommandItem(command));
    if (self && ForwardedCommandRefocuses(command))
        focusAfterWindowCommand();
    return true;
}

void frmNotePad::focusAfterWindowCommand()
{
    if (!isVisible())
        return;
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    activateWindow();
    Text1->setFocus();
}

void frmNotePad::LinkStateChanged(const QString&)
{
    // The menus ask the link whether a board answers.
    UpdateTranslateMenus();
}

void frmNotePad::SetEditorMenusEnabled(bool enabled)
{
    setMenusEnabled(LockedByTutorial, enabled);
}

void frmNotePad::EndTutorialDocument()
{
    setWindowTitle(QStringLiteral("Untitled"));
    // The document is no longer the tutorial's file: saving asks for a name.
    document_->Fields().Path.clear();
    // The menus come back; the Mini tutorials stay locked.
    setMenusEnabled(LockedByTutorial, true);
    mnuH_MiniTute->setEnabled(false);
    document_->Fields().NoClose = QStringLiteral("F");
    Text1->SetReadOnly(false);
    UpdateStatusBar();
}

// ---- the simulator's line service and step ----

int frmNotePad::SourceLineService(int mode, CallArgs& record)
{
    if (const std::optional<int> result = commands_->LineService(mode, record))
        return *result;
    if (unhandled_)
        unhandled_->RoutineUnhandled(QStringLiteral("SourceLineService ") + QString::number(mode));
    return 0;
}

int frmNotePad::ExecuteCurrentLine(int mode)
{
    if (const std::optional<int> result = commands_->StepLine())
        return *result;
    if (unhandled_)
        unhandled_->RoutineUnhandled(QStringLiteral("ExecuteCurrentLine ") + QString::number(mode));
    return 0;
}

} // namespace morva
