// The terminal's log files when they are emptied or grow: a name that leads to a named pipe, a
// socket, a folder or a device is never opened or replaced; the box says the log cannot be
// written, once for each name.
#include "terminal/core/TerminalLogFile.h"
#include "support/Doubles.h"
#include "support/SpecialNodes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace morva;

TEST(TerminalLogFile, NeverWritesWhatIsNoOrdinaryFile)
{
    const QString folder = test::TestHome() + "/logs-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        test::SpecialNodes nodes(folder, "log");
        ASSERT_GE(nodes.Nodes().size(), 8);
        // A reader holds the pipe open: an open for writing would go through and feed it.
        const int reader = ::open(QFile::encodeName(folder + "/log-pipe").constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        struct Way {
            const char* what;
            std::function<bool(LogFileWriter&, const QString&)> write;
        };
        const Way ways[] = {
            {"emptied", [](LogFileWriter& w, const QString& path) { return w.Empty(path); }},
            {"appended to", [](LogFileWriter& w, const QString& path) { return w.Append(path, "received\r\n"); }},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.what);
            LogFileWriter writer;
            for (const test::SpecialNodes::Node& node : nodes.Nodes()) {
                SCOPED_TRACE(node.what.toStdString());
                test::Doubles().errorBox.shown.clear();
                EXPECT_FALSE(way.write(writer, node.path));
                EXPECT_FALSE(way.write(writer, node.path));
                ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
                EXPECT_EQ(test::Doubles().errorBox.shown[0].text, LogFileFailedMessage(node.path));
                EXPECT_TRUE(test::SpecialNodes::Untouched(node));
            }
        }
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "the log went into the named pipe";
        ::close(reader);
        EXPECT_FALSE(nodes.PipeOpened());
        // An ordinary file is emptied.
        const QString plain = folder + "/plain.log";
        LogFileWriter writer;
        ASSERT_TRUE(writer.Append(plain, "text"));
        EXPECT_TRUE(writer.Empty(plain));
        EXPECT_EQ(QFileInfo(plain).size(), 0);
    }
    QDir(folder).removeRecursively();
}
