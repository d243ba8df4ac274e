#pragma once
// The program's objects, one group for each subsystem. Each group is made from the groups it
// calls and hands its objects what they call of the others in its constructor: that is the whole
// wiring of the subsystem. main() makes the groups in this order, and they go in the reverse
// order, so that windows go before the models they show and a part is never left holding an
// object that has gone.
#include "CorePorts.h"
#include "boards/core/LinkBoardIdentifier.h"
#include "boards/ui/frmBoardType.h"
#include "comms/core/AnalogBoardLink.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/DigitalIOBoardPoints.h"
#include "comms/core/LiveMemory.h"
#include "comms/core/PortChoice.h"
#include "comms/core/ProgramDownload.h"
#include "comms/ui/CommsMonitorOnFirstUse.h"
#include "comms/ui/frmSetPort.h"
#include "display/core/LcdModel.h"
#include "editor/core/EditorPreferences.h"
#include "editor/core/TutorialFlags.h"
#include "editor/ui/BuilderDialogs.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/EditorParts.h"
#include "editor/ui/frmMiniTute.h"
#include "hash/core/HashCommands.h"
#include "hash/core/ThermistorFit.h"
#include "hash/ui/frmThermistorHash.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/ui/frmDialects.h"
#include "instructions/core/ShellInstructionSet.h"
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/devices/core/FloatUnit.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/core/SimSerialPort.h"
#include "peripherals/devices/core/UVRegisters.h"
#include "peripherals/devices/ui/frmTSP.h"
#include "peripherals/io/core/CommandPad.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/DigitalIO.h"
#include "peripherals/io/core/NvMemory.h"
#include "peripherals/io/core/TimerBank.h"
#include "peripherals/io/ui/frmPauseTime.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "simulator/core/clock/RtcClock.h"
#include "simulator/core/document/ContextSymbolLookup.h"
#include "simulator/core/document/EditorDocumentRun.h"
#include "simulator/core/ports/TimerValuesPort.h"
#include "simulator/core/run/RunFlag.h"
#include "simulator/core/run/SimulatorCore.h"
#include "simulator/core/run/SimulatorStartup.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/TerminalSession.h"
#include "terminal/ui/TerminalWindowOnFirstUse.h"
#include "terminal/ui/frmTerminal.h"
#include "translator/core/DocumentTranslator.h"
#include "translator/core/TranslatorFlags.h"
#include "translator/core/TranslatorService.h"
#include "translator/core/TranslatorState.h"
#include "translator/core/TranslatorSymbols.h"
#include "translator/ui/frmCompiler.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace morva {

// The services every subsystem uses: message boxes, dialogs, clock, sounds, monitors; the
// plugins, loaded when first needed, for the sounds and the version check; the program's run
// (command line, end, version) as the parts above the shell read it. A refusal of the maker's
// site file is shown once the boxes can be.
struct ShellWiring {
    explicit ShellWiring(const QString& siteFileRefusal);
    ProgramPlugins plugins;
    ProgramRun run;
    // The main window's banners, for the models made before the main window.
    MainWindowNoticeRelay mainWindowNotices;
};

// The instruction set's state that other subsystems share: the vocabulary of the dialect in force
// with the dialects (the translator, the simulator's executor and keypad, the editor's colouring
// and keyword help read it; the Dialects window and the board link change it), the memory and
// I/O labels of the
// program (the translator's definitions and the simulator's MEQU lines write them, the
// data-memory, floating-point and I/O models show them, the editor and the main window clear
// them) with the fEQU constants and the Quick-lane alert's note (the translator writes them, the
// float operands and the dialect selection read and renew them), and the board the program is written for with its dialects (the board link and the I/O
// window set them; the board types, the editor, the translator and the simulator read them).
struct InstructionWiring {
    explicit InstructionWiring(ShellWiring& shell) { set.SetProgramRun(&shell.run); }
    InstructionSet set;
    MemoryLabels labels;
    CurrentBoard board{set};
};

// The editor's documents with their common dialogs and the builder's, and what the models below
// ask of the current one; the tutorial's flags, set by its player; the editor's font and
// auto-backup interval, read and written with the main window's section.
struct EditorWiring {
    explicit EditorWiring(InstructionWiring& instructions);
    ~EditorWiring();
    QtEditorDialogs dialogs;
    QtBuilderDialogs builderDialogs;
    DocumentList list;
    EditorDocumentHost documents;
    EditorBuilder builder;
    EditorDocuments translatorEditor;
    TutorialFlags tutorialFlags;
    EditorPreferencesOfEditor preferences;
    CurrentDocumentContext context;
    // The current document's symbols, for every name a window or an operand looks up.
    ContextSymbolLookup symbols{context};
    CurrentDocumentSymbols ioSymbols;
    CurrentDocumentNvem0 nvem0;
    CurrentDocumentLinkState linkState;
};

// The thermistor fit window, made at the first fit: start-up does not pay for a window that
// most programs never show.
class ThermistorFitOnFirstUse : public ThermistorFitter {
public:
    int ThermistorParam(const QString& sourceLineText, const ThermistorValues& values,
                        ThermistorCoefficients& result) override;

private:
    std::unique_ptr<frmThermistorHash> window_;
};

// The hash commands, with the thermistor fit window of #THERMISTOR.
struct HashWiring {
    HashWiring();
    HashCommands commands;
    ThermistorFitOnFirstUse thermistorFitWindow;
};

// The translator's values and label table (handed to the editor's documents, which translate
// with them), its flags (noted and forgotten by the simulator, read by the editor, the timer
// limit set by the timers) and its symbol look-ups for operand reading outside a translation;
// its service, which translates the editor's documents with the hash commands and owns the
// settings section [COMPILER], and the service's progress box, made when first shown.
struct TranslatorWiring {
    TranslatorWiring(InstructionWiring& instructions, EditorWiring& editor, HashWiring& hash, ShellWiring& shell);
    ~TranslatorWiring();
    EditorWiring& editor;
    TranslatorState state;
    TranslatorStateFlags flags{state};
    TranslatorSymbolSource operandSymbols;
    TranslatorService service;
    std::unique_ptr<WindowOnFirstShow> progressBox;
};

// The status bar of the active editor window, refreshed as a wait sets and clears the run flag.
class ActiveEditorStatusBar : public RunStatusDisplay {
public:
    explicit ActiveEditorStatusBar(DocumentList& documents) : documents_(documents) {}
    void UpdateStatusBar() override { documents_.UpdateStatusBar(); }

private:
    DocumentList& documents_;
};

// The simulated devices: data memory, timers, the pause window, analog channels, digital I/O,
// quadrature counter, serial-device panel, network, floating point, U and V, non-volatile
// memory, the character display and the simulated serial port; each resets on Run > Reset.
struct PeripheralWiring {
    PeripheralWiring(InstructionWiring& instructions, EditorWiring& editor, TranslatorWiring& translator,
                     ShellWiring& shell);
    FloatVariableRelay floatVariables;
    DataMemory dataMemory;
    TimerBank timerBank;
    PauseWindow pauseWindow;
    AnalogChannels analog;
    DigitalIO digitalIO;
    QuadratureCounter quadrature;
    SerialDeviceStatus serialDeviceStatus;
    NetworkStatus network;
    TimerValuesOfBank timerValues;
    FloatAnalogChannels floatAnalog;
    FloatUnit floatUnit;
    UVRegisters uvRegisters;
    NvMemory nvMemory;
    LcdModel display;
    SimSerialPort serialPort;
    ModelPeripheralResets resets;
};

// The communications window's model, which the simulator asks whether a board answers, and the
// comms monitor (made when its switch shows it), which shows the link's traffic and the length
// of a wait in its simulated-receive box.
struct CommsWindowWiring {
    PortDialogPanels panels;
    CommsWindowModel window{panels};
    CommsMonitorOnFirstUse monitor;
};

// The simulator: one processor for every editor window, with the devices; its run control's
// flag (-1 while the program runs), read and ended by the editor and read by the digital I/O;
// the real-time clock, which the register window shows and the clock instructions read; the
// instruction keypad, which executes single instructions through the executor. The digital
// I/O counts register C down on input 7 and reaches the board through the communications
// window, as the analog channels do, which drive digital inputs.
struct SimulatorWiring {
    SimulatorWiring(InstructionWiring& instructions, EditorWiring& editor, TranslatorWiring& translator,
                    PeripheralWiring& devices, CommsWindowWiring& comms, ShellWiring& shell);
    ~SimulatorWiring();
    EditorWiring& editor;
    RtcClock realTimeClock;
    RunFlag runFlag;
    ActiveEditorStatusBar statusBar;
    SimulatorCore core;
    SimulatorStartup startup;
    CommandPad commandPad;
    RegisterInput7Counter input7Counter;
    SimulatorRunFactory runs;
};

// The dialects window, made at its first request: a board's identification puts the board's
// dialect in force through it. The board types, the register window and the I/O panel follow
// the dialect in force.
struct DialectWiring {
    DialectWiring(InstructionWiring& instructions, SimulatorWiring& simulator, PeripheralWiring& devices);
    ModelDialectFollowers followers;
    ShellInstructionSet instructionSet;
    DialectsWindowOnFirstUse dialects;
};

// The terminal: its own port, lent by the link; what it receives also goes to the panel
// emulator, whose replies go out on the same port.
struct TerminalWiring {
    TerminalWiring();
    PanelEmulator panel;
    TerminalSession session;
};

// The board link: the board's points go to the simulated I/O, its analog values to the analog
// channels; the communications window's model is the link's window and shows what the
// identification decodes, which sets up the models; the comms monitor shows the traffic; the live
// memory panel drives the live memory; the terminal borrows the port; a download shows its
// progress in the translator's progress box, whose close cancels it. Every change of the link state goes to the listeners in
// their order. No port is opened until one is chosen.
struct LinkWiring {
    LinkWiring(InstructionWiring& instructions, EditorWiring& editor, TranslatorWiring& translator,
               PeripheralWiring& devices, CommsWindowWiring& comms, SimulatorWiring& simulator,
               DialectWiring& dialects, TerminalWiring& terminal, ShellWiring& shell);
    DigitalIOBoardPoints boardPoints;
    AnalogBoardLink boardAnalog;
    LinkStateOf ioLinkState;
    LinkStateOf analogLinkState;
    LinkStateOf registerLinkState;
    MainWindowLinkState mainWindowLinkState;
    LinkStateOf timersLinkState;
    LinkStateOf dataMemoryLinkState;
    LinkStateOf floatLinkState;
    LinkStateOf uvLinkState;
    LinkStateOf nvemLinkState;
    ModelBoardSetup boardSetup;
    TranslatorDownloadProgress downloadProgress;
    BoardIdentityDecoder boardIdentity;
    CommsLink link;
    LinkDownloadActivity downloadActivity;
    LiveMemory liveMemory;
    // The port dialog, opened by the communications window's port button.
    SystemPortLister portLister;
    SetPortWindow setPort;
    // The terminal window, made when first shown and closed through the SIO button.
    CommsSioButton sioButton;
    TerminalWindowOnFirstUse terminalWindow;
};

// The editor's commands translate (the translator's service), check the dialect and download
// through these; the documents' NVEM0 tables load page 0 of the non-volatile memory; the mini
// tutorial reaches the editor windows, the main and I/O windows and the run flag, and makes its
// window at its first request; the editor's menus reach the windows above it by their owners'
// names.
struct EditorCommandWiring {
    EditorCommandWiring(EditorWiring& editor, TranslatorWiring& translator, PeripheralWiring& devices,
                        SimulatorWiring& simulator, DialectWiring& dialects, LinkWiring& link);
    ~EditorCommandWiring();
    EditorWiring& editor;
    LinkDownloadEntry downloadEntry;
    NvMemoryPageZero nvemPageZero;
    TutorialWindowParts tutorialWindows;
    MiniTutorial tutorial;
    MiniTuteQuickTour quickTour{editor.list.TourOffer(), tutorial};
};

// The simulator's windows, made when first shown: their models answer for them and keep their
// places until then; most keep a designed size of their own. The Module window loads the link
// at 9600 baud, and the link's timer starts.
struct SimulatorWindowWiring {
    SimulatorWindowWiring(PeripheralWiring& devices, SimulatorWiring& simulator, CommsWindowWiring& comms,
                          LinkWiring& link, ShellWiring& shell);
    ~SimulatorWindowWiring();
    std::vector<std::unique_ptr<WindowOnFirstShow>> windows;
    QPointer<SerialDeviceStatusWindows> tspWindows;
};

// The Board Type window builds its list of board types at start-up, before the settings are read.
class BoardTypeListOfWindow : public BoardTypeList {
public:
    explicit BoardTypeListOfWindow(BoardTypeWindow& window) : window_(window) {}
    void BuildBoardTypeList() override;

private:
    BoardTypeWindow& window_;
};

// The Board Type dialog, made at start-up's first request; a model chosen by hand goes to the
// board link's identification through the communications window.
struct BoardWiring {
    BoardWiring(InstructionWiring& instructions, DialectWiring& dialects, LinkWiring& link, ShellWiring& shell);
    ~BoardWiring();
    DialectWiring& dialects;
    LinkBoardIdentifier identifier;
    BoardTypeWindow window;
    BoardTypeListOfWindow list;
};

// The Module window opens the board's port at the end of start-up.
class ModuleWindowPort : public BoardPortOpener {
public:
    explicit ModuleWindowPort(CommsWindowModel& window) : window_(window) {}
    void OpenBoardPort() override;

private:
    CommsWindowModel& window_;
};

// The default arrangement of the simulator windows (Window menu > show all) and the settings
// file's sections with their owners, in the order written (WindowLayout.cpp); the main window,
// made last, owns one of them.
struct SettingsWiring {
    SettingsWiring();
    // Before the file is read.
    void AddSections(PeripheralWiring& devices, CommsWindowWiring& comms, SimulatorWiring& simulator,
                     DialectWiring& dialects, LinkWiring& link, TranslatorWiring& translator,
                     SettingsOwner& mainWindow);
    WindowArrangement arrangement;
    SettingsFile file;
};

} // namespace morva
