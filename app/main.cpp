// Morva32: the development environment for the Morva controller boards.
#include "editor/core/PrintSettings.h"
#include "editor/core/RecentFiles.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/ui/frmDialects.h"
#include "shell/core/AppState.h"
#include "shell/core/Folders.h"
#include "shell/core/MakerSite.h"
#include "shell/core/StandIns.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/frmMDI.h"
#include "translator/ui/frmCompiler.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStringList>

namespace {

// Window positions are part of the settings; Wayland ignores positions that clients ask for,
// so the program runs on X11 there unless the user chose a platform.
void choosePlatform(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-platform")
            return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// The routines and windows of the subsystems built so far, for the main window to call; the
// others keep their stand-ins (shell/core/StandIns.h, shell/core/StandInWindow.h).
void installSubsystems()
{
    morva::RegisterDialectsWindow();
    morva::RegisterCompilerWindow();
    morva::ShellRoutines& r = morva::Routines();
    r.SelectDialect = [](int d) { morva::SelectDialect(d); };
    r.InitDocumentModule = [] { morva::InitDocumentModule(); };
    r.NewUntitledDocument = [] { return morva::NewUntitledDocument(); };
    r.OpenSourceFile = [](const QString& path, bool readOnly) { return morva::OpenSourceFile(path, readOnly); };
    r.OpenWithDialog = [](const QString& folder) { morva::OpenWithDialog(folder); };
    r.OpenDialogReadOnly = [] { return morva::LastOpenDialogReadOnly(); };
    r.AnyDocumentOpen = [] { return morva::Documents().AnyDocumentOpen(); };
    r.DeleteTempFolder = [] { morva::DeleteTempFolder(); };
    r.AddRecentFile = [](const QString& path) { morva::AddRecentFile(path); };
    r.ApplyBlindFileRule = [](int slot) { morva::ApplyBlindFileRule(slot); };
    r.ForbidClose = [](int slot) {
        if (morva::frmNotePad* window = morva::Documents().Document(slot))
            window->Fields().NoClose = QStringLiteral("T");
    };
    r.DisableMiniTutorials = [](int slot) {
        morva::frmNotePad* window = morva::Documents().Document(slot);
        if (window && window->mnuH_MiniTute)
            window->mnuH_MiniTute->setEnabled(false);
    };
    r.ClearSymbolLabels = [] { morva::ClearSymbolLabels(); };
    r.ClearSpareArrays = [] { morva::ClearSpareArrays(); };
    r.InitPrintSettings = [] { morva::InitPrintSettings(); };
    r.ToggleToolbar = [] { morva::ToggleToolbar(nullptr); };
    // The builder (the command line's build script, File > Build...) and the tutorial window.
    r.StartBuild = [](const QString& script) { morva::StartBuild(script); };
    r.BuildWithDialog = [] { morva::BuildWithDialog(); };
    morva::RegisterMiniTuteWindow();
    // The line searches read the active editor window (the current one while none is active).
    morva::SetActiveLineSourceProvider([]() -> morva::LineSource* {
        morva::frmNotePad* window = morva::Documents().Active();
        if (!window)
            window = morva::Documents().Current();
        return window ? &window->Lines() : nullptr;
    });
}

} // namespace

int main(int argc, char** argv)
{
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morva32"));
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // The command line as one text for the switch tests, and its arguments one by one with the
    // folder they are relative to, before start-up changes the current folder.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    morva::ShellState& shell = morva::State().shell;
    shell.CommandLine = arguments.join(u' ');
    shell.CommandArguments = arguments;
    morva::LoadMakerSiteAddress();
    shell.LaunchFolder = QDir::currentPath();

    morva::InstallQtServices();
    morva::InstallScreenMonitors();
    installSubsystems();

    int rc = 0;
    {
        morva::frmMDI main;
        morva::Documents().Attach(main.Workspace());
        if (main.Load())
            rc = QApplication::exec();
    }
    morva::UnloadMiniTuteWindow();
    morva::UnloadBuilderWindow();
    morva::RemoveTempFolder();
    return rc;
}
