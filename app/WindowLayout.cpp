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

void AddSettingsSections(SettingsFile& settings)
{
    // The I/O window rebuilds its panel after its section.
    settings.AddSection(UVSettingsSection, UVWindowName);
    settings.AddSection(QuadratureSettingsSection, QuadratureWindowName);
    settings.AddSection(CommsSettingsSection, CommsWindowName);
    settings.AddSection(TranslatorSettingsSection, TranslatorWindowName);
    settings.AddSection(DataMemorySettingsSection, DataMemoryWindowName);
    settings.AddSection(IOSettingsSection, IOWindowName, IoRefreshPanel);
    settings.AddSection(RegisterSettingsSection, RegisterWindowName);
    settings.AddSection(MainWindowSettingsSection, MainWindowName);
    settings.AddSection(TimersSettingsSection, TimersWindowName);
    settings.AddSection(DialectsSettingsSection, DialectsWindowName);
    settings.AddSection(AnalogSettingsSection, AnalogWindowName);
    settings.AddSection(FloatingPointSettingsSection, FloatingPointWindowName);
    settings.AddSection(NvemSettingsSection, NvemWindowName);
    settings.AddSection(TspSettingsSection, TspWindowName);
    settings.AddSection(DisplaySettingsSection, DisplayWindowName);
    settings.AddSection(SimSerialSettingsSection, SimSerialWindowName);
    settings.AddSection(NetworkSettingsSection, NetworkWindowName);
    settings.AddTerminalSection(TerminalSettingsSection, TerminalWindowName);
    // Sections that older files hold.
    for (const QString& header : CommandPadOldSettingsSections)
        settings.AcceptSection(header, CommandPadWindowName);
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
