// Files read whole: what is no ordinary file or larger than its kind can be is refused by name
// without being opened, and program texts that are not Latin-1 say what is wrong with them.
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/TextFiles.h"
#include "support/FifoGuard.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace morva;

namespace {

class FileReadCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::TestHome() + "/read-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A file of the size with nothing written: it takes no room on the disk.
    QString sparse(const QString& name, qint64 size)
    {
        const QString path = write(name, QByteArray());
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    }
    QString link(const QString& name, const QString& target)
    {
        const QString path = folder + '/' + name;
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }

    QString folder;
};

} // namespace

TEST_F(FileReadCheckTest, WhatIsNoOrdinaryFileOrTooLargeIsRefusedByTheNameGivenAndNeverOpened)
{
    const QString pipe = folder + "/pipe.mvt";
    test::FifoGuard guard(pipe);
    ASSERT_TRUE(guard.Made());
    struct Case {
        const char* what;
        QString path;
        FileKind kind;
        QString says;
    };
    const Case cases[] = {
        {"a named pipe", pipe, FileKind::Text, "is a named pipe (FIFO), not an ordinary file"},
        {"a link to a named pipe", link("piped.mvt", pipe), FileKind::Text, "is a named pipe (FIFO), not an ordinary file"},
        {"a link to /dev/zero", link("zero", "/dev/zero"), FileKind::Text, "is a device, not an ordinary file"},
        {"a folder", folder, FileKind::Text, "is a folder, not a file"},
        {"a 2 GB source", sparse("big.mvt", qint64(2) << 30), FileKind::Text, "holds 2147483648 bytes, more than any text file"},
        {"a byte over the text limit", sparse("over.mvt", MaxTextFileSize + 1), FileKind::Text, "(16 MB)"},
        {"a byte over the image limit", sparse("over.b1n", MaxBoardImageFileSize + 1), FileKind::BoardImage,
         "more than any board image can hold (1 MB)"},
        {"a byte over the template limit", sparse("over.tp1", MaxTemplateFileSize + 1), FileKind::Template,
         "more than any template can hold (64 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = "as given/" + QFileInfo(c.path).fileName();
        const FileRead read = ReadWholeFile(c.path, c.kind, shown);
        EXPECT_FALSE(read.read);
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_TRUE(read.refusal.startsWith(shown + ' ')) << read.refusal.toStdString();
        EXPECT_TRUE(read.refusal.contains(c.says)) << read.refusal.toStdString();
        EXPECT_EQ(FileReadRefusal(c.path, c.kind), read.refusal.mid(shown.size()).prepend(c.path));

        // The plain line reader refuses the same text files.
        if (c.kind == FileKind::Text) {
            bool ok = true;
            EXPECT_TRUE(ReadTextLines(c.path, &ok).isEmpty());
            EXPECT_FALSE(ok);
        }
    }
    EXPECT_FALSE(guard.Unblocked()) << "the named pipe was opened";
}

TEST_F(FileReadCheckTest, OrdinaryFilesUpToTheLimitAreReadAndMissingOnesAreNoRefusal)
{
    const QByteArray bytes("\xB6 tag\r\n\xFF\x80 last", 14);
    const FileRead small = ReadWholeFile(write("small.mvt", bytes), FileKind::Text);
    EXPECT_TRUE(small.read);
    EXPECT_EQ(small.bytes, bytes);
    EXPECT_TRUE(small.refusal.isEmpty());
    EXPECT_EQ(small.Lines(), (QStringList{"\u00B6 tag", "\u00FF\u0080 last"}));

    // A link to an ordinary file reads the file.
    EXPECT_EQ(ReadWholeFile(link("linked.mvt", folder + "/small.mvt"), FileKind::Text).bytes, bytes);

    const FileRead whole = ReadWholeFile(sparse("image.b1n", MaxBoardImageFileSize), FileKind::BoardImage);
    EXPECT_TRUE(whole.read);
    EXPECT_EQ(whole.bytes.size(), MaxBoardImageFileSize);

    const FileRead missing = ReadWholeFile(folder + "/missing.mvt", FileKind::Text);
    EXPECT_FALSE(missing.read);
    EXPECT_TRUE(missing.refusal.isEmpty()) << "a missing file keeps its caller's own message";
    EXPECT_TRUE(FileReadRefusal(folder + "/missing.mvt", FileKind::Text).isEmpty());
    EXPECT_TRUE(FileReadRefusal(QString(), FileKind::Text).isEmpty());
}

TEST_F(FileReadCheckTest, ProgramTextsThatAreNotLatin1SayWhatIsWrong)
{
    const QByteArray ascii(" LOADX 5\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString says;         // the refusal; empty when read
        QByteArray read;      // the bytes read
        bool note;
    };
    const Case cases[] = {
        {"UTF-16 with its mark, low byte first", QByteArray("\xFF\xFE L\0O\0A\0D\0", 10), "is UTF-16 text", {}, false},
        {"UTF-16 with its mark, high byte first", QByteArray("\xFE\xFF\0L\0O\0A\0D", 10), "is UTF-16 text", {}, false},
        {"UTF-16 without a mark", QByteArray(" \0L\0O\0A\0D\0X\0 \0""5\0\r\0\n\0", 20), "is UTF-16 text", {}, false},
        {"UTF-8 with letters beyond ASCII", "\xEF\xBB\xBF; 25 \xC2\xB0""C\r\n", "starts with a UTF-8 byte-order mark", {}, false},
        {"UTF-8 mark before plain ASCII", "\xEF\xBB\xBF" + ascii, {}, ascii, true},
        {"Latin-1 with its marks", QByteArray("L1\xB6\xFF\r\n"), {}, QByteArray("L1\xB6\xFF\r\n"), false},
        {"empty", QByteArray(), {}, QByteArray(), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(QString("text%1.mvt").arg(++n), c.bytes);
        const FileRead read = ReadProgramText(path, "shown.mvt");
        EXPECT_EQ(read.read, c.says.isEmpty());
        if (c.says.isEmpty()) {
            EXPECT_TRUE(read.refusal.isEmpty()) << read.refusal.toStdString();
            EXPECT_EQ(read.bytes, c.read);
        } else {
            EXPECT_TRUE(read.refusal.startsWith("shown.mvt " + c.says)) << read.refusal.toStdString();
            EXPECT_TRUE(read.refusal.contains("Latin-1")) << "it says what the program's files are";
            EXPECT_TRUE(read.bytes.isEmpty());
        }
        EXPECT_EQ(!read.note.isEmpty(), c.note);
        if (c.note) {
            EXPECT_TRUE(read.note.contains("has been left out"));
        }
    }
}
