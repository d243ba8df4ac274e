/*
 * Builds the program's subsystems and ties their objects together. A wiring group constructs its
 * members from the groups passed in, and its constructor body then hands over by address what the
 * other side could not be given when it was made. Members are initialised in the order the header
 * declares them, whatever the initialiser list says, so moving a declaration can make a
 * constructor use a member that is not yet built. The destructors that withdraw pointers rely on
 * the older groups still existing, so a group must go before those it was made from.
 */
#include "ProgramParts.h"
#include "WindowLayout.h"
#include "boards/core/BoardTypeRequests.h"
#include "comms/core/CommsRequests.h"
#include "comms/ui/frmComms.h"
#include "display/core/LcdRequests.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/core/SimSerialRequests.h"
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/TimerRequests.h"
#include "display/ui/frmLCD.h"
#include "editor/ui/frmBuilder.h"
#include "peripherals/devices/ui/frmAnalog.h"
#include "peripherals/devices/ui/frmFPoint.h"
#include "peripherals/devices/ui/frmNexlo.h"
#include "peripherals/devices/ui/frmOBQC.h"
#include "peripherals/devices/ui/frmSIO.h"
#include "peripherals/devices/ui/frmUV.h"
#include "peripherals/io/ui/frmCommandPad.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "peripherals/io/ui/frmIOsim.h"
#include "peripherals/io/ui/frmNVEM.h"
#include "peripherals/io/ui/frmTimers.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/NvemRequests.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/WindowsOnScreen.h"
#include "simulator/ui/frmVP.h"
#include "translator/ui/frmCompiler.h"

namespace morva {

ShellWiring::ShellWiring(const QString& siteFileRefusal) : plugins(PluginFolders()), run(State().shell)
{
    InstallQtServices(plugins);
    InstallScreenMonitors();
    FitDialogsOnScreen();
    KeepGrowingWindowsOnScreen();
    KeepWindowsOutOfFullScreen();
    // Comes last because the box needs the services installed above.
    if (!siteFileRefusal.isEmpty())
        MsgBox(siteFileRefusal, BoxExclamation, QStringLiteral("Morva32"));
}

// The adapters take list by reference, so it is declared ahead of them; symbols is built on
// context by its own initialiser in the struct.
EditorWiring::EditorWiring(InstructionWiring& instructions)
    : documents(list),
      builder(list),
      translatorEditor(list),
      preferences(list.Preferences()),
      context(list),
      ioSymbols(list),
      nvem0(list),
      linkState(list)
{
    list.SetInstructionSet(&instructions.labels, &instructions.board, &instructions.set);
    list.SetDialogs(&dialogs);
    list.SetBuilderDialogs(&builderDialogs);
}

// This body runs before any member is destroyed, so list closes down without these pointers,
// although dialogs and builderDialogs are declared ahead of it and outlive it.
EditorWiring::~EditorWiring()
{
    list.SetInstructionSet(nullptr, nullptr, nullptr);
    list.SetDialogs(nullptr);
    list.SetBuilderDialogs(nullptr);
}

int ThermistorFitOnFirstUse::ThermistorParam(const QString& sourceLineText, const ThermistorValues& values,
                                             ThermistorCoefficients& result)
{
    // The first fit makes the window; later fits reuse it until this object goes.
    if (!window_)
        window_ = std::make_unique<frmThermistorHash>();
    return window_->ThermistorParam(sourceLineText, values, result);
}

HashWiring::HashWiring()
{
    commands.SetThermistorFitter(&thermistorFitWindow);
}

// operandSymbols and service are built on state, and progressBox on service, so the struct must
// declare them in that order. In the body, editor is the parameter, which hides the member of the
// same name; both refer to one object.
TranslatorWiring::TranslatorWiring(InstructionWiring& instructions, EditorWiring& editor, HashWiring& hash,
                                   ShellWiring& shell)
    : editor(editor),
      operandSymbols(editor.symbols, instructions.labels.EquSymbols(), state),
      service(state, editor.translatorEditor, {.hashCommands = &hash.commands, .programRun = &shell.run}),
      progressBox(MakeWindowOnFirstShow<frmCompiler>(TranslatorWindowName, service, WindowOnFirstShow::Size::Own))
{
    editor.list.SetTranslatorState(&state);
    // state gets its board and instruction set only after operandSymbols and service have been
    // built on it, so nothing should translate before this constructor ends.
    state.Board = &instructions.board;
    state.Instructions = &instructions.set;
}

TranslatorWiring::~TranslatorWiring()
{
    // The editor's documents outlive this group but state does not, so their pointer to it must go
    // first.
    editor.list.SetTranslatorState(nullptr);
}

// Data memory and the floating-point unit form a loop: dataMemory is built on floatVariables, a
// relay with no target yet, and floatUnit is built on dataMemory. The body closes the loop by
// pointing the relay at floatUnit, so nothing may count on float variables earlier. resets takes
// references to eight models and is declared after them.
PeripheralWiring::PeripheralWiring(InstructionWiring& instructions, EditorWiring& editor,
                                   TranslatorWiring& translator, ShellWiring& shell)
    : dataMemory(floatVariables, editor.symbols, translator.operandSymbols, instructions.labels),
      timerBank(editor.symbols, translator.operandSymbols),
      digitalIO(timerBank, analog, instructions.labels, instructions.board),
      timerValues(timerBank),
      floatAnalog(analog),
      floatUnit(FloatExecutorPorts{.memory = dataMemory,
                                   .analog = floatAnalog,
                                   .timers = timerValues,
                                   .symbols = translator.operandSymbols,
                                   .notices = shell.mainWindowNotices,
                                   .labels = instructions.labels}),
      nvMemory(editor.nvem0),
      resets({.uv = uvRegisters,
              .quadrature = quadrature,
              .dataMemory = dataMemory,
              .timers = timerBank,
              .io = digitalIO,
              .floatingPoint = floatUnit,
              .display = display,
              .nvem = nvMemory})
{
    timerBank.SetTimerLimitSetting(&translator.flags);
    floatVariables.SetTarget(&floatUnit);
}

// One object may fill several of the core's ports: digitalIO serves as pulse, ioNames and io, and
// quadrature as both quadratureAdvance and quadrature. realTimeClock, runFlag and statusBar are
// members that core takes, so they are declared before it; commandPad, input7Counter and runs are
// made from core or its parts and follow it.
SimulatorWiring::SimulatorWiring(InstructionWiring& instructions, EditorWiring& editor, TranslatorWiring& translator,
                                 PeripheralWiring& devices, CommsWindowWiring& comms, ShellWiring& shell)
    : editor(editor),
      statusBar(editor.list),
      core(SimulatorPorts{.timers = devices.timerBank,
                          .pulse = devices.digitalIO,
                          .quadratureAdvance = devices.quadrature,
                          .clock = realTimeClock,
                          .serial = devices.serialPort,
                          .memory = devices.dataMemory,
                          .ioNames = devices.digitalIO,
                          .io = devices.digitalIO,
                          .uv = devices.uvRegisters,
                          .nv = devices.nvMemory,
                          .documentSymbols = editor.symbols,
                          .symbols = translator.operandSymbols,
                          .floats = devices.floatUnit,
                          .display = devices.display,
                          .analog = devices.analog,
                          .quadrature = devices.quadrature,
                          .tsp = devices.serialDeviceStatus,
                          .network = devices.network,
                          .status = statusBar,
                          .pause = devices.pauseWindow,
                          .rxSim = comms.monitor,
                          .timerValues = devices.timerValues,
                          .resets = devices.resets,
                          .notices = shell.mainWindowNotices,
                          .board = comms.window,
                          .labels = instructions.labels,
                          .target = instructions.board,
                          .instructions = instructions.set,
                          .run = runFlag,
                          .tutorial = editor.tutorialFlags,
                          .translator = translator.flags}),
      startup(core, &devices.quadrature),
      commandPad(instructions.set, core.Executor(), translator.operandSymbols, editor.symbols),
      input7Counter(core.Registers()),
      runs(core)
{
    // digitalIO was made before the simulator, so it gets these parts only now. With counter set,
    // an edge of input 7 can travel through input7Counter to CountInput7Edge on the core's
    // registers.
    devices.digitalIO.Connect({.counter = &input7Counter,
                               .board = &comms.window,
                               .symbols = &editor.ioSymbols,
                               .run = &runFlag,
                               .tutorial = &editor.tutorialFlags,
                               .programRun = &shell.run});
    // Closes another loop: digitalIO was built on analog, and analog now gets digitalIO as its
    // inputs.
    devices.analog.Connect({.inputs = &devices.digitalIO, .board = &comms.window});
    editor.list.SetRunFactory(&runs);
    editor.list.SetRunFlag(&runFlag);
    editor.list.SetTutorialStatus(&editor.tutorialFlags);
}

// runs and runFlag die with this group while list lives on, so list must let go of them. The
// tutorial flags belong to the editor group, but they are declared after list there and so are
// destroyed before it; clearing them here keeps list from holding them past their end.
SimulatorWiring::~SimulatorWiring()
{
    editor.list.SetRunFactory(nullptr);
    editor.list.SetRunFlag(nullptr);
    editor.list.SetTutorialStatus(nullptr);
}

// Both other members take followers, so it is declared first. Its board-type list is unset until
// BoardWiring is made, and RebuildBoardTypes does nothing until then.
DialectWiring::DialectWiring(InstructionWiring& instructions, SimulatorWiring& simulator, PeripheralWiring& devices)
    : followers(simulator.core.Registers(), devices.digitalIO),
      instructionSet(instructions.set, followers, instructions.labels),
      dialects(instructions.set, followers, instructions.labels)
{
}

// session is built on the panel's reader, so panel comes first; the way back, for replies and
// options, can be joined only once session exists.
TerminalWiring::TerminalWiring() : session(panel.Reader())
{
    panel.AttachReplies(&session);
    panel.AttachOptions(&session.Options());
}

// The members form a chain: boardSetup gathers the models, boardIdentity is built on boardSetup,
// link on boardIdentity, and downloadActivity, liveMemory, setPort and terminalWindow on link.
// What a board reports thus has a path from link through boardIdentity to the setters of
// boardSetup. mainWindowLinkState is not in the list because it takes no object and finds its
// window by name.
LinkWiring::LinkWiring(InstructionWiring& instructions, EditorWiring& editor, TranslatorWiring& translator,
                       PeripheralWiring& devices, CommsWindowWiring& comms, SimulatorWiring& simulator,
                       DialectWiring& dialects, TerminalWiring& terminal, ShellWiring& shell)
    : boardPoints(devices.digitalIO),
      boardAnalog(devices.analog),
      ioLinkState(devices.digitalIO),
      analogLinkState(devices.analog),
      registerLinkState(simulator.core.Registers()),
      timersLinkState(devices.timerBank),
      dataMemoryLinkState(devices.dataMemory),
      floatLinkState(devices.floatUnit),
      uvLinkState(devices.uvRegisters),
      nvemLinkState(devices.nvMemory),
      boardSetup({.dialects = dialects.dialects,
                  .translator = translator.state,
                  .dataMemory = devices.dataMemory,
                  .registers = simulator.core.Registers(),
                  .timers = devices.timerBank,
                  .io = devices.digitalIO,
                  .analog = devices.analog,
                  .nvem = devices.nvMemory}),
      downloadProgress(translator.service),
      boardIdentity(comms.window, boardSetup, instructions.board, &shell.run),
      link(LinkParts{.points = &boardPoints,
                     .analog = &boardAnalog,
                     .identity = &boardIdentity,
                     .window = &comms.window,
                     .monitor = &comms.monitor,
                     .terminal = &terminal.session,
                     .programRun = &shell.run}),
      downloadActivity(link, translator.service),
      liveMemory(link, devices.dataMemory, devices.floatUnit),
      setPort(portLister, link, comms.window),
      sioButton(comms.window),
      terminalWindow(terminal.session, terminal.panel, sioButton, portLister, link)
{
    // The position in this list is the order of telling: the digital I/O first, the main window
    // fourth, the current document last.
    comms.window.SetLinkStateListeners({&ioLinkState, &analogLinkState, &registerLinkState, &mainWindowLinkState,
                                        &timersLinkState, &dataMemoryLinkState,
                                        &floatLinkState, &uvLinkState, &nvemLinkState, &editor.linkState});
    comms.window.AttachLink(link);
    comms.window.SetProgramRun(&shell.run);
    comms.monitor.SetProgramRun(&shell.run);
    link.Download().SetProgressBox(&downloadProgress);
    comms.monitor.WatchPort(&link.Port());
    link.AttachLiveData(&liveMemory);
    // Until this line ShowPortChooser does nothing: setPort is built on comms.window, which was
    // itself built on panels, so the dialog could not be given earlier.
    comms.panels.SetPortDialog(&setPort);
    terminal.session.AttachPortButton(&comms.window);
}

EditorCommandWiring::EditorCommandWiring(EditorWiring& editor, TranslatorWiring& translator,
                                         PeripheralWiring& devices, SimulatorWiring& simulator,
                                         DialectWiring& dialects, LinkWiring& link)
    : editor(editor),
      downloadEntry(link.link),
      nvemPageZero(devices.nvMemory),
      tutorialWindows(devices.digitalIO, simulator.core.Registers()),
      tutorial(editor.list, tutorialWindows, editor.tutorialFlags, simulator.runFlag)
{
    editor.list.SetCommandParts({.translator = &translator.service,
                                 .dialects = &dialects.dialects,
                                 .board = &downloadEntry,
                                 .nvem0Page = &nvemPageZero,
                                 .translatorFlags = &translator.flags});
    editor.list.SetMiniTutorial(&tutorial);
    editor.list.SetMenuWindows(EditorMenuWindowNames());
}

// list outlives this group, so it must drop downloadEntry, nvemPageZero and tutorial before they
// are destroyed; the empty braces clear all the command parts at once. The builder window is
// unloaded while the editor and the models still exist.
EditorCommandWiring::~EditorCommandWiring()
{
    editor.list.SetCommandParts({});
    editor.list.SetMiniTutorial(nullptr);
    UnloadBuilderWindow();
}

SimulatorWindowWiring::SimulatorWindowWiring(PeripheralWiring& devices, SimulatorWiring& simulator,
                                             CommsWindowWiring& comms, LinkWiring& link, ShellWiring& shell)
{
    using Size = WindowOnFirstShow::Size;
    const auto add = [this](std::unique_ptr<WindowOnFirstShow> window) { windows.push_back(std::move(window)); };
    add(MakeWindowOnFirstShow<frmDataMem>(DataMemoryWindowName, devices.dataMemory));
    add(MakeWindowOnFirstShow<frmIOsim>(IOWindowName, devices.digitalIO));
    add(MakeWindowOnFirstShow<frmTimers>(TimersWindowName, devices.timerBank, Size::OwnWidth));
    add(MakeWindowOnFirstShow<frmUV>(UVWindowName, devices.uvRegisters, Size::Own));
    add(MakeWindowOnFirstShow<frmFPoint>(FloatingPointWindowName, devices.floatUnit, Size::OwnWidth));
    add(MakeWindowOnFirstShow<frmNVEM>(NvemWindowName, devices.nvMemory, Size::Own));
    add(RegisterRegisterWindowOnFirstShow(simulator.core, simulator.realTimeClock));
    add(MakeWindowOnFirstShow<frmAnalog>(AnalogWindowName, devices.analog));
    devices.analog.Load();
    add(MakeWindowOnFirstShow<frmOBQC>(QuadratureWindowName, devices.quadrature, Size::Own));
    add(MakeWindowOnFirstShow<frmNexlo>(NetworkWindowName, devices.network, Size::Own));
    add(MakeWindowOnFirstShow<frmLCD>(DisplayWindowName, devices.display));
    add(MakeWindowOnFirstShow<frmSIO>(SimSerialWindowName, devices.serialPort, Size::Own));
    add(MakeWindowOnFirstShow<frmCommandPad>(CommandPadWindowName, simulator.commandPad));
    add(RegisterCommsWindowOnFirstShow(comms.window, link.liveMemory, &shell.run));
    // LinkWiring has already attached the window, the live data and the progress box, so they are
    // in place when the timer starts.
    link.link.StartTimer();
    tspWindows = RegisterSerialDeviceStatus(devices.serialDeviceStatus);
}

SimulatorWindowWiring::~SimulatorWindowWiring()
{
    // Left to member destruction, these entries would go after this body, and so after the delete
    // below; clearing them here puts them first. tspWindows is a QPointer, which reads null if its
    // object has already been destroyed, and deleting null does nothing.
    windows.clear();
    delete tspWindows.data();
}

void BoardTypeListOfWindow::BuildBoardTypeList()
{
    CallArgs two(2);
    window_.CallForm(BoardTypeBuildList, two);
}

// identifier, window and list are built one on another, so their declaration order matters. Once
// list is handed over, a dialect change can rebuild the board types.
BoardWiring::BoardWiring(InstructionWiring& instructions, DialectWiring& dialects, LinkWiring& link,
                         ShellWiring& shell)
    : dialects(dialects), identifier(link.link), window(identifier, instructions.board, &shell.run), list(window)
{
    dialects.followers.SetBoardTypes(&list);
}

BoardWiring::~BoardWiring()
{
    // The followers outlive this group; without this, a later dialect change would call
    // BuildBoardTypeList on a destroyed object.
    dialects.followers.SetBoardTypes(nullptr);
}

void ModuleWindowPort::OpenBoardPort()
{
    CallArgs one(1);
    window_.CallForm(CommsReopenPort, one);
}

// file is built on arrangement, which must therefore be declared first. The steps and default
// places are added once both exist.
SettingsWiring::SettingsWiring() : arrangement(Windows()), file(arrangement)
{
    AddShowAllSteps(arrangement);
    AddDefaultPlaces(arrangement);
}

// Kept apart from the constructor because the main window, which owns a section, is made later
// than the other owners.
void SettingsWiring::AddSections(PeripheralWiring& devices, CommsWindowWiring& comms, SimulatorWiring& simulator,
                                 DialectWiring& dialects, LinkWiring& link, TranslatorWiring& translator,
                                 SettingsOwner& mainWindow)
{
    // The lambda below captures io by reference, which binds to devices.digitalIO itself and not
    // to this local name. The refresh therefore still works after this function returns, for as
    // long as devices lives.
    DigitalIO& io = devices.digitalIO;
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // new owner goes where its field stands.
    AddSettingsSections(file, {.uv = devices.uvRegisters,
                               .quadrature = devices.quadrature,
                               .comms = comms.window,
                               .translator = translator.service,
                               .dataMemory = devices.dataMemory,
                               .io = io,
                               .ioPanelRefresh =
                                   [&io] {
                                       CallArgs one(1);
                                       io.CallForm(IoRefreshPanel, one);
                                   },
                               .registers = simulator.core.Registers(),
                               .mainWindow = mainWindow,
                               .timers = devices.timerBank,
                               .dialects = dialects.dialects,
                               .analog = devices.analog,
                               .floatingPoint = devices.floatUnit,
                               .nvem = devices.nvMemory,
                               .tsp = devices.serialDeviceStatus,
                               .display = devices.display,
                               .simSerial = devices.serialPort,
                               .network = devices.network,
                               .terminal = link.terminalWindow,
                               .commandPad = simulator.commandPad});
}

} // namespace morva
