// The terminal's log files when they are emptied: a name that leads to a named pipe, a socket, a
// folder or a device is never opened or replaced; the box says the log cannot be written.
#include "terminal/core/TerminalLogFile.h"
#include "support/Doubles.h"
#include "support/SpecialNodes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

using namespace morva;

TEST(TerminalLogFile, EmptyingNeverReplacesWhatIsNoOrdinaryFile)
{
    const QString folder = test::TestHome() + "/logs-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        test::SpecialNodes nodes(folder, "log");
        ASSERT_GE(nodes.Nodes().size(), 8);
        LogFileWriter writer;
        for (const test::SpecialNodes::Node& node : nodes.Nodes()) {
            SCOPED_TRACE(node.what.toStdString());
            test::Doubles().errorBox.shown.clear();
            EXPECT_FALSE(writer.Empty(node.path));
            ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
            EXPECT_EQ(test::Doubles().errorBox.shown[0].text, LogFileFailedMessage(node.path));
            EXPECT_TRUE(test::SpecialNodes::Untouched(node));
        }
        EXPECT_FALSE(nodes.PipeOpened());
        // An ordinary file is emptied.
        const QString plain = folder + "/plain.log";
        ASSERT_TRUE(writer.Append(plain, "text"));
        EXPECT_TRUE(writer.Empty(plain));
        EXPECT_EQ(QFileInfo(plain).size(), 0);
    }
    QDir(folder).removeRecursively();
}
