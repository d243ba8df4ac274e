// The program's run as the parts above the shell read it: the switch tests over the command line
// of the shell values it is made over, and nothing of any other.
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramRun.h"

#include <gtest/gtest.h>

using namespace morva;

TEST(ProgramRun, SwitchTestsReadTheCommandLineOfItsOwnValues)
{
    ShellState shell;
    const ProgramRun run(shell);
    // The process's values hold a switch that this run's values do not.
    State().shell.CommandLine = QStringLiteral("x.mvt /NoIO ") + HiddenSwitchName(HiddenSwitch::CommsMonitor);
    EXPECT_FALSE(run.CommandLineHas(SwitchNoIO));
    EXPECT_FALSE(run.CommandLineHas(HiddenSwitch::CommsMonitor));

    struct Case {
        QString commandLine;
        QString text;
        bool has;
    };
    const Case cases[] = {
        {"prog.mvt /NoIO", SwitchNoIO, true},
        {"prog.mvt /noio", SwitchNoIO, false},              // case-sensitive
        {"/GoRarORx prog.mvt", SwitchGoRarOR, true},         // anywhere, even inside a word
        {"prog.mvt /ShowHex", SwitchShowHex, false},         // the switch's text ends in a blank
        {"prog.mvt /ShowHex /NoMT", SwitchShowHex, true},
        {"prog.mvt", QString(), false},                       // an empty text is no switch
    };
    for (const Case& c : cases) {
        shell.CommandLine = c.commandLine;
        EXPECT_EQ(run.CommandLineHas(c.text), c.has) << c.commandLine.toStdString() << " / " << c.text.toStdString();
    }

    shell.CommandLine = "x.mvt " + HiddenSwitchName(HiddenSwitch::SecretFeatures);
    EXPECT_TRUE(run.CommandLineHas(HiddenSwitch::SecretFeatures));
    EXPECT_FALSE(run.CommandLineHas(HiddenSwitch::ObjectOutput));
    State().shell.CommandLine.clear();
}
