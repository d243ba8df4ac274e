#include "WindowLayout.h"
#include "boards/core/BoardTypeRequests.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/LinkServices.h"
#include "display/core/LcdRequests.h"
#include "instructions/core/DialectsRequests.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/core/SimSerialRequests.h"
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/io/core/CommandPad.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/NvemRequests.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/WindowArrangement.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "terminal/core/TerminalSession.h"
#include "translator/core/TranslatorRequests.h"

namespace morva {

void AddShowAllSteps(WindowArrangement& arrangement)
{
    using Arranged = WindowArrangement;
    using Step = WindowArrangement::Step;
    const auto normalFirst = [&arrangement](const QString& window, const QString& log) {
        arrangement.AddStep(Step{.window = window, .log = {log}, .normal = Arranged::NormalState::AfterLog});
    };
    normalFirst(DataMemoryWindowName, QStringLiteral("About to set DataMem windowstates in showall"));
    normalFirst(IOWindowName, QStringLiteral("About to set IO windowstates in showall"));
    normalFirst(CommandPadWindowName, QStringLiteral("About to set CmdPad windowstates in showall"));
    normalFirst(RegisterWindowName, QStringLiteral("About to set VP windowstates in showall"));
    normalFirst(AnalogWindowName, QStringLiteral("About to set Analog windowstates in showall"));
    normalFirst(FloatingPointWindowName, QStringLiteral("About to set FP windowstates in showall"));
    const auto hidden = Arranged::Visibility::Hidden;
    arrangement.AddStep({.window = DataMemoryWindowName, .log = {QStringLiteral("About to CallForm frmDataMem")},
                         .visibility = hidden, .rememberCode = DataMemRememberVisibility});
    // The I/O window keeps its visibility.
    arrangement.AddStep({.window = IOWindowName,
                         .log = {QStringLiteral("About to make frmIOSim visible"), QStringLiteral("About to CallForm frmIOSim")},
                         .rememberCode = IoRememberVisibility});
    arrangement.AddStep({.window = CommandPadWindowName, .log = {QStringLiteral("About to CallForm frmCommandPad")},
                         .visibility = hidden, .rememberCode = PadRememberVisibility});
    arrangement.AddStep({.window = RegisterWindowName, .log = {QStringLiteral("About to CallForm frmVP")},
                         .visibility = hidden, .rememberCode = VpRememberVisibility});
    arrangement.AddStep({.window = CommsWindowName, .log = {QStringLiteral("About to CallForm frmComms")},
                         .visibility = hidden, .rememberCode = CommsRememberVisibility});
    arrangement.AddStep({.window = CommsMonitorWindowName, .visibility = Arranged::Visibility::CommsMonitorSwitch});
    arrangement.AddStep({.window = AnalogWindowName, .visibility = hidden,
                         .rememberCode = AnalogRememberVisibility});
    arrangement.AddStep({.window = FloatingPointWindowName, .visibility = hidden,
                         .rememberCode = FPointRememberVisibility});
    arrangement.AddStep({.window = TimersWindowName, .log = {QStringLiteral("About to CallForm frmTimers")},
                         .normal = Arranged::NormalState::BeforeLog, .visibility = hidden,
                         .rememberCode = TimerRememberVisibility});
}

void AddDefaultPlaces(WindowArrangement& arrangement)
{
    // On a screen 1280 pixels wide or wider (1366 x 768, the smallest laptop screen): the four
    // tall windows of the simulator side by side along the top right, the I/O window and its
    // neighbours along the bottom, the main window on the left under them, with its menus clear;
    // none of the simulator's windows covers another. The sizes are the windows' outer ones:
    // registers 134 x 369, timers 322 x 489, data memory 311 x 449, floating point 204 x 393,
    // I/O 530 x 131, analog 289 x 90, Module 260 x 48, display 418 x 129, keypad 198 x 89,
    // U and V 300 x 103, quadrature counter 246 x 150, TSP 257 x 102.
    using P = DefaultPlace;
    const auto place = [&arrangement](const QString& window, P::Edge across, int x, P::Edge down, int y,
                                      int minWorkWidth) {
        arrangement.AddDefaultPlace(window, {.across = across, .x = x, .down = down, .y = y, .minWorkWidth = minWorkWidth});
    };
    const P::Edge near = P::LeftOrTop;
    const P::Edge far = P::RightOrBottom;
    const int wide = 1280;
    // The main window ends above the Module window and the I/O window (179 pixels), so that its
    // status bar stays in view.
    arrangement.AddDefaultPlace(MainWindowName, {.widthShare = 0.5, .heightShare = 0.76});
    place(RegisterWindowName, far, 0, near, 0, wide);
    place(TimersWindowName, far, 134, near, 0, wide);
    place(DataMemoryWindowName, far, 456, near, 0, wide);
    place(FloatingPointWindowName, far, 767, near, 0, wide);
    place(IOWindowName, near, 0, far, 0, wide);
    place(AnalogWindowName, near, 530, far, 0, wide);
    place(CommsWindowName, near, 0, far, 131, wide);
    place(TspWindowName, near, 260, far, 131, wide);
    place(UVWindowName, near, 530, far, 90, wide);
    place(DisplayWindowName, far, 0, far, 0, wide);
    place(CommandPadWindowName, far, 0, far, 129, wide);
    place(QuadratureWindowName, far, 198, far, 129, wide);

    // On a narrower screen (1024 x 768) they cannot all fit: the timers and data memory along the
    // top right, the registers and floating point beside them below the main window's menus,
    // the I/O window, analog and Module along the bottom left, the others between; where two
    // touch, only an edge is covered, and every title bar stays in view.
    place(TimersWindowName, far, 0, near, 0, 0);
    place(DataMemoryWindowName, far, 322, near, 0, 0);
    place(RegisterWindowName, far, 633, near, 50, 0);
    place(FloatingPointWindowName, far, 767, near, 50, 0);
    place(IOWindowName, near, 0, far, 0, 0);
    place(AnalogWindowName, near, 0, far, 131, 0);
    place(CommsWindowName, near, 289, far, 131, 0);
    place(UVWindowName, near, 0, far, 221, 0);
    place(DisplayWindowName, near, 300, far, 179, 0);
    place(QuadratureWindowName, far, 60, far, 129, 0);
    place(CommandPadWindowName, near, 530, far, 0, 0);
    place(TspWindowName, far, 0, far, 0, 0);

    // Seldom used: over the main window, each title bar below the one before.
    place(NvemWindowName, near, 20, near, 60, 0);
    place(NetworkWindowName, near, 50, near, 90, 0);
    place(SimSerialWindowName, near, 80, near, 120, 0);
}

void AddSettingsSections(SettingsFile& settings, const SettingsOwners& owners)
{
    settings.AddSection(UVSettingsSection, owners.uv);
    settings.AddSection(QuadratureSettingsSection, owners.quadrature);
    settings.AddSection(CommsSettingsSection, owners.comms);
    settings.AddSection(TranslatorSettingsSection, owners.translator);
    settings.AddSection(DataMemorySettingsSection, owners.dataMemory);
    settings.AddSection(IOSettingsSection, owners.io, owners.ioPanelRefresh);
    settings.AddSection(RegisterSettingsSection, owners.registers);
    settings.AddSection(MainWindowSettingsSection, owners.mainWindow);
    settings.AddSection(TimersSettingsSection, owners.timers);
    settings.AddSection(DialectsSettingsSection, owners.dialects);
    settings.AddSection(AnalogSettingsSection, owners.analog);
    settings.AddSection(FloatingPointSettingsSection, owners.floatingPoint);
    settings.AddSection(NvemSettingsSection, owners.nvem);
    settings.AddSection(TspSettingsSection, owners.tsp);
    settings.AddSection(DisplaySettingsSection, owners.display);
    settings.AddSection(SimSerialSettingsSection, owners.simSerial);
    settings.AddSection(NetworkSettingsSection, owners.network);
    settings.AddSection(TerminalSettingsSection, owners.terminal);
    // Sections that older files hold.
    for (const QString& header : CommandPadOldSettingsSections)
        settings.AcceptSection(header, &owners.commandPad);
    settings.AcceptSection(OldMainWindowSettingsSection);
}

QList<LoadedWindow> StartupLoadedWindows()
{
    return {
        {DataMemoryWindowName, DataMemoryWindowName},
        {NvemWindowName, QStringLiteral("frmNVem")},
        {AnalogWindowName, AnalogWindowName},
        {FloatingPointWindowName, FloatingPointWindowName},
        {IOWindowName, QStringLiteral("frmiosim")},
        {DisplayWindowName, QStringLiteral("frmlcd")},
        {QuadratureWindowName, QStringLiteral("frmobqc")},
        {SimSerialWindowName, SimSerialWindowName},
    };
}

EditorMenuWindows EditorMenuWindowNames()
{
    return {
        .analog = {AnalogWindowName, AnalogRememberVisibility},
        .dataMemory = {DataMemoryWindowName, DataMemRememberVisibility},
        .floatingPoint = {FloatingPointWindowName, FPointRememberVisibility},
        .io = {IOWindowName, IoRememberVisibility},
        .module = {CommsWindowName},
        .display = {DisplayWindowName, LcdRememberVisibility},
        .registers = {RegisterWindowName, VpRememberVisibility},
        .timers = {TimersWindowName, TimerRememberVisibility},
        .uv = {UVWindowName, UVRememberVisibility},
        .quadrature = {QuadratureWindowName},
        .nvem = {NvemWindowName, NvemRememberVisibility},
        .serial = {SimSerialWindowName},
        // The panel ignores its remember request; it toggles itself where it is registered.
        .tsp = {TspWindowName, TspRememberVisibility},
        .commandPad = {CommandPadWindowName, PadRememberVisibility},
        .network = {NetworkWindowName},
        .boardType = BoardTypeWindowName,
        .commPort = SetPortWindowName,
    };
}

} // namespace morva
