// The path on the command line: quotes, drive letters and server names, and the start-up log.
#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"

#include <gtest/gtest.h>

using namespace morva;

TEST(CommandLinePath, PathsQuotesAndLogLines)
{
    struct Case {
        QStringList arguments;
        CommandLineRequest::Kind kind;
        QString path;
        QStringList log;
    };
    const Case cases[] = {
        {{}, CommandLineRequest::NoPath, "", {"Check for quote"}},
        {{"/NoIO", "/ShowHex"}, CommandLineRequest::NoPath, "", {"Check for quote"}},
        {{"\"/w/Pump.mvt\""}, CommandLineRequest::Open, "/w/Pump.mvt",
         {"Check for quote", "Strip RH quote from >\"/w/Pump.mvt\"<", "Stripped = >\"/w/Pump.mvt<",
          "Strip LH quote from >\"/w/Pump.mvt<", "Stripped = >/w/Pump.mvt<"}},
        {{"sub/../Pump.MVT", "/NoMT"}, CommandLineRequest::Open, "/launch/Pump.MVT", {"Check for quote"}},
        {{"C:\\Work\\Pump.mvt"}, CommandLineRequest::Open, "C:\\Work\\Pump.mvt", {"Check for quote"}},
        {{"xyC:\\Work\\Pump.mvt"}, CommandLineRequest::Open, "C:\\Work\\Pump.mvt", {"Check for quote"}},
        {{"\\\\Server\\Share\\Pump.mvt"}, CommandLineRequest::Open, "\\\\Server\\Share\\Pump.mvt", {"Check for quote"}},
        {{"D:\\Jobs\\Line3.B1d"}, CommandLineRequest::Build, "D:\\Jobs\\Line3.B1d", {"Check for quote"}},
        {{HiddenSwitchName(HiddenSwitch::CommsMonitor), "/w/x.b1d"}, CommandLineRequest::Build, "/w/x.b1d", {"Check for quote"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineRequest r = InterpretCommandLine(c.arguments.join(' '), c.arguments, "/launch");
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.logLines, c.log);
    }
    // The name as given, for the boxes that refuse the file: a relative name stays relative.
    EXPECT_EQ(InterpretCommandLine("sub/../Pump.MVT", {"sub/../Pump.MVT"}, "/launch").given, "sub/../Pump.MVT");
    EXPECT_EQ(InterpretCommandLine("\"p.mvt\"", {"\"p.mvt\""}, "/launch").given, "p.mvt");
    EXPECT_EQ(InterpretCommandLine("xyC:\\W\\p.mvt", {"xyC:\\W\\p.mvt"}, "/launch").given, "C:\\W\\p.mvt");
    EXPECT_EQ(InterpretCommandLine(QString(241, 'a'), {QString(241, 'a')}, "/").kind, CommandLineRequest::TooLong);
    EXPECT_EQ(FolderPart("C:\\Work\\Pump.mvt"), "C:\\Work\\");
}
