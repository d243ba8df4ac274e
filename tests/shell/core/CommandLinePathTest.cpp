// The paths on the command line: every file, names as the system passed them (":\" and "\\" are
// part of a name), each name within the length limit, paths resolved through links, and the
// start-up log.
#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/text/ResolvedFilePath.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace morva;

namespace {

struct File {
    CommandLineFile::Kind kind;
    QString path;
    QString given;
};

QList<File> filesOf(const CommandLineRequest& request)
{
    QList<File> files;
    for (const CommandLineFile& f : request.files)
        files.append({f.kind, f.path, f.given});
    return files;
}

bool operator==(const File& a, const File& b)
{
    return a.kind == b.kind && a.path == b.path && a.given == b.given;
}

void PrintTo(const File& f, std::ostream* os)
{
    *os << (f.kind == CommandLineFile::Build ? "build " : "open ") << f.path.toStdString() << " (" << f.given.toStdString() << ")";
}

} // namespace

// Every argument that is no switch is a file, in order, named exactly as given: a quote at an end
// of a name is part of it (taking it off would name another file), and so are ":\" and "\\" (a
// native name is taken as it stands, against the folder the program was started from).
TEST(CommandLinePath, EveryFileNamedAsGiven)
{
    const auto open = CommandLineFile::Open;
    const auto build = CommandLineFile::Build;
    struct Case {
        QStringList arguments;
        QList<File> files;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/NoIO", "/ShowHex", "/C"}, {}},
        {{"ok.mvt", "two.mvt"}, {{open, "/launch/ok.mvt", "ok.mvt"}, {open, "/launch/two.mvt", "two.mvt"}}},
        {{"q.mvt\""}, {{open, "/launch/q.mvt\"", "q.mvt\""}}},
        {{"\"/w/Pump.mvt\""}, {{open, "/launch/\"/w/Pump.mvt\"", "\"/w/Pump.mvt\""}}},
        {{"/NoMT", "/w/a.mvt", "/NoIO", "sub/../b.MVT", "/w/x.b1d"},
         {{open, "/w/a.mvt", "/w/a.mvt"}, {open, "/launch/b.MVT", "sub/../b.MVT"}, {build, "/w/x.b1d", "/w/x.b1d"}}},
        {{"notes:\\a.mvt"}, {{open, "/launch/notes:\\a.mvt", "notes:\\a.mvt"}}},
        {{"w\\\\x.mvt"}, {{open, "/launch/w\\\\x.mvt", "w\\\\x.mvt"}}},
        {{"C:\\Work\\Pump.mvt"}, {{open, "/launch/C:\\Work\\Pump.mvt", "C:\\Work\\Pump.mvt"}}},
        {{"/w/s:\\Line3.B1d"}, {{build, "/w/s:\\Line3.B1d", "/w/s:\\Line3.B1d"}}},
        {{HiddenSwitchName(HiddenSwitch::CommsMonitor), "/w/x.b1d"}, {{build, "/w/x.b1d", "/w/x.b1d"}}},
        // ".B1D" makes a build script only as the end of a name.
        {{"/w/Line3.B1D-old/p.mvt", "/w/p.b1d.mvt"}, {{open, "/w/Line3.B1D-old/p.mvt", "/w/Line3.B1D-old/p.mvt"}, {open, "/w/p.b1d.mvt", "/w/p.b1d.mvt"}}},
        // A path holding a switch's letters is a name.
        {{"/w" + HiddenSwitchName(HiddenSwitch::SettingsReset) + "-demo/p.mvt", "/w/NoIO"},
         {{open, "/w" + HiddenSwitchName(HiddenSwitch::SettingsReset) + "-demo/p.mvt", "/w" + HiddenSwitchName(HiddenSwitch::SettingsReset) + "-demo/p.mvt"},
          {open, "/w/NoIO", "/w/NoIO"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineRequest r = InterpretCommandLine(c.arguments, "/launch");
        EXPECT_EQ(filesOf(r), c.files);
        EXPECT_EQ(r.logLines, QStringList{"Check for quote"});
    }
    EXPECT_EQ(FolderPart("/w/notes:\\a.mvt"), "/w/");
}

// The length limit bounds each name: five names of an ordinary project folder, forty short ones,
// each opens in order however long the line they make together; a name over the limit is named
// in its own place, and the others still open.
TEST(CommandLinePath, TheLengthLimitBoundsEachName)
{
    const QString folder = "/home/user/projects/line-3/";
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << folder + QStringLiteral("pump-controller-%1.mvt").arg(i) + QString(55 - folder.size() - 23, 'x');
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QStringLiteral("p%1.mvt").arg(i, 2, 10, QLatin1Char('0'));
    const QString longest = "/" + QString(CommandLineMaxLength - 1, 'a');
    const QString tooLong = longest + "b";
    for (const QStringList& names : {five, forty, QStringList{"a.mvt", tooLong, longest, "b.b1d"}}) {
        SCOPED_TRACE(names.join(' ').size());
        const CommandLineRequest r = InterpretCommandLine(names, "/launch");
        ASSERT_EQ(r.files.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            EXPECT_EQ(r.files.at(i).given, names.at(i));
            const CommandLineFile::Kind kind = names.at(i) == tooLong ? CommandLineFile::TooLong
                : names.at(i).endsWith(".b1d")                       ? CommandLineFile::Build
                                                                      : CommandLineFile::Open;
            EXPECT_EQ(r.files.at(i).kind, kind) << i;
            EXPECT_EQ(r.files.at(i).path.isEmpty(), kind == CommandLineFile::TooLong) << i;
        }
    }
    EXPECT_TRUE(CommandLineNamesBuildScript({"/NoMT", "/w/x.B1d"}));
    EXPECT_FALSE(CommandLineNamesBuildScript({"/w/x.B1D-old/p.mvt", "/w/p.b1d.mvt"}));
}

// ".." after a symbolic link goes where the system goes: "d/a/../F.mvt" with "a" a link to
// "x/sub" is "x/F.mvt", whether F.mvt is there or not; a link that is the file's own name stays.
TEST(CommandLinePath, PathsAreResolvedAsTheSystemResolvesThem)
{
    QDir(test::TestHome() + "/resolve").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(test::TestHome() + "/resolve/d"));
    const QString top = QDir(test::TestHome() + "/resolve").canonicalPath();
    ASSERT_TRUE(QDir().mkpath(top + "/x/sub"));
    ASSERT_TRUE(QFile::link(top + "/x/sub", top + "/d/a"));
    QFile made(top + "/x/F.mvt");
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ASSERT_TRUE(QFile::link(top + "/x/F.mvt", top + "/d/Link.mvt"));
    struct Case {
        QString given;
        QString path;
    };
    const Case cases[] = {
        {"d/a/../F.mvt", top + "/x/F.mvt"},
        {"d/a/../New.mvt", top + "/x/New.mvt"},
        {"d/a/./../missing/../G.mvt", top + "/x/G.mvt"},
        {"d/Link.mvt", top + "/d/Link.mvt"},
        {"d/./missing/F.mvt", top + "/d/missing/F.mvt"},
        {top + "/d/a/../../d/F.mvt", top + "/d/F.mvt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(ResolvedFilePath(c.given, top), c.path);
        const CommandLineRequest r = InterpretCommandLine({c.given}, top);
        ASSERT_EQ(r.files.size(), 1);
        EXPECT_EQ(r.files.at(0).path, c.path);
        EXPECT_EQ(r.files.at(0).given, c.given);
    }
    QDir(top).removeRecursively();
}
