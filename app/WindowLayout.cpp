#include "WindowLayout.h"
#include "comms/core/LinkRequests.h"
#include "comms/core/LinkServices.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/core/SimSerialRequests.h"
#include "peripherals/io/core/CommandPad.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowArrangement.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "terminal/core/TerminalSession.h"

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
                         .visibility = hidden, .rememberCode = CommandPadRememberVisibility});
    arrangement.AddStep({.window = RegisterWindowName, .log = {QStringLiteral("About to CallForm frmVP")},
                         .visibility = hidden, .rememberCode = RegisterRememberVisibility});
    arrangement.AddStep({.window = CommsWindowName, .log = {QStringLiteral("About to CallForm frmComms")},
                         .visibility = hidden, .rememberCode = CommsRememberVisibility});
    arrangement.AddStep({.window = CommsMonitorWindowName, .visibility = Arranged::Visibility::CommsMonitorSwitch});
    arrangement.AddStep({.window = AnalogWindowName, .visibility = hidden,
                         .rememberCode = AnalogRememberVisibility});
    arrangement.AddStep({.window = FloatingPointWindowName, .visibility = hidden,
                         .rememberCode = FPointRememberVisibility});
    arrangement.AddStep({.window = TimersWindowName, .log = {QStringLiteral("About to CallForm frmTimers")},
                         .normal = Arranged::NormalState::BeforeLog, .visibility = hidden,
                         .rememberCode = TimersRememberVisibility});
}

void AddSettingsSections(SettingsFile& settings)
{
    // The I/O window rebuilds its panel after its section.
    settings.AddSection(QStringLiteral("[UV]"), SimulatorWindows::UV);
    settings.AddSection(QStringLiteral("[OBQC]"), QuadratureWindowName);
    settings.AddSection(QStringLiteral("[MODULE_COMMS]"), CommsWindowName);
    settings.AddSection(QStringLiteral("[COMPILER]"), TranslatorWindowName);
    settings.AddSection(QStringLiteral("[DATAMEM]"), DataMemoryWindowName);
    settings.AddSection(QStringLiteral("[IOSIM]"), IOWindowName, IoRefreshPanel);
    settings.AddSection(QStringLiteral("[VP]"), RegisterWindowName);
    settings.AddSection(QStringLiteral("[EDITOR]"), MainWindowName);
    settings.AddSection(QStringLiteral("[TIMERS]"), TimersWindowName);
    settings.AddSection(QStringLiteral("[DIALECTS]"), DialectsWindowName);
    settings.AddSection(QStringLiteral("[ANALOG]"), AnalogWindowName);
    settings.AddSection(QStringLiteral("[FPOINT]"), FloatingPointWindowName);
    settings.AddSection(QStringLiteral("[NVEM]"), NvemWindowName);
    settings.AddSection(QStringLiteral("[TSP]"), TspWindowName);
    settings.AddSection(QStringLiteral("[LCD]"), SimulatorWindows::Display);
    settings.AddSection(QStringLiteral("[SIO]"), SimSerialWindowName);
    settings.AddSection(QStringLiteral("[NEXLO]"), NetworkWindowName);
    settings.AddTerminalSection(QStringLiteral("[TERMINAL]"), TerminalWindowName);
    // Sections that older files hold.
    settings.AcceptSection(QStringLiteral("[CommandPad]"), CommandPadWindowName);
    settings.AcceptSection(QStringLiteral("[KeyPad]"), CommandPadWindowName);
    settings.AcceptSection(QStringLiteral("[MDI]"));
}

} // namespace morva
