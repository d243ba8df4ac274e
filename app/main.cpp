// Morva32: the development environment for the Morva controller boards.
#include "ProgramParts.h"
#include "WindowLayout.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/FileSizeSignal.h"
#include "shell/core/startup/Folders.h"
#include "shell/ui/GreetingPictures.h"
#include "shell/ui/LazyIconStyle.h"
#include "shell/ui/frmMDI.h"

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

// The command line's arguments one by one, with the folder they are relative to, before start-up
// changes the current folder. Answers the refusal of the maker's site file, or empty.
QString readCommandLine()
{
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    morva::ShellState& shell = morva::State().shell;
    shell.CommandArguments = arguments;
    const QString siteFileRefusal = morva::LoadMakerSiteAddress();
    shell.LaunchFolder = QDir::currentPath();
    return siteFileRefusal;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past a file-size limit fails with its reason instead of ending the program.
    morva::IgnoreFileSizeSignal();
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morva32"));
    // Every window shows the program's icon; the desktop entry it was started from is named.
    QApplication::setWindowIcon(morva::ProgramIcon());
    QApplication::setDesktopFileName(QStringLiteral("morva32"));
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QApplication::setStyle(new morva::LazyIconStyle(QApplication::style()->name()));

    using namespace morva;
    int rc = 0;
    {
        // The subsystems from the bottom up, each handed what it calls of the ones made before.
        ShellWiring shell(readCommandLine());
        InstructionWiring instructions(shell);
        EditorWiring editor(instructions);
        HashWiring hash;
        TranslatorWiring translator(instructions, editor, hash, shell);
        PeripheralWiring devices(instructions, editor, translator, shell);
        CommsWindowWiring comms;
        SimulatorWiring simulator(instructions, editor, translator, devices, comms, shell);
        DialectWiring dialects(instructions, simulator, devices);
        TerminalWiring terminal;
        LinkWiring link(instructions, editor, translator, devices, comms, simulator, dialects, terminal, shell);
        EditorCommandWiring editorCommands(editor, translator, devices, simulator, dialects, link);
        SimulatorWindowWiring simulatorWindows(devices, simulator, comms, link, shell);
        editor.list.SetProgramRun(&shell.run);
        link.terminalWindow.SetProgramRun(&shell.run);
        BoardWiring boards(instructions, dialects, link, shell);
        SettingsWiring settings;
        ModuleWindowPort modulePort(comms.window);

        // The main window: start-up builds the Board Type window's list, reads the settings and
        // has the Module window open the port.
        frmMDI main({.documents = &editor.documents,
                     .instructions = &dialects.instructionSet,
                     .builder = &editor.builder,
                     .simulator = &simulator.startup,
                     .loadedWindows = StartupLoadedWindows(),
                     .boardTypes = &boards.list,
                     .boardPort = &modulePort,
                     .settings = &settings.file,
                     .arrangement = &settings.arrangement,
                     .editorPreferences = &editor.preferences,
                     .plugins = &shell.plugins,
                     .quickTour = &editorCommands.quickTour});
        settings.AddSections(devices, comms, simulator, dialects, link, translator, main);
        editor.list.Attach(main.Workspace());
        shell.mainWindowNotices.SetTarget(&main);
        if (main.Load())
            rc = QApplication::exec();
        shell.mainWindowNotices.SetTarget(nullptr);
    }
    RemoveTempFolder();
    return rc;
}
