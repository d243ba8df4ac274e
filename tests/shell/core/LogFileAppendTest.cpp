// Logs that grow a record at a time: what the name leads to is looked at before anything is
// opened, so a named pipe never holds the program up and a device is never written.
#include "shell/core/text/LogFileAppend.h"
#include "support/FileSizeLimit.h"
#include "support/SpecialNodes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace morva;
using namespace morva::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(LogFileAppend, RecordsGoAfterWhatTheLogHoldsOrStartItAfresh)
{
    const QString path = TestHome() + "/plain.log";
    QFile::remove(path);
    EXPECT_TRUE(WriteLogFile(path, "one\r\n"));
    EXPECT_TRUE(WriteLogFile(path, "two\r\n", LogStart::Append));
    EXPECT_EQ(readAll(path), "one\r\ntwo\r\n");
    EXPECT_TRUE(WriteLogFile(path, "fresh\r\n", LogStart::Empty));
    EXPECT_EQ(readAll(path), "fresh\r\n");

    // A link to a log stays a link: the file it names grows.
    const QString link = TestHome() + "/linked.log";
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(WriteLogFile(link, "more\r\n"));
    EXPECT_EQ(readAll(path), "fresh\r\nmore\r\n");

    QString error;
    EXPECT_FALSE(WriteLogFile(TestHome() + "/no/such/folder/x.log", "x", LogStart::Append, &error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(LogFileAppend, WhatIsNoOrdinaryFileIsNeverOpened)
{
    const QString folder = TestHome() + "/nodes";
    QDir().mkpath(folder);
    SpecialNodes nodes(folder, "log");
    ASSERT_GE(nodes.Nodes().size(), 8);
    // A reader holds the pipe open: an open for writing would go through and write to it.
    const QString pipe = folder + "/log-pipe";
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const LogStart start : {LogStart::Append, LogStart::Empty}) {
        for (const SpecialNodes::Node& node : nodes.Nodes()) {
            SCOPED_TRACE(node.what.toStdString());
            QString error;
            EXPECT_FALSE(WriteLogFile(node.path, "record\r\n", start, &error));
            EXPECT_EQ(error, node.path + " " + node.says + ". Nothing was written to it.");
            EXPECT_TRUE(SpecialNodes::Untouched(node));
        }
    }
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "a record went into the named pipe";
    ::close(reader);

    // The box of a log that cannot be written names it and gives the reason.
    EXPECT_EQ(LogWriteFailedText(pipe, "Permission denied"),
              "Unable to write the log file " + pipe + "\r\nPermission denied\r\n"
              "Nothing more is said about it until the program is started again.");
}

// A disk that fills cuts a record; when room returns, the next record starts a line of its own
// after a line that says records were lost. Nothing is marked where nothing was lost.
TEST(LogFileAppend, RecordsLostOnAFullDiskAreMarkedWhenWritingResumes)
{
    const QString path = TestHome() + "/filling.log";
    QFile::remove(path);
    const QByteArray mark = QByteArray(LostRecordsLine.data(), LostRecordsLine.size()) + "\r\n";
    bool lost = false;
    ASSERT_TRUE(WriteLogFile(path, "record 1\r\n", LogStart::Append, nullptr, &lost));
    QString reason;
    {
        FileSizeLimit limit(14);
        EXPECT_FALSE(WriteLogFile(path, "record 2\r\n", LogStart::Append, &reason, &lost));
        EXPECT_FALSE(WriteLogFile(path, "record 3\r\n", LogStart::Append, &reason, &lost));
    }
    EXPECT_EQ(reason, "File too large");
    EXPECT_TRUE(lost);
    EXPECT_EQ(readAll(path), "record 1\r\nreco");
    ASSERT_TRUE(WriteLogFile(path, "record 4\r\n", LogStart::Append, nullptr, &lost));
    EXPECT_FALSE(lost);
    ASSERT_TRUE(WriteLogFile(path, "record 5\r\n", LogStart::Append, nullptr, &lost));
    EXPECT_EQ(readAll(path), "record 1\r\nreco\r\n" + mark + "record 4\r\nrecord 5\r\n");

    // Lost at a line's end: no empty line; a log started afresh starts with the mark.
    {
        FileSizeLimit limit(1);
        EXPECT_FALSE(WriteLogFile(path, "record 6\r\n", LogStart::Append, nullptr, &lost));
    }
    ASSERT_TRUE(WriteLogFile(path, "record 7\r\n", LogStart::Append, nullptr, &lost));
    EXPECT_TRUE(readAll(path).endsWith("record 5\r\n" + mark + "record 7\r\n"));
    lost = true;
    ASSERT_TRUE(WriteLogFile(path, "record 8\r\n", LogStart::Empty, nullptr, &lost));
    EXPECT_EQ(readAll(path), mark + "record 8\r\n");
}
