// The non-volatile memory: its requests with their range rules and messages, the record
// address, the pages and their sizes, the lazy load of the program's page-0 image, the string
// table search, the dump lines and the settings section [NVEM].
#include "peripherals/io/core/NvMemory.h"
#include "peripherals/io/core/NvemRequests.h"
#include "support/SettingsSections.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// The current document's NVEM0 table, built at its first use after a mark: the build loads the
// image into page 0 as the table builder does.
class ScriptedNvem0 : public Nvem0Source {
public:
    Nvem0Data GetNvem0Data() override
    {
        ++asked;
        if (answer == Nvem0Data::Present && !built) {
            built = true;
            loaded = memory->LoadPageImage(0, image);
        }
        return answer;
    }
    void MarkNvem0NotBuilt() override
    {
        built = false;
        ++marks;
    }

    NvMemory* memory = nullptr;
    Nvem0Data answer = Nvem0Data::NoDocument;
    QByteArray image;
    bool built = false;
    bool loaded = false;
    int asked = 0;
    int marks = 0;
};

class RecordingView : public NvMemoryView {
public:
    PlaceableWindow& Placement() override { return window; }
    void PageChanged() override { ++pages; }
    void RegistersChanged() override { ++registers; }
    void ViewRangeChanged() override { ++ranges; }

    StoredPlacement window;
    int pages = 0;
    int registers = 0;
    int ranges = 0;
};

class NvMemoryTest : public testing::Test {
protected:
    NvMemoryTest() { nvem0.memory = &nv; }

    int Request(int code, std::initializer_list<QString> items = {})
    {
        args = CallArgs(items);
        return nv.CallForm(code, args);
    }
    static QString N(qint64 n) { return QString::number(n); }
    static QByteArray Bytes(std::initializer_list<int> codes)
    {
        QByteArray b;
        for (const int c : codes)
            b.append(char(c));
        return b;
    }
    void Poke(int address, const QByteArray& bytes) { ASSERT_TRUE(nv.WriteNvAt(address, bytes).ok()); }

    ScriptedNvem0 nvem0;
    NvMemory nv{nvem0};
    CallArgs args;
};

const QString ReadOff = QStringLiteral("The NVEM read address is off the end of the memory");
const QString ReadPast = QStringLiteral("Attempting to read NVEM data past the end of the memory");
const QString WriteOff = QStringLiteral("The NVEM write address is off the end of the memory");
const QString WritePast = QStringLiteral("Attempting to write NVEM data past the end of the memory");

TEST_F(NvMemoryTest, AtLoadPageZeroIsErased)
{
    EXPECT_EQ(Request(NvemGetPageSize), 65535);
    EXPECT_EQ(Request(NvemReadNvAtPointer, {N(0), N(1)}), 0);
    EXPECT_EQ(args.at(2), QString(QChar(255)));
    EXPECT_EQ(nv.DumpLine(0), QStringLiteral("0000 FF FF FF FF FF FF FF FF ........"));
    EXPECT_EQ(nv.ScrollMaximum(), 8185);
    EXPECT_EQ(nv.PageSize(), 65535);
    EXPECT_EQ(nv.PageBytes(1).size(), 0);
}

TEST_F(NvMemoryTest, ReadsAndWritesStayInsideThePage)
{
    struct Case {
        int code;
        qint64 address;
        QString second; // the length, or the bytes to write
        QString message; // empty: accepted
    };
    const Case cases[] = {
        {NvemReadNvAt, 65534, N(1), QString()},     {NvemReadNvAt, 65534, N(2), ReadPast},
        {NvemReadNvAt, 65535, N(1), ReadOff},       {NvemReadNvAt, 65534, N(0), QString()},
        {NvemReadNvAt, -1, N(1), ReadOff},          {NvemReadNvAtPointer, 65535, N(0), ReadOff},
        {NvemWriteNvAt, 65534, "A", QString()},     {NvemWriteNvAt, 65534, "AB", WritePast},
        {NvemWriteNvAt, 65535, "A", WriteOff},      {NvemWriteNvAtPointer, 65534, "AB", WritePast},
        {NvemWriteNvAtPointer, 65535, "A", WritePast}, {NvemWriteNvAtPointer, -3, "A", WriteOff},
    };
    for (const Case& c : cases) {
        const QByteArray before = nv.PageBytes(0);
        const int result = Request(c.code, {N(c.address), c.second});
        EXPECT_EQ(result, c.message.isEmpty() ? 0 : UserError) << c.code << " at " << c.address;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(args.at(1), c.message) << c.code << " at " << c.address;
            EXPECT_EQ(nv.PageBytes(0), before) << c.code << " at " << c.address;
        }
    }
    EXPECT_EQ(nv.PageBytes(0).size(), 65535);
    EXPECT_EQ(nv.PageBytes(0).at(65534), 'A');
    EXPECT_EQ(Request(NvemReadNvAt, {N(65534), N(1)}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("A"));
}

TEST_F(NvMemoryTest, RegisterRanges)
{
    struct Case {
        int code;
        const char* value;
        int expected; // the register afterwards
        QString message;
    };
    const QString pointer = QStringLiteral("The number is outside the range of possible NVEM pointer values.");
    const QString recLen = QStringLiteral("The number is outside the range of possible NVEM RecLen values.");
    const QString recNum = QStringLiteral("The number is outside the range of possible NVEM record numbers.");
    const Case cases[] = {
        {NvemSetPointer, "65535", 65535, QString()}, {NvemSetPointer, "65536", 65535, pointer},
        {NvemSetPointer, "-1", 65535, pointer},      {NvemSetPointer, " 1234.5", 1234, QString()},
        {NvemSetPointer, "1235.5", 1236, QString()}, {NvemSetPointer, "1e12", 1236, pointer},
        {NvemSetRecLen, "255", 255, QString()},      {NvemSetRecLen, "256", 255, recLen},
        {NvemSetRecNum, "32767", 32767, QString()},  {NvemSetRecNum, "32768", 32767, recNum},
    };
    for (const Case& c : cases) {
        const int result = Request(c.code, {QLatin1String(c.value)});
        EXPECT_EQ(result, c.message.isEmpty() ? 0 : UserError) << c.code << " " << c.value;
        if (!c.message.isEmpty())
            EXPECT_EQ(args.at(1), c.message);
        const int getter = c.code == NvemSetPointer ? NvemGetPointer : c.code == NvemSetRecLen ? NvemGetRecLen
                                                                                                : NvemGetRecNum;
        EXPECT_EQ(Request(getter), c.expected) << c.code << " " << c.value;
    }

    struct Step {
        int from;
        const char* step;
        int to; // -1: refused, RecNum kept
    };
    for (const Step& s : {Step{32767, "+1", -1}, Step{0, "-1", -1}, Step{7, "-5", 2}, Step{7, "+1", 8},
                          Step{7, "99999999999", -1}}) {
        nv.SetRecNum(s.from);
        const int result = Request(NvemAddToRecNum, {QLatin1String(s.step)});
        EXPECT_EQ(result, s.to < 0 ? UserError : 0) << s.from << s.step;
        EXPECT_EQ(nv.RecNum(), s.to < 0 ? s.from : s.to) << s.from << s.step;
        if (s.to < 0)
            EXPECT_EQ(args.at(1), QStringLiteral("Operation results in an illegal record number"));
    }
}

TEST_F(NvMemoryTest, RecordAddressAndRecordReads)
{
    // RecNum x RecLen + Pointer + offset: 3 x 10 + 100 + 5 = 135.
    nv.SetPointer(100);
    nv.SetRecLen(10);
    nv.SetRecNum(3);
    Poke(135, "0123456789X");
    EXPECT_EQ(Request(NvemReadRecord, {N(5)}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("0123456789"));
    EXPECT_EQ(Request(NvemWriteNvAtPointer, {N(6), QStringLiteral("ab")}), 0);
    EXPECT_EQ(nv.PageBytes(0).mid(136, 2), QByteArray("ab"));

    // ReadRecordWithLength: RecLen as a character, then the bytes; a failure replaces it.
    EXPECT_EQ(Request(NvemReadRecordWithLength, {N(5)}), 0);
    EXPECT_EQ(args.at(1), QString(QChar(10)));
    EXPECT_EQ(args.at(2), QStringLiteral("0ab3456789"));
    nv.SetPointer(65530);
    EXPECT_EQ(Request(NvemReadRecordWithLength, {N(0)}), UserError);
    EXPECT_EQ(args.at(1), ReadOff);
    EXPECT_EQ(Request(NvemReadRecord, {N(0)}), UserError);
    EXPECT_EQ(args.at(1), ReadOff);

    // At the largest record address the 32-bit sum still holds.
    nv.SetRecNum(32767);
    nv.SetRecLen(255);
    nv.SetPointer(65535);
    EXPECT_EQ(nv.RecordAddress(255), 32767LL * 255 + 65535 + 255);
}

TEST_F(NvMemoryTest, PageOneHoldsNoByteUntilFormatted)
{
    EXPECT_EQ(Request(NvemSelectPage, {N(2)}), UserError);
    EXPECT_EQ(args.at(1), QStringLiteral("The NVEM page does not exist"));
    EXPECT_EQ(Request(NvemSelectPage, {N(1)}), 0);
    EXPECT_EQ(Request(NvemGetPage), 1);
    EXPECT_EQ(Request(NvemGetPageSize), 0);
    EXPECT_EQ(Request(NvemReadNvAtPointer, {N(0), N(1)}), UserError);
    EXPECT_EQ(args.at(1), ReadOff);
    EXPECT_EQ(Request(NvemWriteNvAtPointer, {N(0), QStringLiteral("A")}), UserError);
    EXPECT_EQ(args.at(1), WritePast);
    EXPECT_EQ(Request(NvemLoadPage, {N(1), QStringLiteral("A")}), UserError);
    EXPECT_TRUE(nv.PageBytes(1).isEmpty());

    EXPECT_EQ(Request(NvemFormatPage, {N(300), QStringLiteral("Z")}), 0);
    EXPECT_EQ(Request(NvemGetPageSize), 300);
    EXPECT_EQ(nv.PageBytes(1), QByteArray(300, 'Z'));
    EXPECT_EQ(nv.ScrollMaximum(), 30); // 300 / 8 - 7 = 30.5, halves to even
    EXPECT_EQ(Request(NvemFormatPage, {N(16)}), 0);
    EXPECT_EQ(nv.PageBytes(1), QByteArray(16, char(255)));
    EXPECT_EQ(nv.ScrollMaximum(), -5);
    // Page 0 is untouched by all of it.
    EXPECT_EQ(nv.PageBytes(0).size(), 65535);
}

TEST_F(NvMemoryTest, PageZeroSizeFromTheBoardAndTheSettings)
{
    Poke(0, "keep");
    EXPECT_EQ(Request(NvemSetPage0Size, {QString(QChar(0))}), 0);
    EXPECT_EQ(nv.PageBytes(0).left(4), QByteArray("keep"));
    EXPECT_EQ(nv.Page0ChipSize(), 0);
    EXPECT_EQ(nvem0.marks, 0);

    EXPECT_EQ(Request(NvemSetPage0Size, {QString(QChar(4))}), 0);
    EXPECT_EQ(Request(NvemGetPageSize), 1024);
    EXPECT_EQ(nv.PageBytes(0), QByteArray(1024, char(255)));
    EXPECT_EQ(nv.Page0ChipSize(), 1024);
    // The erased page takes the program's image again at its next use.
    EXPECT_EQ(nvem0.marks, 1);

    // [NVEM]: the six placement lines, then the size; read back, clamped, others invalid.
    EXPECT_EQ(Request(NvemSaveSettings), 0);
    EXPECT_EQ(args.at(7), QStringLiteral("NVEM0CHIPSIZE=1024"));
    EXPECT_TRUE(args.at(8).isEmpty());

    struct Case {
        const char* line;
        int size;
        int pageSize;
        bool invalid;
    };
    const QStringList saved = args.list();
    for (const Case& c : {Case{"NVEM0CHIPSIZE=2048", 2048, 2048, false}, Case{"NVEM0CHIPSIZE=999999", 65535, 65535, false},
                          Case{"NVEM0CHIPSIZE=-5", 0, 65535, false}, Case{"COLOUR=3", 0, 65535, true}}) {
        const SettingsReader read = LoadSection(nv, saved.mid(0, 6) + QStringList{QLatin1String(c.line)});
        EXPECT_EQ(nv.Page0ChipSize(), c.size) << c.line;
        EXPECT_EQ(nv.PageSize(), c.pageSize) << c.line;
        EXPECT_EQ(read.InvalidItem(), c.invalid ? QLatin1String(c.line) : QString()) << c.line;
    }
}

TEST_F(NvMemoryTest, PageImagesFitTheirPage)
{
    nv.SetPage0Size(1);
    const QByteArray fits(256, 'i');
    EXPECT_EQ(Request(NvemLoadPage, {N(0), QString::fromLatin1(fits)}), 0);
    EXPECT_EQ(nv.PageBytes(0), fits);
    EXPECT_EQ(Request(NvemLoadPage, {N(0), QString(257, u'x')}), UserError);
    EXPECT_EQ(nv.PageBytes(0), fits);
    // A shorter image leaves the rest of the page as it was.
    EXPECT_EQ(Request(NvemLoadPage, {N(0), QStringLiteral("ab")}), 0);
    EXPECT_EQ(nv.PageBytes(0).left(3), QByteArray("abi"));
}

TEST_F(NvMemoryTest, ThePageZeroImageIsLoadedAtItsFirstUse)
{
    nvem0.answer = Nvem0Data::Present;
    nvem0.image = "IMAGE";
    RecordingView view;
    nv.AttachView(&view);

    // The first page-0 read builds the table, which loads the image before the read.
    EXPECT_EQ(Request(NvemReadNvAt, {N(0), N(5)}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("IMAGE"));
    EXPECT_TRUE(nvem0.loaded);

    // A write survives the next read while the table stays built.
    EXPECT_EQ(Request(NvemWriteNvAt, {N(1), QStringLiteral("XY")}), 0);
    EXPECT_EQ(Request(NvemReadNvAt, {N(0), N(5)}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("IXYGE"));

    // Run > Reset marks the table not built first: page 0 holds the image again, the registers 0.
    nv.SetPointer(9);
    nv.SelectPage(1);
    nvem0.MarkNvem0NotBuilt();
    EXPECT_EQ(Request(NvemResetPeripheral), 0);
    EXPECT_EQ(nv.Page(), 0);
    EXPECT_EQ(nv.Pointer(), 0);
    EXPECT_EQ(nv.PageBytes(0).left(6), QByteArray("IMAGE\xff"));

    // A new size from the board erases page 0; the next use loads the image again.
    nv.SetPage0Size(2);
    EXPECT_EQ(nv.PageBytes(0).left(1), QByteArray("\xff"));
    EXPECT_EQ(Request(NvemReadNvAtPointer, {N(0), N(2)}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("IM"));

    // Page 1 does not ask for the image.
    const int asked = nvem0.asked;
    nv.SelectPage(1);
    nv.FormatPage(8, 'p');
    EXPECT_EQ(Request(NvemReadNvAtPointer, {N(0), N(1)}), 0);
    EXPECT_EQ(nvem0.asked, asked);
    nv.AttachView(nullptr);
}

TEST_F(NvMemoryTest, AFailedTableBuildRefusesPageZeroRequests)
{
    nvem0.answer = Nvem0Data::BuildFailed;
    nv.SetPointer(4);
    struct Case {
        int code;
        std::initializer_list<QString> items;
    };
    const Case cases[] = {
        {NvemReadNvAt, {N(0), N(1)}},        {NvemWriteNvAt, {N(0), QStringLiteral("A")}},
        {NvemReadRecord, {N(0)}},            {NvemWriteNvAtPointer, {N(0), QStringLiteral("A")}},
        {NvemReadNvAtPointer, {N(0), N(1)}}, {NvemLookupNvStringTable, {N(0)}},
        {NvemResetPeripheral, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Request(c.code, c.items), UserError) << c.code;
        EXPECT_EQ(args.at(1), QString()) << c.code; // the builder has shown its message
    }
    EXPECT_EQ(nv.PageBytes(0), QByteArray(65535, char(255)));

    // With no document current only the image is skipped; the request is carried out.
    nvem0.answer = Nvem0Data::NoDocument;
    EXPECT_EQ(Request(NvemWriteNvAt, {N(0), QStringLiteral("A")}), 0);
    EXPECT_EQ(nv.PageBytes(0).at(0), 'A');
    // A program without NVEM0 leaves page 0 as it is.
    nvem0.answer = Nvem0Data::NoDirective;
    EXPECT_EQ(Request(NvemReadNvAt, {N(0), N(1)}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("A"));
}

TEST_F(NvMemoryTest, StringTableSearch)
{
    nv.SetPointer(0);
    Poke(0, Bytes({0x00, 0x10, 0x00, 0x14, 0xFF}));
    Poke(0x10, QByteArray("AB\0", 3));
    Poke(0x14, QByteArray("ABC\0", 4));
    Poke(0x30, Bytes({0x00, 0x20, 0x00, 0x10, 0xFF})); // an empty entry first
    Poke(0x20, QByteArray("\0", 1));
    Poke(0x40, Bytes({0x00, 0x14, 0x00, 0x10, 0xFF})); // the longer entry first
    Poke(0x50, Bytes({0x00, 0x10, 0xFF, 0xFF}));       // runs to the page's end below
    struct Case {
        int pointer;
        const char* received;
        bool matchCase;
        int entry;
        int consumed;
    };
    const Case cases[] = {
        {0, "ABCD", true, 1, 2},  // the first match wins: AB hides ABC
        {0, "abx", false, 1, 2},  {0, "abx", true, 0, 0}, {0, "AX", true, 0, 0},
        {0x30, "AB", true, 2, 2}, // the empty entry is passed over but counted
        {0x40, "ABCD", true, 1, 3}, {0x40, "ABD", true, 2, 2},
        {0x50, "AB", true, 1, 2}, {0x52, "AB", true, 0, 0},
    };
    for (const Case& c : cases) {
        nv.SetPointer(c.pointer);
        int consumed = -1;
        EXPECT_EQ(nv.COMRX_StrFind(QByteArray(c.received), c.matchCase, consumed), c.entry) << c.pointer << c.received;
        EXPECT_EQ(consumed, c.consumed) << c.pointer << c.received;
    }

    // A table that reaches the last byte of the page ends there.
    nv.SetPage0Size(1);
    Poke(255, Bytes({0x00}));
    nv.SetPointer(255);
    int consumed = -1;
    EXPECT_EQ(nv.COMRX_StrFind("A", true, consumed), 0);
}

TEST_F(NvMemoryTest, NullTerminatedTextsAndTheStringTableLookup)
{
    Poke(40000, QByteArray("Hello\0", 6));
    nv.SetPointer(40000);
    EXPECT_EQ(nv.GetNullTerminatedString(), QByteArray("Hello"));
    nv.SetPointer(40005);
    EXPECT_EQ(nv.GetNullTerminatedString(), QByteArray());
    nv.SetPointer(40006); // no zero byte follows in the erased rest of the page
    EXPECT_EQ(nv.GetNullTerminatedString(), QByteArray());
    nv.SetRecNum(32767);
    nv.SetRecLen(255);
    EXPECT_EQ(nv.GetNullTerminatedString(), QByteArray());

    EXPECT_EQ(Request(NvemLookupNvStringTable, {N(40000)}), 0);
    EXPECT_EQ(args.at(1), QString::fromLatin1("Hello\0", 6));
    EXPECT_EQ(Request(NvemLookupNvStringTable, {N(40006)}), UserError);
    EXPECT_EQ(args.at(1), QStringLiteral("There is no zero byte terminator on the NV0StringDefs table entry, or you "
                                         "have forgotten to define the table."));
    Poke(65534, QByteArray("\0", 1));
    EXPECT_EQ(Request(NvemLookupNvStringTable, {N(65534)}), 0);
    EXPECT_EQ(args.at(1), QString(QChar(0)));
    EXPECT_EQ(Request(NvemLookupNvStringTable, {N(65535)}), UserError);
    EXPECT_EQ(args.at(1), QStringLiteral("The NVEM0 table address is larger than the NVEM0 page."));

    // Both read the program's page-0 data, loaded first when page 0 was erased since.
    nvem0.answer = Nvem0Data::Present;
    nvem0.image = QByteArray("\x00\x02Hi\0", 5);
    nv.SetPage0Size(1);
    nv.SetRecNum(0);
    nv.SetPointer(2);
    EXPECT_EQ(nv.GetNullTerminatedString(), QByteArray("Hi"));
    nv.SetPage0Size(1);
    nv.SetPointer(0);
    int consumed = 0;
    EXPECT_EQ(nv.COMRX_StrFind("Hi!", true, consumed), 1);
    EXPECT_EQ(consumed, 2);
}

TEST_F(NvMemoryTest, DumpLines)
{
    EXPECT_EQ(NvMemory::DumpLine(QByteArray(16, '\0') + Bytes({0x41, 0x42, 0x00, 0xFF, 0x20, 0x7E, 0x7F, 0x31}), 0x10),
              QStringLiteral("0010 41 42 00 FF 20 7E 7F 31 AB.. ~.1"));
    // Past the end of the bytes: blanks in both halves.
    EXPECT_EQ(NvMemory::DumpLine(QByteArray("xyz"), 0),
              QStringLiteral("0000 78 79 7A ") + QString(15, u' ') + QStringLiteral("xyz") + QString(5, u' '));
    EXPECT_EQ(NvMemory::DumpLine(QByteArray("xyz"), 8), QStringLiteral("0008 ") + QString(24 + 8, u' '));

    // The seven lines follow the scroll value, which stays within the range.
    Poke(65528, "1234567");
    nv.SetScrollValue(99999);
    EXPECT_EQ(nv.ScrollValue(), 8185);
    EXPECT_EQ(nv.DumpLine(6), QStringLiteral("FFF8 31 32 33 34 35 36 37    1234567 "));
    EXPECT_EQ(nv.DumpLine(0), QStringLiteral("FFC8 FF FF FF FF FF FF FF FF ........"));
}

} // namespace
} // namespace morva::test
