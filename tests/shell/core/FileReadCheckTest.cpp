// Files read whole: what is no ordinary file or larger than its kind can be is refused by name
// without being opened, and program texts that are not Latin-1 say what is wrong with them. Files
// written by replacing them: what is no ordinary file is never replaced, links to files are kept.
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/TextFiles.h"
#include "support/FifoGuard.h"
#include "support/SpecialNodes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace morva;

namespace {

// Gives each test a folder of its own under the test home, named by a fresh UUID so that tests
// running side by side cannot meet in it.
class FileReadCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::TestHome() + "/read-" + QUuid::createUuid().toString(QUuid::Id128);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // Links are removed as links, so their targets, such as /dev/zero, stay. The folder name must
    // be set before this runs, because QDir takes an empty path as the current directory.
    void TearDown() override { QDir(folder).removeRecursively(); }

    // The file is flushed and closed when the QFile goes out of scope, so callers can read the
    // path at once. EXPECT is used because ASSERT cannot stand in a function that returns a value.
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
    // QFile::link takes the target first and the link's name second, the reverse of this helper.
    // The target need not exist, which the test of a link to nothing relies on.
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
    // Pipes and devices report a size of 0, so a size limit alone would let them pass and the kind
    // of node has to be checked too. The 2 GB size is cast to qint64 before the shift because 2 <<
    // 30 = 2147483648 does not fit a 32-bit int.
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
        // The shown name differs from the real path, so a refusal that used the wrong one would
        // fail.
        const QString shown = "as given/" + QFileInfo(c.path).fileName();
        const FileRead read = ReadWholeFile(c.path, c.kind, shown);
        EXPECT_FALSE(read.read);
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_TRUE(read.refusal.startsWith(shown + ' ')) << read.refusal.toStdString();
        EXPECT_TRUE(read.refusal.contains(c.says)) << read.refusal.toStdString();
        // Without a shown name the refusal has the same wording but begins with the path: the "as
        // given/pipe.mvt" prefix is cut off and the full path put in its place.
        EXPECT_EQ(FileReadRefusal(c.path, c.kind), read.refusal.mid(shown.size()).prepend(c.path));

        // The plain line reader refuses the same text files.
        if (c.kind == FileKind::Text) {
            // Starts as true, so the check below passes only if ReadTextLines itself sets it to
            // false.
            bool ok = true;
            EXPECT_TRUE(ReadTextLines(c.path, &ok).isEmpty());
            EXPECT_FALSE(ok);
        }
    }
    // Checked after the loop, so it covers every call made on the pipe, both directly and through
    // the link.
    EXPECT_FALSE(guard.Unblocked()) << "the named pipe was opened";
}

TEST_F(FileReadCheckTest, OrdinaryFilesUpToTheLimitAreReadAndMissingOnesAreNoRefusal)
{
    // Bytes \xFF and \x80 are not valid UTF-8, so they come back as U+00FF and U+0080 only if each
    // byte is decoded as one Latin-1 character. The last line has no line end and must still be
    // returned.
    const QByteArray bytes("\xB6 tag\r\n\xFF\x80 last", 14);
    const FileRead small = ReadWholeFile(write("small.mvt", bytes), FileKind::Text);
    EXPECT_TRUE(small.read);
    EXPECT_EQ(small.bytes, bytes);
    EXPECT_TRUE(small.refusal.isEmpty());
    EXPECT_EQ(small.Lines(), (QStringList{"\u00B6 tag", "\u00FF\u0080 last"}));

    // A link to an ordinary file reads the file.
    EXPECT_EQ(ReadWholeFile(link("linked.mvt", folder + "/small.mvt"), FileKind::Text).bytes, bytes);

    // The limit itself is allowed: a file of exactly that size is read, one byte more is refused
    // in the test above.
    const FileRead whole = ReadWholeFile(sparse("image.b1n", MaxBoardImageFileSize), FileKind::BoardImage);
    EXPECT_TRUE(whole.read);
    EXPECT_EQ(whole.bytes.size(), MaxBoardImageFileSize);

    // A missing file gives read false with an empty refusal, which is how a caller tells it from a
    // refused one.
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
    // Literals with zero bytes carry their length, as QByteArray would otherwise stop at the first
    // one. Some are split so that an escape does not take in the next character: \0 before 5 would
    // read as octal \05, and \xB0 before C as a longer hex number. An empty file counts as read,
    // with no bytes.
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
        // Holds for refused texts as well: only the mark dropped before plain ASCII leaves a note.
        EXPECT_EQ(!read.note.isEmpty(), c.note);
        if (c.note) {
            EXPECT_TRUE(read.note.contains("has been left out"));
        }
    }
}

// A write that replaces a file never replaces a device, a named pipe, a socket or a folder,
// whether the name is the node or a link to it: every writer refuses it by the name given,
// nothing is written, nothing renamed, and the named pipe is never opened.
TEST_F(FileReadCheckTest, WritesNeverReplaceWhatIsNoOrdinaryFile)
{
    test::SpecialNodes nodes(folder, "out");
    // Keeps the loop from passing with few or no nodes to try.
    ASSERT_GE(nodes.Nodes().size(), 8);
    for (const test::SpecialNodes::Node& node : nodes.Nodes()) {
        SCOPED_TRACE(node.what.toStdString());
        const QString shown = "as given/" + QFileInfo(node.path).fileName();
        const QString refusal = FileWriteRefusal(node.path, shown);
        EXPECT_TRUE(refusal.startsWith(shown + ' ' + node.says)) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith("Nothing was written to it.")) << refusal.toStdString();

        QString error;
        EXPECT_FALSE(WriteTextFile(node.path, "text", &error));
        EXPECT_EQ(error, FileWriteRefusal(node.path));
        // Cleared so that the check after Commit cannot pass on the text WriteTextFile left
        // behind.
        error.clear();
        {
            // The block destroys the writer before the node is examined, so anything its
            // destructor does is covered too.
            TextFileWriter writer(node.path);
            EXPECT_FALSE(writer.IsOpen());
            // Appending to a writer that never opened has to be harmless; the refusal is reported
            // by Commit.
            writer.Append(QLatin1StringView("listing"));
            EXPECT_FALSE(writer.Commit(&error));
        }
        EXPECT_EQ(error, FileWriteRefusal(node.path));
        EXPECT_TRUE(test::SpecialNodes::Untouched(node));
    }
    // The count below passes QDir::System because pipes, sockets, devices and broken links are not
    // listed without it.
    EXPECT_FALSE(nodes.PipeOpened());
    // Nothing was made beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), nodes.Nodes().size());
}

// A link to an ordinary file, or to nothing, stays a link: the file it leads to is written.
TEST_F(FileReadCheckTest, WritesThroughALinkReplaceTheFileItNames)
{
    const QString file = write("real.lst", "old");
    const QString sub = folder + "/sub";
    ASSERT_TRUE(QDir().mkpath(sub));
    struct Case {
        const char* what;
        QString name;
        QString target;
    };
    // The target of c.lst lies in another folder than the link, so a writer that worked beside the
    // link instead of its target would be noticed.
    const Case cases[] = {
        {"a link to a file", link("a.lst", file), file},
        {"a link to a link to a file", link("b.lst", folder + "/a.lst"), file},
        {"a link to nothing", link("c.lst", sub + "/made.lst"), sub + "/made.lst"},
        {"an ordinary file", file, file},
        {"nothing", folder + "/new.lst", folder + "/new.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileWriteTarget target = CheckFileWrite(c.name);
        EXPECT_TRUE(target.refusal.isEmpty());
        // absoluteFilePath does not follow links, so the path returned must already be the final
        // file: for b.lst that is real.lst, not a.lst.
        EXPECT_EQ(QFileInfo(target.path).absoluteFilePath(), QFileInfo(c.target).absoluteFilePath());
        // Two rounds are needed for the names that lead to nothing: the first creates the file,
        // the second replaces it, and a link must survive both.
        for (const QByteArray& text : {QByteArray("one"), QByteArray("two")}) {
            TextFileWriter writer(c.name);
            writer.Append(QLatin1StringView(text));
            EXPECT_TRUE(writer.Commit());
            // Name and target differ in just the three link rows, so this also checks that a plain
            // file does not turn into a link.
            EXPECT_EQ(QFileInfo(c.name).isSymLink(), c.name != c.target);
            QFile written(c.target);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), text);
        }
        EXPECT_TRUE(WriteTextFile(c.name, "three"));
        EXPECT_EQ(QFileInfo(c.name).isSymLink(), c.name != c.target);
        // "three" is 5 bytes, so neither a line end nor a byte-order mark was added.
        EXPECT_EQ(QFileInfo(c.target).size(), 5);
    }
}
