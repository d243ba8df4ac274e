// Morva32: the development environment for the Morva controller boards.
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/EditorParts.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmMiniTute.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/ui/frmDialects.h"
#include "shell/core/AppState.h"
#include "shell/core/Folders.h"
#include "shell/core/MakerSite.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/frmMDI.h"
#include "translator/ui/frmCompiler.h"

#include <QApplication>
#include <QDir>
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

    // The services every subsystem uses: message boxes, dialogs, clock, sounds, monitors.
    morva::InstallQtServices();
    morva::InstallScreenMonitors();

    // The subsystems, each handed what it calls of the others. The simulator is not built yet:
    // the main window keeps its stand-in.
    morva::InstructionSet instructionSet;
    morva::EditorDocumentHost documents;
    morva::EditorBuilder builder;
    morva::EditorDocuments translatorEditor;

    // Windows answering requests by name: the dialects and translator windows are made at their
    // first request, the tutorial player with the program.
    morva::RegisterDialectsWindow();
    morva::RegisterCompilerWindow(&translatorEditor);
    morva::RegisterMiniTuteWindow();

    int rc = 0;
    {
        morva::frmMDI main;
        main.Connect({.documents = &documents, .instructions = &instructionSet, .builder = &builder});
        morva::Documents().Attach(main.Workspace());
        if (main.Load())
            rc = QApplication::exec();
    }
    morva::UnloadMiniTuteWindow();
    morva::UnloadBuilderWindow();
    morva::RemoveTempFolder();
    return rc;
}
