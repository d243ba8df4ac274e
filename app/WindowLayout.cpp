/*
 * Fills the shell's window tables from constants that each window's own header supplies. Three
 * functions add entries to an object the caller passes in: show-all steps and first-start places
 * go to a WindowArrangement, sections to a SettingsFile. The other two return fresh values and
 * touch nothing else. No state is kept here, so the functions do not depend on one another's
 * order; what counts is the order of the calls inside them. A window is tied together across the
 * tables by its name constant, and its show-all step and menu entry by the same remember code.
 */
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
#include "shell/core/windows/WindowArrangement.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "terminal/core/TerminalSession.h"
#include "translator/core/TranslatorRequests.h"

namespace morva {

// Adds fifteen steps for nine windows in two passes. The first pass gives six windows a step that
// only sets the normal state; the second gives all nine a step for visibility, the remember code
// or both. Data memory, for example, gets one step from each pass, so a change to such a window
// may concern two places.
void AddShowAllSteps(WindowArrangement& arrangement)
{
    using Arranged = WindowArrangement;
    using Step = WindowArrangement::Step;
    // Builds a first-pass step with exactly one log line. Visibility and remember code are not
    // named, so they keep the defaults of Step; the second pass supplies them.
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
    // From here on the normal state is left at its default, because the first pass has dealt with
    // it. Designated initializers must follow the order in which Step declares its members, so a
    // new field cannot be put just anywhere in the braces.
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
    // This window has no step in the first pass, so no normal state is requested for it anywhere
    // in the arrangement.
    arrangement.AddStep({.window = CommsWindowName, .log = {QStringLiteral("About to CallForm frmComms")},
                         .visibility = hidden, .rememberCode = CommsRememberVisibility});
    // The monitor's visibility comes from a switch of its own instead of the fixed hidden value,
    // and the step carries neither a log line nor a remember code.
    arrangement.AddStep({.window = CommsMonitorWindowName, .visibility = Arranged::Visibility::CommsMonitorSwitch});
    arrangement.AddStep({.window = AnalogWindowName, .visibility = hidden,
                         .rememberCode = AnalogRememberVisibility});
    arrangement.AddStep({.window = FloatingPointWindowName, .visibility = hidden,
                         .rememberCode = FPointRememberVisibility});
    // Timers is not in the first pass either, so this single step does the work of both: normal
    // state, visibility and remember code. Its normal state is placed before the log line, where
    // the first-pass steps place it after theirs.
    arrangement.AddStep({.window = TimersWindowName, .log = {QStringLiteral("About to CallForm frmTimers")},
                         .normal = Arranged::NormalState::BeforeLog, .visibility = hidden,
                         .rememberCode = TimerRememberVisibility});
}

// The shares are fractions of the work area: on one of 1920 by 1040 the main window gets 960 by
// about 790, which leaves some 250 rows below it.
void AddDefaultPlaces(WindowArrangement& arrangement)
{
    // The main window takes the left half of the work area and ends above the bottom quarter, so
    // that the windows used most fit beside and below it; each tool window takes its place as it
    // is first shown, from the frames as they are (FirstStartLayout.h). The seldom-used ones go
    // over the editor's text area, so that the room beside and below stays for the others.
    arrangement.AddDefaultPlace(MainWindowName, {.widthShare = 0.5, .heightShare = 0.76});
    // Empty braces keep every default of the place, so these windows differ from the next group
    // only in not setting seldomUsed.
    for (const QString& window : {RegisterWindowName, TimersWindowName, DataMemoryWindowName, FloatingPointWindowName,
                                  IOWindowName, AnalogWindowName, CommsWindowName, TspWindowName, UVWindowName,
                                  DisplayWindowName, CommandPadWindowName, QuadratureWindowName})
        arrangement.AddDefaultPlace(window, {});
    for (const QString& window : {NvemWindowName, NetworkWindowName, SimSerialWindowName})
        arrangement.AddDefaultPlace(window, {.seldomUsed = true});
}

// Every owner is handed on by reference, so the SettingsOwners struct itself may be a temporary,
// while the objects it refers to are the caller's to keep alive.
void AddSettingsSections(SettingsFile& settings, const SettingsOwners& owners)
{
    settings.AddSection(UVSettingsSection, owners.uv);
    settings.AddSection(QuadratureSettingsSection, owners.quadrature);
    settings.AddSection(CommsSettingsSection, owners.comms);
    settings.AddSection(TranslatorSettingsSection, owners.translator);
    settings.AddSection(DataMemorySettingsSection, owners.dataMemory);
    // The only section registered with a callback besides its owner.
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
    // No owner is passed, unlike for the keypad's old headers above: the header is accepted, but
    // no object is named to take what stands under it.
    settings.AcceptSection(OldMainWindowSettingsSection);
}

// Pairs each window's name with a second name. Four entries repeat the constant; the other four
// spell the second name out as a literal, which therefore does not follow when the constant
// changes.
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

// Most entries pair a window's name with the request code for remembering its visibility. Module,
// quadrature, serial and network give a name alone and leave the code at its default, while
// boardType and commPort are plain names. As designated initializers, the entries must stay in the
// order in which EditorMenuWindows declares them.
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
