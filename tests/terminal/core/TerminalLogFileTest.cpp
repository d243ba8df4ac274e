// The terminal's log files when they are emptied or grow: a name that leads to a named pipe, a
// socket, a folder or a device is never opened or replaced; the box says the log cannot be
// written, once for each name.
#include "terminal/core/TerminalLogFile.h"
#include "shell/core/text/FileReadCheck.h"
#include "support/Doubles.h"
#include "support/FileSizeLimit.h"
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
                EXPECT_EQ(test::Doubles().errorBox.shown[0].text, LogFileFailedMessage(node.path, FileWriteRefusal(node.path)));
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

// A disk that fills, is freed and fills again: one box a run for each log, with the system's
// reason; the records lost are marked where writing resumed.
TEST(TerminalLogFile, AFullDiskIsToldOnceARunForEachLogWithTheReason)
{
    const QString folder = test::TestHome() + "/full-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ascii = folder + "/ascii.log";
    const QString hex = folder + "/hex.log";
    auto& shown = test::Doubles().errorBox.shown;
    shown.clear();
    LogFileWriter writer;
    ASSERT_TRUE(writer.Append(ascii, "a\r\n"));
    ASSERT_TRUE(writer.Append(hex, "41\r\n"));
    for (int round = 0; round < 2; ++round) {
        {
            test::FileSizeLimit limit(3);
            EXPECT_FALSE(writer.Append(ascii, "lost\r\n"));
            EXPECT_FALSE(writer.Append(hex, "lost\r\n"));
        }
        EXPECT_TRUE(writer.Append(ascii, "b\r\n"));
        EXPECT_TRUE(writer.Append(hex, "42\r\n"));
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, LogWriteFailedText(ascii, "File too large"));
    EXPECT_EQ(shown[1].text, LogWriteFailedText(hex, "File too large"));
    QFile file(ascii);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray mark = QByteArray(LostRecordsLine.data(), LostRecordsLine.size()) + "\r\n";
    EXPECT_EQ(file.readAll(), "a\r\n" + mark + "b\r\n" + mark + "b\r\n");
    QDir(folder).removeRecursively();
}
