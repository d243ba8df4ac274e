// Morva32: the development environment for the Morva controller boards.
#include "CorePorts.h"
#include "WindowLayout.h"
#include "boards/core/BoardTypeRequests.h"
#include "boards/core/LinkBoardIdentifier.h"
#include "boards/ui/frmBoardType.h"
#include "comms/core/AnalogBoardLink.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/DigitalIOBoardPoints.h"
#include "comms/core/LiveMemory.h"
#include "comms/core/PortChoice.h"
#include "comms/core/ProgramDownload.h"
#include "comms/ui/CommsMonitorOnFirstUse.h"
#include "comms/ui/frmComms.h"
#include "comms/ui/frmSetPort.h"
#include "display/core/LcdModel.h"
#include "display/core/LcdRequests.h"
#include "display/ui/frmLCD.h"
#include "editor/core/EditorPreferences.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/EditorParts.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmMiniTute.h"
#include "hash/core/HashCommands.h"
#include "hash/ui/frmThermistorHash.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/ui/frmDialects.h"
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/core/FloatUnit.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/core/SimSerialPort.h"
#include "peripherals/devices/core/SimSerialRequests.h"
#include "peripherals/devices/core/UVRegisters.h"
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/devices/ui/frmAnalog.h"
#include "peripherals/devices/ui/frmFPoint.h"
#include "peripherals/devices/ui/frmNexlo.h"
#include "peripherals/devices/ui/frmOBQC.h"
#include "peripherals/devices/ui/frmSIO.h"
#include "peripherals/devices/ui/frmTSP.h"
#include "peripherals/devices/ui/frmUV.h"
#include "peripherals/io/core/CommandPad.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/DigitalIO.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/NvMemory.h"
#include "peripherals/io/core/Nvem0Source.h"
#include "peripherals/io/core/NvemRequests.h"
#include "peripherals/io/core/TimerBank.h"
#include "peripherals/io/core/TimerRequests.h"
#include "peripherals/io/ui/frmCommandPad.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "peripherals/io/ui/frmIOsim.h"
#include "peripherals/io/ui/frmNVEM.h"
#include "peripherals/io/ui/frmPauseTime.h"
#include "peripherals/io/ui/frmTimers.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/LazyIconStyle.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "shell/ui/frmMDI.h"
#include "simulator/core/clock/RtcClock.h"
#include "simulator/core/document/EditorDocumentRun.h"
#include "simulator/core/run/RunFlag.h"
#include "simulator/core/run/SimulatorCore.h"
#include "simulator/core/run/SimulatorStartup.h"
#include "simulator/ui/frmVP.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/TerminalWindowOnFirstUse.h"
#include "terminal/ui/frmTerminal.h"
#include "translator/core/TranslatorFlags.h"
#include "translator/core/TranslatorSymbols.h"
#include "translator/ui/frmCompiler.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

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

// The status bar of the active editor window, refreshed as a wait sets and clears the run flag.
class ActiveEditorStatusBar : public morva::RunStatusDisplay {
public:
    explicit ActiveEditorStatusBar(morva::DocumentList& documents) : documents_(documents) {}
    void UpdateStatusBar() override { documents_.UpdateStatusBar(); }

private:
    morva::DocumentList& documents_;
};

// The thermistor fit window, made at the first fit: start-up does not pay for a window that
// most programs never show.
class ThermistorFitOnFirstUse : public morva::ThermistorFitter {
public:
    int ThermistorParam(const QString& sourceLineText, const morva::ThermistorValues& values,
                        morva::ThermistorCoefficients& result) override
    {
        if (!window_)
            window_ = std::make_unique<morva::frmThermistorHash>();
        return window_->ThermistorParam(sourceLineText, values, result);
    }

private:
    std::unique_ptr<morva::frmThermistorHash> window_;
};

// The Board Type window builds its list of board types at start-up, before the settings are read.
class BoardTypeListOfWindow : public morva::BoardTypeList {
public:
    explicit BoardTypeListOfWindow(morva::BoardTypeWindow& window) : window_(window) {}
    void BuildBoardTypeList() override
    {
        morva::CallArgs two(2);
        window_.CallForm(morva::BoardTypeBuildList, two);
    }

private:
    morva::BoardTypeWindow& window_;
};

// The Module window opens the board's port at the end of start-up.
class ModuleWindowPort : public morva::BoardPortOpener {
public:
    explicit ModuleWindowPort(morva::CommsWindowModel& window) : window_(window) {}
    void OpenBoardPort() override
    {
        morva::CallArgs one(1);
        window_.CallForm(morva::CommsReopenPort, one);
    }

private:
    morva::CommsWindowModel& window_;
};

} // namespace

int main(int argc, char** argv)
{
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morva32"));
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QApplication::setStyle(new morva::LazyIconStyle(QApplication::style()->name()));

    // The command line as one text for the switch tests, and its arguments one by one with the
    // folder they are relative to, before start-up changes the current folder.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    morva::ShellState& shell = morva::State().shell;
    shell.CommandLine = arguments.join(u' ');
    shell.CommandArguments = arguments;
    const QString siteFileRefusal = morva::LoadMakerSiteAddress();
    shell.LaunchFolder = QDir::currentPath();

    // The services every subsystem uses: message boxes, dialogs, clock, sounds, monitors; the
    // plugins, loaded when first needed, for the sounds and the version check.
    morva::ProgramPlugins plugins(morva::PluginFolder());
    morva::InstallQtServices(plugins);
    morva::InstallScreenMonitors();
    if (!siteFileRefusal.isEmpty())
        morva::MsgBox(siteFileRefusal, morva::BoxExclamation, QStringLiteral("Morva32"));

    // The subsystems, each handed what it calls of the others.
    // The editor windows: the list opens them and each window is handed the list.
    morva::DocumentList documentList;
    morva::EditorDocumentHost documents(documentList);
    morva::EditorBuilder builder(documentList);
    morva::EditorDocuments translatorEditor(documentList);
    morva::HashCommands hashCommands;
    // The thermistor fit window: made when a #THERMISTOR command first fits its values.
    ThermistorFitOnFirstUse thermistorFitWindow;
    hashCommands.SetThermistorFitter(&thermistorFitWindow);

    // The simulator: one processor for every editor window, with the models built so far (data
    // memory, digital I/O, timers, U and V, non-volatile memory, real-time clock, the pause
    // window, the character display, analog channels, quadrature counter, serial-device panel,
    // network, the simulated serial port, floating point); a wait reports its length in the comms
    // monitor's simulated-receive box.
    morva::CurrentDocumentSymbolRequests currentDocumentRequests(documentList);
    morva::TranslatorSymbolSource operandSymbols(currentDocumentRequests);
    morva::FloatVariableRelay floatVariables;
    morva::CurrentDocumentSymbolReset documentSymbols(documentList);
    morva::DataMemory dataMemory(floatVariables, documentSymbols, operandSymbols);
    // The real-time clock: the register window shows it, the clock instructions read it and put
    // its texts into U and on the display.
    morva::RtcClock realTimeClock;
    // The run control's flag (-1 while the program runs), read and ended by the editor and read by
    // the digital I/O; the tutorial's flags, set by its player, read by the editor, the digital
    // I/O and the run control.
    morva::RunFlag runFlag;
    morva::TutorialFlags tutorialFlags;
    // The translator's flags, noted and forgotten by the simulator, read by the editor; the
    // timers set its timer limit.
    morva::TranslatorStateFlags translatorFlags;
    morva::TimerBank timerBank(documentSymbols, operandSymbols);
    timerBank.SetTimerLimitSetting(&translatorFlags);
    morva::PauseWindow pauseWindow;
    ActiveEditorStatusBar statusBar(documentList);
    morva::AnalogChannels analog;
    morva::DigitalIO digitalIO(timerBank, analog);
    morva::QuadratureCounter quadrature;
    morva::SerialDeviceStatus serialDeviceStatus;
    morva::NetworkStatus network;
    morva::TimerValuesOfBank timerValues(timerBank);
    // The main window's banners, reached once the main window is made.
    morva::MainWindowNoticeRelay mainWindowNotices;
    morva::FloatAnalogChannels floatAnalog(analog);
    morva::FloatUnit floatUnit(morva::FloatExecutorPorts{.memory = dataMemory,
                                                         .analog = floatAnalog,
                                                         .timers = timerValues,
                                                         .symbols = operandSymbols,
                                                         .notices = mainWindowNotices});
    floatVariables.SetTarget(&floatUnit);
    morva::UVRegisters uvRegisters;
    morva::CurrentDocumentNvem0 nvem0(documentList);
    morva::NvMemory nvMemory(nvem0);
    morva::LcdModel display;
    morva::SimSerialPort serialPort;
    morva::CommsMonitorOnFirstUse commsMonitor; // made when its switch shows it
    morva::ModelPeripheralResets peripheralResets({.uv = uvRegisters,
                                                   .quadrature = quadrature,
                                                   .dataMemory = dataMemory,
                                                   .timers = timerBank,
                                                   .io = digitalIO,
                                                   .floatingPoint = floatUnit,
                                                   .display = display,
                                                   .nvem = nvMemory});
    // The communications window's model: the simulator asks it whether a board answers.
    morva::PortDialogPanels commsPanels;
    morva::CommsWindowModel commsWindow(commsPanels);
    morva::SimulatorCore simulator(morva::SimulatorPorts{.timers = timerBank,
                                                         .pulse = digitalIO,
                                                         .quadratureAdvance = quadrature,
                                                         .clock = realTimeClock,
                                                         .serial = serialPort,
                                                         .memory = dataMemory,
                                                         .ioNames = digitalIO,
                                                         .io = digitalIO,
                                                         .uv = uvRegisters,
                                                         .nv = nvMemory,
                                                         .documentSymbols = documentSymbols,
                                                         .symbols = operandSymbols,
                                                         .floats = floatUnit,
                                                         .display = display,
                                                         .analog = analog,
                                                         .quadrature = quadrature,
                                                         .tsp = serialDeviceStatus,
                                                         .network = network,
                                                         .status = statusBar,
                                                         .pause = pauseWindow,
                                                         .rxSim = commsMonitor,
                                                         .timerValues = timerValues,
                                                         .resets = peripheralResets,
                                                         .notices = mainWindowNotices,
                                                         .board = commsWindow,
                                                         .run = runFlag,
                                                         .tutorial = tutorialFlags,
                                                         .translator = translatorFlags});
    morva::SimulatorStartup simulatorStartup(simulator, &quadrature);
    // The instruction keypad executes single instructions through the simulator's executor.
    morva::CommandPad commandPad(simulator.Executor(), operandSymbols, documentSymbols);

    // The board link: the board's points go to the simulated I/O, its analog values to the analog
    // channels; the communications window's model is the link's window and shows what the
    // identification decodes; the comms monitor shows the traffic; the live memory panel of the
    // window drives liveMemory; the terminal borrows the port. No port is opened until one is
    // chosen.
    morva::DigitalIOBoardPoints boardPoints(digitalIO);
    morva::AnalogBoardLink boardAnalog(analog);
    // What the models tell each other across the subsystems. The digital I/O counts register C
    // and reaches the board link through the communications window, as the analog channels do,
    // which drive digital inputs. Every change of the link state goes to these, in this order.
    // A board's identification sets up the models; a download shows its progress in the
    // translator's window.
    morva::RegisterInput7Counter input7Counter(simulator.Registers());
    morva::CurrentDocumentSymbols currentDocumentSymbols(documentList);
    digitalIO.Connect({.counter = &input7Counter,
                       .board = &commsWindow,
                       .symbols = &currentDocumentSymbols,
                       .run = &runFlag,
                       .tutorial = &tutorialFlags});
    analog.Connect({.inputs = &digitalIO, .board = &commsWindow});
    morva::LinkStateOf<morva::DigitalIO> ioLinkState(digitalIO);
    morva::LinkStateOf<morva::AnalogChannels> analogLinkState(analog);
    morva::LinkStateOf<morva::RegisterWindowModel> registerLinkState(simulator.Registers());
    morva::MainWindowLinkState mainWindowLinkState;
    morva::LinkStateOf<morva::TimerBank> timersLinkState(timerBank);
    morva::TranslatorLinkState translatorLinkState;
    morva::LinkStateOf<morva::DataMemory> dataMemoryLinkState(dataMemory);
    morva::LinkStateOf<morva::FloatUnit> floatLinkState(floatUnit);
    morva::LinkStateOf<morva::UVRegisters> uvLinkState(uvRegisters);
    morva::LinkStateOf<morva::NvMemory> nvemLinkState(nvMemory);
    morva::CurrentDocumentLinkState documentLinkState(documentList);
    commsWindow.SetLinkStateListeners({&ioLinkState, &analogLinkState, &registerLinkState, &mainWindowLinkState,
                                       &timersLinkState, &translatorLinkState, &dataMemoryLinkState,
                                       &floatLinkState, &uvLinkState, &nvemLinkState, &documentLinkState});
    // The dialects window: made at its first request; a board's identification puts the board's
    // dialect in force through it. The board types, the register window and the I/O panel follow
    // the dialect in force.
    morva::ModelDialectFollowers dialectFollowers(simulator.Registers(), digitalIO);
    morva::InstructionSet instructionSet(dialectFollowers);
    morva::DialectChoice& dialects = morva::RegisterDialectsWindow(dialectFollowers);
    morva::ModelBoardSetup boardSetup({.dialects = dialects,
                                       .dataMemory = dataMemory,
                                       .registers = simulator.Registers(),
                                       .timers = timerBank,
                                       .io = digitalIO,
                                       .analog = analog,
                                       .nvem = nvMemory});
    morva::TranslatorWindowProgressBox downloadProgress;
    morva::BoardIdentityDecoder boardIdentity(commsWindow, boardSetup);
    // The terminal: its own port, lent by the link through Action; what it receives also goes
    // to the panel emulator, whose replies go out on the same port.
    morva::PanelEmulator panel;
    morva::TerminalSession terminal(panel.Reader());
    panel.AttachReplies(&terminal);
    panel.AttachOptions(&terminal.Options());
    morva::CommsLink boardLink(morva::LinkParts{.points = &boardPoints,
                                                .analog = &boardAnalog,
                                                .identity = &boardIdentity,
                                                .window = &commsWindow,
                                                .monitor = &commsMonitor,
                                                .terminal = &terminal});
    commsWindow.AttachLink(boardLink);
    boardLink.Download().SetProgressBox(&downloadProgress);
    commsMonitor.WatchPort(&boardLink.Port());
    morva::LiveMemory liveMemory(boardLink, dataMemory, floatUnit);
    boardLink.AttachLiveData(&liveMemory);
    // The port dialog, opened by the communications window's port button.
    morva::SystemPortLister portLister;
    morva::SetPortWindow setPort(portLister, boardLink, commsWindow);
    commsPanels.SetPortDialog(&setPort);
    // The terminal window, made when first shown and closed through the communications window's
    // SIO button.
    morva::CommsSioButton sioButton(commsWindow);
    morva::TerminalWindowOnFirstUse terminalWindow(terminal, panel, sioButton, portLister);
    morva::SimulatorRunFactory runs(simulator);
    documentList.SetRunFactory(&runs);
    documentList.SetRunFlag(&runFlag);
    documentList.SetTutorialStatus(&tutorialFlags);

    // Windows answering requests by name: the translator window is made at its first request,
    // the tutorial player with the program. The simulator's windows are registered before the
    // main window loads, so that the settings reach them.
    morva::DocumentTranslator& translator
        = morva::RegisterCompilerWindow(&translatorEditor, {.hashCommands = &hashCommands});
    // The editor's commands translate, check the dialect and download through these; the
    // documents' NVEM0 tables load page 0 of the non-volatile memory.
    morva::LinkDownloadEntry downloadEntry(boardLink);
    morva::NvMemoryPageZero nvemPageZero(nvMemory);
    documentList.SetCommandParts({.translator = &translator,
                                        .dialects = &dialects,
                                        .board = &downloadEntry,
                                        .nvem0Page = &nvemPageZero,
                                        .translatorFlags = &translatorFlags});
    morva::TutorialWindowParts tutorialWindows(digitalIO, simulator.Registers());
    morva::RegisterMiniTuteWindow(documentList, tutorialWindows, tutorialFlags, runFlag);
    morva::MiniTuteQuickTour quickTour;
    // The windows above the editor that its menus show, hide and open, by their owners' names.
    documentList.SetMenuWindows(morva::EditorMenuWindowNames());
    // The simulator's windows are made when first shown: their models answer for them and keep
    // their places until then. Most keep a designed size of their own.
    using morva::MakeWindowOnFirstShow;
    using Size = morva::WindowOnFirstShow::Size;
    std::vector<std::unique_ptr<morva::WindowOnFirstShow>> windowsOnFirstShow;
    const auto add = [&windowsOnFirstShow](std::unique_ptr<morva::WindowOnFirstShow> window) {
        windowsOnFirstShow.push_back(std::move(window));
    };
    add(MakeWindowOnFirstShow<morva::frmDataMem>(morva::DataMemoryWindowName, dataMemory));
    add(MakeWindowOnFirstShow<morva::frmIOsim>(morva::IOWindowName, digitalIO));
    add(MakeWindowOnFirstShow<morva::frmTimers>(morva::TimersWindowName, timerBank, Size::Own));
    add(MakeWindowOnFirstShow<morva::frmUV>(morva::UVWindowName, uvRegisters, Size::Own));
    add(MakeWindowOnFirstShow<morva::frmFPoint>(morva::FloatingPointWindowName, floatUnit, Size::OwnWidth));
    add(MakeWindowOnFirstShow<morva::frmNVEM>(morva::NvemWindowName, nvMemory, Size::Own));
    add(morva::RegisterRegisterWindowOnFirstShow(simulator, realTimeClock));
    add(MakeWindowOnFirstShow<morva::frmAnalog>(morva::AnalogWindowName, analog));
    analog.Load();
    add(MakeWindowOnFirstShow<morva::frmOBQC>(morva::QuadratureWindowName, quadrature, Size::Own));
    add(MakeWindowOnFirstShow<morva::frmNexlo>(morva::NetworkWindowName, network, Size::Own));
    add(MakeWindowOnFirstShow<morva::frmLCD>(morva::DisplayWindowName, display));
    add(MakeWindowOnFirstShow<morva::frmSIO>(morva::SimSerialWindowName, serialPort, Size::Own));
    add(MakeWindowOnFirstShow<morva::frmCommandPad>(morva::CommandPadWindowName, commandPad));
    add(morva::RegisterCommsWindowOnFirstShow(commsWindow, liveMemory)); // loads the link, at 9600 baud
    boardLink.StartTimer();
    QPointer<morva::SerialDeviceStatusWindows> tspWindows = morva::RegisterSerialDeviceStatus(serialDeviceStatus);
    // The Board Type dialog, made at start-up's first request; a model chosen by hand goes to the
    // board link's identification through the communications window.
    morva::LinkBoardIdentifier boardIdentifier(boardLink);
    morva::BoardTypeWindow boardTypes(boardIdentifier);

    // The default arrangement of the simulator windows (Window menu > show all) and the settings
    // file's sections in the order written (WindowLayout.cpp).
    morva::WindowArrangement arrangement(morva::Windows());
    morva::AddShowAllSteps(arrangement);
    morva::SettingsFile settingsFile(morva::Windows(), arrangement);
    morva::AddSettingsSections(settingsFile);

    // Start-up builds the Board Type window's list and has the Module window open the port.
    BoardTypeListOfWindow boardTypeList(boardTypes);
    dialectFollowers.SetBoardTypes(&boardTypeList);
    ModuleWindowPort modulePort(commsWindow);

    // The editor's font and auto-backup interval, read and written with the main window's section.
    morva::EditorPreferencesOfEditor editorPreferences;

    int rc = 0;
    {
        morva::frmMDI main({.documents = &documents,
                            .instructions = &instructionSet,
                            .builder = &builder,
                            .simulator = &simulatorStartup,
                            .loadedWindows = morva::StartupLoadedWindows(),
                            .boardTypes = &boardTypeList,
                            .boardPort = &modulePort,
                            .settings = &settingsFile,
                            .arrangement = &arrangement,
                            .editorPreferences = &editorPreferences,
                            .plugins = &plugins,
                            .quickTour = &quickTour});
        documentList.Attach(main.Workspace());
        mainWindowNotices.SetTarget(&main);
        if (main.Load())
            rc = QApplication::exec();
        mainWindowNotices.SetTarget(nullptr);
    }
    // The windows go before the models they show.
    windowsOnFirstShow.clear();
    delete tspWindows.data();
    documentList.SetRunFactory(nullptr);
    documentList.SetRunFlag(nullptr);
    documentList.SetTutorialStatus(nullptr);
    documentList.SetCommandParts({});
    morva::UnloadMiniTuteWindow();
    morva::UnloadBuilderWindow();
    morva::RemoveTempFolder();
    return rc;
}
