// The paths on the command line: every file, names as the system passed them, drive letters and
// server names, paths resolved through links, and the start-up log.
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
// of a name is part of it (taking it off would name another file).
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
        {{"/NoIO", "/ShowHex"}, {}},
        {{"ok.mvt", "two.mvt"}, {{open, "/launch/ok.mvt", "ok.mvt"}, {open, "/launch/two.mvt", "two.mvt"}}},
        {{"q.mvt\""}, {{open, "/launch/q.mvt\"", "q.mvt\""}}},
        {{"\"/w/Pump.mvt\""}, {{open, "/launch/\"/w/Pump.mvt\"", "\"/w/Pump.mvt\""}}},
        {{"/NoMT", "/w/a.mvt", "/NoIO", "sub/../b.MVT", "/w/x.b1d"},
         {{open, "/w/a.mvt", "/w/a.mvt"}, {open, "/launch/b.MVT", "sub/../b.MVT"}, {build, "/w/x.b1d", "/w/x.b1d"}}},
        {{"C:\\Work\\Pump.mvt"}, {{open, "C:\\Work\\Pump.mvt", "C:\\Work\\Pump.mvt"}}},
        {{"xyC:\\Work\\Pump.mvt"}, {{open, "C:\\Work\\Pump.mvt", "C:\\Work\\Pump.mvt"}}},
        {{"\\\\Server\\Share\\Pump.mvt"}, {{open, "\\\\Server\\Share\\Pump.mvt", "\\\\Server\\Share\\Pump.mvt"}}},
        {{"D:\\Jobs\\Line3.B1d"}, {{build, "D:\\Jobs\\Line3.B1d", "D:\\Jobs\\Line3.B1d"}}},
        {{HiddenSwitchName(HiddenSwitch::CommsMonitor), "/w/x.b1d"}, {{build, "/w/x.b1d", "/w/x.b1d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineRequest r = InterpretCommandLine(c.arguments.join(' '), c.arguments, "/launch");
        EXPECT_FALSE(r.tooLong);
        EXPECT_EQ(filesOf(r), c.files);
        EXPECT_EQ(r.logLines, QStringList{"Check for quote"});
    }
    const CommandLineRequest tooLong = InterpretCommandLine(QString(241, 'a'), {QString(241, 'a')}, "/");
    EXPECT_TRUE(tooLong.tooLong);
    EXPECT_TRUE(tooLong.files.isEmpty());
    EXPECT_EQ(FolderPart("C:\\Work\\Pump.mvt"), "C:\\Work\\");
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
        const CommandLineRequest r = InterpretCommandLine(c.given, {c.given}, top);
        ASSERT_EQ(r.files.size(), 1);
        EXPECT_EQ(r.files.at(0).path, c.path);
        EXPECT_EQ(r.files.at(0).given, c.given);
    }
    QDir(top).removeRecursively();
}
