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
    State().shell.CommandArguments = {"x.mvt", "/NoIO", HiddenSwitchName(HiddenSwitch::CommsMonitor)};
    EXPECT_FALSE(run.CommandLineHas(SwitchNoIO));
    EXPECT_FALSE(run.CommandLineHas(HiddenSwitch::CommsMonitor));
    State().shell.CommandArguments.clear();
}

// A switch counts only as a whole argument, in its case: a path that holds a switch's letters is a
// name, whatever folder it lies in.
TEST(ProgramRun, ASwitchIsAWholeArgumentNeverTextInsideAPath)
{
    ShellState shell;
    const ProgramRun run(shell);
    const QString reset = HiddenSwitchName(HiddenSwitch::SettingsReset);
    struct Case {
        QStringList arguments;
        QString text;
        bool has;
    };
    const Case cases[] = {
        {{"prog.mvt", "/NoIO"}, SwitchNoIO, true},
        {{"/NoIO", "prog.mvt"}, SwitchNoIO, true},
        {{"prog.mvt", "/noio"}, SwitchNoIO, false}, // case-sensitive
        {{"/GoRarORx", "prog.mvt"}, SwitchGoRarOR, false},
        {{"/home/u" + reset + "-demo/prog.mvt"}, reset, false},
        {{"/home/u/x" + reset}, reset, false},
        {{"/w/NoIO/x.mvt", "/w/a /NoMT b.mvt"}, SwitchNoIO, false},
        {{"/w/a /NoMT b.mvt"}, SwitchNoMT, false},
        {{"/w/x.mvt", "/ShowHex"}, SwitchShowHex, true}, // the blank after it is the one between arguments
        {{"/ShowHex", "/NoMT"}, SwitchShowHex, true},
        {{"/w/ShowHex /x.mvt"}, SwitchShowHex, false},
        {{"/w/CompTestFile/x.mvt"}, SwitchHideTranslation, false},
        {{"/CompTestFile"}, SwitchHideTranslation, false},
        {{"/C"}, SwitchHideTranslation, true},
        {{"prog.mvt", ""}, QString(), false}, // an empty text is no switch
    };
    for (const Case& c : cases) {
        shell.CommandArguments = c.arguments;
        EXPECT_EQ(run.CommandLineHas(c.text), c.has) << c.arguments.join('|').toStdString() << " / " << c.text.toStdString();
    }

    shell.CommandArguments = {"x.mvt", HiddenSwitchName(HiddenSwitch::SecretFeatures)};
    EXPECT_TRUE(run.CommandLineHas(HiddenSwitch::SecretFeatures));
    EXPECT_FALSE(run.CommandLineHas(HiddenSwitch::ObjectOutput));
}
