#include "WindowLayout.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/SettingsFile.h"
#include "shell/core/WindowArrangement.h"

namespace morva {

void AddShowAllSteps(WindowArrangement& arrangement)
{
    using Arranged = WindowArrangement;
    using Step = WindowArrangement::Step;
    const auto normalFirst = [&arrangement](const QString& window, const QString& log) {
        arrangement.AddStep(Step{.window = window, .log = {log}, .normal = Arranged::NormalState::AfterLog});
    };
    normalFirst(QStringLiteral("frmDataMem"), QStringLiteral("About to set DataMem windowstates in showall"));
    normalFirst(QStringLiteral("frmIOsim"), QStringLiteral("About to set IO windowstates in showall"));
    normalFirst(QStringLiteral("frmCommandPad"), QStringLiteral("About to set CmdPad windowstates in showall"));
    normalFirst(QStringLiteral("frmVP"), QStringLiteral("About to set VP windowstates in showall"));
    normalFirst(QStringLiteral("frmAnalog"), QStringLiteral("About to set Analog windowstates in showall"));
    normalFirst(QStringLiteral("frmFPoint"), QStringLiteral("About to set FP windowstates in showall"));
    const auto hidden = Arranged::Visibility::Hidden;
    arrangement.AddStep({.window = QStringLiteral("frmDataMem"), .log = {QStringLiteral("About to CallForm frmDataMem")},
                         .visibility = hidden, .rememberCode = DataMemRememberVisibility});
    // The I/O window keeps its visibility.
    arrangement.AddStep({.window = QStringLiteral("frmIOsim"),
                         .log = {QStringLiteral("About to make frmIOSim visible"), QStringLiteral("About to CallForm frmIOSim")},
                         .rememberCode = IoRememberVisibility});
    arrangement.AddStep({.window = QStringLiteral("frmCommandPad"), .log = {QStringLiteral("About to CallForm frmCommandPad")},
                         .visibility = hidden, .rememberCode = CommandPadRememberVisibility});
    arrangement.AddStep({.window = QStringLiteral("frmVP"), .log = {QStringLiteral("About to CallForm frmVP")},
                         .visibility = hidden, .rememberCode = RegisterRememberVisibility});
    arrangement.AddStep({.window = QStringLiteral("frmComms"), .log = {QStringLiteral("About to CallForm frmComms")},
                         .visibility = hidden, .rememberCode = CommsRememberVisibility});
    arrangement.AddStep({.window = QStringLiteral("frmCommMon"), .visibility = Arranged::Visibility::CommsMonitorSwitch});
    arrangement.AddStep({.window = QStringLiteral("frmAnalog"), .visibility = hidden,
                         .rememberCode = AnalogRememberVisibility});
    arrangement.AddStep({.window = QStringLiteral("frmFPoint"), .visibility = hidden,
                         .rememberCode = FPointRememberVisibility});
    arrangement.AddStep({.window = QStringLiteral("frmTimers"), .log = {QStringLiteral("About to CallForm frmTimers")},
                         .normal = Arranged::NormalState::BeforeLog, .visibility = hidden,
                         .rememberCode = TimersRememberVisibility});
}

void AddSettingsSections(SettingsFile& settings)
{
    // The I/O window rebuilds its panel after its section.
    settings.AddSection(QStringLiteral("[UV]"), QStringLiteral("frmUV"));
    settings.AddSection(QStringLiteral("[OBQC]"), QStringLiteral("frmOBQC"));
    settings.AddSection(QStringLiteral("[MODULE_COMMS]"), QStringLiteral("frmComms"));
    settings.AddSection(QStringLiteral("[COMPILER]"), QStringLiteral("frmCompiler"));
    settings.AddSection(QStringLiteral("[DATAMEM]"), QStringLiteral("frmDataMem"));
    settings.AddSection(QStringLiteral("[IOSIM]"), QStringLiteral("frmIOsim"), IoRefreshPanel);
    settings.AddSection(QStringLiteral("[VP]"), QStringLiteral("frmVP"));
    settings.AddSection(QStringLiteral("[EDITOR]"), QStringLiteral("frmMDI"));
    settings.AddSection(QStringLiteral("[TIMERS]"), QStringLiteral("frmTimers"));
    settings.AddSection(QStringLiteral("[DIALECTS]"), QStringLiteral("frmDialects"));
    settings.AddSection(QStringLiteral("[ANALOG]"), QStringLiteral("frmAnalog"));
    settings.AddSection(QStringLiteral("[FPOINT]"), QStringLiteral("frmFPoint"));
    settings.AddSection(QStringLiteral("[NVEM]"), QStringLiteral("frmNVEM"));
    settings.AddSection(QStringLiteral("[TSP]"), QStringLiteral("frmTSP"));
    settings.AddSection(QStringLiteral("[LCD]"), QStringLiteral("frmLCD"));
    settings.AddSection(QStringLiteral("[SIO]"), QStringLiteral("frmSIO"));
    settings.AddSection(QStringLiteral("[NEXLO]"), QStringLiteral("frmNexlo"));
    settings.AddTerminalSection(QStringLiteral("[TERMINAL]"), QStringLiteral("frmTerminal"));
    // Sections that older files hold.
    settings.AcceptSection(QStringLiteral("[CommandPad]"), QStringLiteral("frmCommandPad"));
    settings.AcceptSection(QStringLiteral("[KeyPad]"), QStringLiteral("frmCommandPad"));
    settings.AcceptSection(QStringLiteral("[MDI]"));
}

} // namespace morva
