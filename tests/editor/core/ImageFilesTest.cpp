// The files a board image is kept in: the image file read and written, the object and hex files,
// and the table of keys that other windows forward to the editor.
#include "editor/core/ImageFiles.h"
#include "editor/core/ShortcutKeys.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

namespace morva::test {

namespace {

// Values are taken as int because a braced 0xFF would be a narrowing error for a signed char; the
// cast brings each one down to a single byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A translated image of n bytes: 46 zero bytes, the last address, then code.
QByteArray image(int n)
{
    // The loop starts at 48, so bytes 46 and 47 stay zero as well: image(50) is 48 zero bytes
    // followed by 0x30 and 0x31. For n of 48 or less the loop does not run and the result is zeros
    // throughout, as in image(47).
    QByteArray out(n, '\0');
    for (int i = 48; i < n; ++i)
        out[i] = char(i);
    return out;
}

// Gives each test a folder under a fresh UUID name and removes it afterwards, so a check that a
// file does not exist cannot be upset by another test's output.
class ImageFileWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestHome() + "/images-" + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(folder);
    }
    void TearDown() override { QDir(folder).removeRecursively(); }
    QByteArray read(const QString& name) const
    {
        QFile f(folder + '/' + name);
        // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty
        // file in a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString folder;
};

struct ReadRow {
    const char* what;
    QByteArray content;
    bool recognised;
    bool stale;
    QByteArray image;
    // When this is false the row's dialect is not compared, so the 0 in the unrecognised rows
    // states no expectation.
    bool hasDialect;
    int dialect;
};

} // namespace

TEST(StoredImageReading, EveryKind)
{
    // The low seven bits of the first byte are the kind and the top bit is the stale flag: 0x7E is
    // kind 126 fresh, 0xFE the same kind stale. Kind 126 ends in three trailer bytes, the last two
    // being the dialect, high byte first, so 7, 0, 16 gives 16 and 0, FF, FF gives -1. In kinds 0
    // and 127 the same closing bytes belong to the image.
    const ReadRow rows[] = {
        {"empty file: kind 0, nothing", QByteArray(), true, false, QByteArray(), true, 0},
        {"stale, trailer 00 FF FF: Anything goes", bytes({0xFE, 'a', 'b', 'c', 0, 0xFF, 0xFF}), true, true, "abc", true, -1},
        {"fresh, trailer 00 00 05", bytes({0x7E, 'x', 'y', 0, 0, 5}), true, false, "xy", true, 5},
        {"dialect 16 as high and low byte", bytes({0x7E, 'q', 7, 0, 16}), true, false, "q", true, 16},
        {"only the trailer: an empty image", bytes({0x7E, 0, 0, 3}), true, false, QByteArray(), true, 3},
        {"kind 0 has no trailer", bytes({0x00, 'a', 0, 0, 5}), true, false, bytes({'a', 0, 0, 5}), true, 0},
        {"kind 127 has no trailer, stale bit kept", bytes({0xFF, 'a', 0, 0, 5}), true, true, bytes({'a', 0, 0, 5}), true, 0},
        {"unknown kind", bytes({0x41, 'a', 'b', 'c', 0, 0, 5}), false, false, QByteArray(), false, 0},
        {"scrambled kind 125 is not read", bytes({0x7D, 'a', 'b', 'c', 0, 0, 5}), false, false, QByteArray(), false, 0},
        {"kind 126 shorter than its trailer", bytes({0xFE, 0, 5}), false, false, QByteArray(), false, 0},
        {"kind 126 with nothing after the format byte", bytes({0x7E}), false, false, QByteArray(), false, 0},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.what);
        const StoredImage read = ReadStoredImage(row.content);
        EXPECT_EQ(read.recognised, row.recognised);
        EXPECT_EQ(read.stale, row.stale);
        EXPECT_EQ(read.image, row.image);
        EXPECT_EQ(read.hasDialect, row.hasDialect);
        if (row.hasDialect)
            EXPECT_EQ(read.dialect, row.dialect);
    }
}

TEST(StoredImageReading, WrittenImagesReadBackWithFlagAndDialect)
{
    const QByteArray code = image(60);
    for (const bool stale : {false, true}) {
        for (const int dialect : {-1, 0, 5, 29, 101}) {
            SCOPED_TRACE(QString("stale %1 dialect %2").arg(stale).arg(dialect).toStdString());
            const QByteArray file = ImageFileBytes(code, stale, dialect);
            EXPECT_EQ(quint8(file.at(0)), stale ? 0xFE : 0x7E);
            // One format byte goes in front and three trailer bytes behind, so the 60 byte image
            // makes a file of 64.
            EXPECT_EQ(file.size(), code.size() + 4);
            const StoredImage read = ReadStoredImage(file);
            EXPECT_TRUE(read.recognised);
            EXPECT_EQ(read.stale, stale);
            EXPECT_EQ(read.image, code);
            EXPECT_EQ(read.reserved, 0);
            EXPECT_EQ(read.dialect, dialect);
        }
    }
    // Dialect -1 is written as FF FF after the zero reserved byte, the same trailer the reading
    // table takes as -1.
    EXPECT_TRUE(ImageFileBytes(code, false, -1).endsWith(bytes({0x00, 0xFF, 0xFF})));
}

TEST(HexFileLayout, SeventeenBytes)
{
    QByteArray code;
    // Seventeen bytes are one more than a full line of sixteen, so the last byte gets a line of
    // its own whose range starts and ends at 0010.
    for (int i = 0; i < 17; ++i)
        code.append(char(i == 16 ? 0xAB : i));
    const QByteArray expected = "\r\n"
                                "     db      $00,$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F  ;0000-000F\r\n"
                                "     db      $AB  ;0010-0010\r\n";
    EXPECT_EQ(HexFileText(code), expected);
    // The leading empty line belongs to the first block, so with no bytes there is not even that.
    EXPECT_TRUE(HexFileText(QByteArray()).isEmpty());
}

TEST(HexFileLayout, AnEmptyLineBeforeEvery16KBlock)
{
    // 16384 bytes make 1024 lines of 16, and the 20 bytes after them make one full line and one of
    // four.
    const QByteArray text = HexFileText(QByteArray(16384 + 20, '\x5A'));
    // Splitting at the line feed leaves the carriage return on every line, so an empty line shows
    // up as "\r" below.
    const QList<QByteArray> lines = text.split('\n');
    // Blank, 1024 full lines, blank, two lines (16 and 4 bytes), and the end after the last CR LF.
    ASSERT_EQ(lines.size(), 1 + 1024 + 1 + 2 + 1);
    EXPECT_EQ(lines[0], "\r");
    EXPECT_TRUE(lines[1024].endsWith(";3FF0-3FFF\r"));
    EXPECT_EQ(lines[1025], "\r");
    EXPECT_TRUE(lines[1026].endsWith(";4000-400F\r"));
    EXPECT_EQ(lines[1027], "     db      $5A,$5A,$5A,$5A  ;4010-4013\r");
}

TEST_F(ImageFileWriting, TheImageFileBesideTheSource)
{
    const QByteArray code = image(50);
    EXPECT_TRUE(WriteImageFile("*" + folder + "/PROG.MVT", code, true, -1)) << "a leading star is dropped";
    EXPECT_EQ(read("PROG.b1n"), ImageFileBytes(code, true, -1));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST_F(ImageFileWriting, NothingIsWrittenWithoutAnImageOrABaseName)
{
    QFile old(folder + "/PROG.b1n");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old image");
    old.close();
    // 47 bytes end at index 46, too short to hold both bytes of the last address at 46 and 47. The
    // call must refuse before it touches the old file, whose content is checked next.
    EXPECT_FALSE(WriteImageFile(folder + "/PROG.MVT", image(47), false, 0)) << "no translation yet";
    EXPECT_EQ(read("PROG.b1n"), "old image");
    // Nothing stands before the dot, so there is no base name. The path is relative, which is why
    // the next check looks in the current folder.
    EXPECT_FALSE(WriteImageFile(".MVT", image(50), false, 0));
    EXPECT_FALSE(QFile::exists(".b1n"));
    // A source that is itself named ".b1n" is not replaced by its image.
    QFile source(folder + "/SELF.b1n");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("program text");
    source.close();
    // Swapping the extension for ".b1n" gives the source's own path here, so writing would destroy
    // the program text.
    EXPECT_FALSE(WriteImageFile(folder + "/SELF.b1n", image(50), false, 0));
    EXPECT_EQ(read("SELF.b1n"), "program text");
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST_F(ImageFileWriting, AFileThatCannotBeWrittenIsReportedByName)
{
    // A "folder" that is a plain file: nothing can be written inside it, not even by root.
    QFile plain(folder + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString inside = folder + "/plain";
    EXPECT_FALSE(WriteImageFile(inside + "/PROG.MVT", image(50), false, 0));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(Doubles().errorBox.shown[0].text.startsWith(
        "Cannot write binary file " + inside + "/PROG.b1n. Perhaps you have it open in some other program?"));
    EXPECT_TRUE(Doubles().errorBox.shown[0].text.endsWith("\r\nNot a directory")) << "with the system's reason";

    QString path = inside + "/PROG.MVT";
    // The path is passed as a variable because WriteObjectFiles changes it on success; after a
    // failure it must still name the source.
    WriteObjectFiles(path, image(50));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 2);
    EXPECT_TRUE(Doubles().errorBox.shown[1].text.startsWith("Cannot write object file " + inside + "/PROG.OBJ."));
    EXPECT_EQ(path, inside + "/PROG.MVT") << "a failed object file writes no hex file";
}

TEST_F(ImageFileWriting, ObjectAndHexFiles)
{
    // An image without its last address gets it stamped, as the board takes it.
    QByteArray code = image(50);
    code[46] = 0;
    code[47] = 0;
    QString path = folder + "/PROG.MVT";
    WriteObjectFiles(path, code);
    EXPECT_EQ(path, folder + "/PROG.ASM");
    QByteArray stamped = code;
    // The last index of a 50 byte image is 49, so the stamped address is 0 in byte 46 and 49 in
    // byte 47. Both files are expected to carry the stamp.
    stamped[47] = char(49);
    EXPECT_EQ(read("PROG.OBJ"), stamped);
    EXPECT_EQ(read("PROG.ASM"), HexFileText(stamped));

    QString bare = ".MVT";
    WriteObjectFiles(bare, code);
    EXPECT_EQ(bare, ".MVT");
    EXPECT_FALSE(QFile::exists(".OBJ"));
    EXPECT_FALSE(QFile::exists(".ASM"));
}

TEST(ForwardedKeys, TheTableByShiftState)
{
    using C = ForwardedCommand;
    struct Row {
        int key;
        int shift;
        C command;
    };
    // The shift value must match exactly and is not tested bit by bit: 'T' with 2 gives
    // WindowTimers, while 'T' with 3 gives None. One key can carry several commands, as VkF12 does
    // for 0, 1 and 2.
    const Row rows[] = {
        {VkF5, 0, C::RunGo},          {VkF8, 0, C::RunStep},        {VkF9, 0, C::EndRun},
        {VkF12, 0, C::CheckAndDownload}, {VkF5, 1, C::RunRestart},  {VkF8, 1, C::RunSubroutine},
        {VkF12, 1, C::Translate},     {VkF7, 2, C::RunReset},       {VkF12, 2, C::TranslateAndGo},
        {'T', 2, C::WindowTimers},    {'R', 2, C::WindowRegisters}, {'D', 2, C::WindowDataMemory},
        {'M', 2, C::WindowModule},    {'P', 2, C::WindowFloatingPoint}, {'I', 2, C::WindowInputOutput},
        {'A', 2, C::WindowAnalog},    {'N', 2, C::FileNew},         {'O', 2, C::FileOpen},
        {'S', 2, C::FileSave},
        // Keys the menus carry but the table lacks, other shift states, other keys.
        {VkF9, 2, C::None},           {VkF7, 0, C::None},           {'L', 2, C::None},
        {'T', 3, C::None},            {VkF5, 3, C::None},           {'T', 0, C::None},
        {112, 0, C::None},            {VkF5, -1, C::None},          {0, 0, C::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString("key %1 shift %2").arg(row.key).arg(row.shift).toStdString());
        EXPECT_EQ(ForwardedCommandFor(row.key, row.shift), row.command);
    }
    EXPECT_EQ(ForwardedCommandItem(C::WindowTimers), "mnUWindowTimers");
    // A command may have no item name, so a caller has to be ready for an empty string.
    EXPECT_TRUE(ForwardedCommandItem(C::EndRun).isEmpty());
    EXPECT_TRUE(ForwardedCommandRefocuses(C::WindowAnalog));
    EXPECT_FALSE(ForwardedCommandRefocuses(C::FileNew));
}

} // namespace morva::test
