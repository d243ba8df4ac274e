// The data memory's requests, with their range rules and messages, the semaphores, the sizes,
// the settings section, the row texts and the cell editing rules.
#include "peripherals/io/core/DataMemory.h"
#include "support/SettingsSections.h"
#include "shell/core/windows/StoredPlacement.h"
#include "support/Doubles.h"
#include "support/PeripheralStandIns.h"
#include "support/RegistryPorts.h"

#include <gtest/gtest.h>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {
namespace {

// Stands in for the document's symbol table: ForgetDefinitions returns the flag a test has set and
// counts the request. With the default of false the memory is told there is no document, which is
// what sends a committed name down the undefined-symbol path in CellEditing.
class ScriptedSymbols : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override
    {
        ++calls;
        return document;
    }
    bool document = false;
    int calls = 0;
};

// Logs the notifications the memory sends its view and hands out a public StoredPlacement. Tests
// set the window's state directly before AttachView, then read it back after a request to see
// whether the memory hid or moved it.
class RecordingView : public DataMemoryView {
public:
    PlaceableWindow& Placement() override { return window; }
    void ValuesChanged(int first, int last) override { changed.append({first, last}); }
    void RowCountChanged() override { ++rowCounts; }
    void LabelsChanged() override { ++labels; }
    int LabelColumnChars() const override { return 12; }

    StoredPlacement window;
    QList<QPair<int, int>> changed;
    int rowCounts = 0;
    int labels = 0;
};

class DataMemoryTest : public testing::Test {
protected:
    // Passes the caller's own CallArgs, for requests whose arguments are reused. The overload
    // below refills the fixture's args instead, and since replies are written back into the
    // arguments, a test reads the message or result from args after the call. Items count from 1,
    // so at(1) is both the first argument and the place of an error message.
    int Request(int code, CallArgs& args) { return memory.CallForm(code, args); }
    int Request(int code, std::initializer_list<QString> items)
    {
        args = CallArgs(items);
        return memory.CallForm(code, args);
    }

    // Members are built in declaration order, and the memory's constructor takes floats, symbols
    // and operands, so these must stay above it. The same holds for activeDocument, which operands
    // is built from.
    StandInFloatVariableRefresh floats;
    ScriptedSymbols symbols;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operands{activeDocument};
    DataMemory memory{floats, symbols, operands, test::SessionLabels()};
    CallArgs args;
};

const QString Tip = QStringLiteral(
    "\r\n\r\nTip: The data memory window will automatically adjust to your board when you connect to the board.");

TEST_F(DataMemoryTest, ByteRequestsAndTheirRangeRules)
{
    // A fresh memory has 250 bytes, so 249 is the last valid address and 250 the first refused
    // one. The cases below sit on both sides of that edge.
    EXPECT_EQ(memory.LastAddress(), 249);
    EXPECT_EQ(Request(DataMemStoreByte, {QStringLiteral("249"), QStringLiteral("7")}), 0);
    EXPECT_EQ(Request(DataMemRecallByte, {QStringLiteral("249")}), 7);
    // The pair is the address and the number of bytes, unlike the view's ValuesChanged, which
    // takes a first and a last address.
    EXPECT_EQ(floats.calls, (QList<QPair<int, int>>{{249, 1}}));

    struct Case {
        int code;
        const char* address;
        const char* value;
        QString message;
    };
    // The third case is wrong in both address and value, and expects the address message: the
    // address is checked before the value.
    const Case cases[] = {
        {DataMemStoreByte, "250", "1", QStringLiteral("The memory location 250 does not exist") + Tip},
        {DataMemStoreByte, "-1", "1", QStringLiteral("The memory location -1 does not exist") + Tip},
        {DataMemStoreByte, "300", "999", QStringLiteral("The memory location 300 does not exist") + Tip},
        {DataMemStoreByte, "10", "256", QStringLiteral("You can't set data memory to 256")},
        {DataMemStoreByte, "10", "-1", QStringLiteral("You can't set data memory to -1")},
        {DataMemRecallByte, "250", "", QStringLiteral("The memory location 250 does not exist") + Tip},
    };
    for (const Case& c : cases) {
        // The message replaces the address in item 1, so a caller must not expect its arguments to
        // survive a refused request.
        EXPECT_EQ(Request(c.code, {QString::fromLatin1(c.address), QString::fromLatin1(c.value)}), UserError);
        EXPECT_EQ(args.at(1), c.message) << c.address;
    }
    // The last refused value was -1; had it been cut to a byte and stored, the cell would hold
    // 255.
    EXPECT_EQ(memory.Cell(10), 0);
    EXPECT_EQ(floats.calls.size(), 1) << "a refused store refreshes nothing";
    EXPECT_EQ(Request(42, {}), 0) << "an unknown request is answered";
}

TEST_F(DataMemoryTest, RunsOfBytes)
{
    // Cells 245 to 249 get 45 to 49, so cells 248 and 249 hold 48 and 49, the bytes 0x30 and 0x31
    // expected below.
    for (int a = 245; a <= 249; ++a)
        memory.StoreByte(a, a - 200);
    // The arguments are the first and last address. A run that crosses the end fails, yet still
    // returns in item 3 the bytes that exist, here two of the four asked for.
    EXPECT_EQ(Request(DataMemRecallBytes, {QStringLiteral("248"), QStringLiteral("251")}), UserError);
    EXPECT_TRUE(args.at(1).startsWith(QStringLiteral("You have attempted to recall data from memory that doesn't exist.")));
    EXPECT_TRUE(args.at(1).endsWith(Tip));
    EXPECT_EQ(args.at(3), QString::fromLatin1("\x30\x31"));
    EXPECT_EQ(Request(DataMemRecallBytes, {QStringLiteral("-1"), QStringLiteral("0")}), UserError);
    // A last address just below the first is an empty run: it succeeds with empty text and is no
    // range error.
    EXPECT_EQ(Request(DataMemRecallBytes, {QStringLiteral("5"), QStringLiteral("4")}), 0);
    EXPECT_EQ(args.at(3), QString());

    floats.calls.clear();
    // Three of the five characters fit in 247 to 249. They are stored although the request fails,
    // the rest comes back in item 3, and the refresh covers just the three bytes written.
    EXPECT_EQ(Request(DataMemStoreBytes, {QStringLiteral("247"), QString(), QStringLiteral("ABCDE")}), UserError);
    EXPECT_TRUE(args.at(1).startsWith(QStringLiteral("You have attempted to store data in data memory that doesn't exist.")));
    EXPECT_EQ(args.at(3), QStringLiteral("DE"));
    EXPECT_EQ(memory.Cell(247), 'A');
    EXPECT_EQ(memory.Cell(249), 'C');
    EXPECT_EQ(memory.Cell(250), 0);
    EXPECT_EQ(floats.calls, (QList<QPair<int, int>>{{247, 3}}));

    // Characters above 127 must arrive as unsigned bytes; a signed conversion would turn 0xFF into
    // -1 and trip the value check.
    EXPECT_EQ(Request(DataMemStoreBytes, {QStringLiteral("0"), QString(), QString::fromLatin1("\xff\x80")}), 0);
    EXPECT_EQ(memory.Cell(0), 255);
    EXPECT_EQ(memory.Cell(1), 128);
}

TEST_F(DataMemoryTest, Semaphores)
{
    // Semaphore 13 from base 10 lies in byte 10 + 13 / 8 = 11, at bit 13 % 8 = 5, so setting it
    // alone gives 32. The test request returns that mask value, not 1.
    EXPECT_EQ(Request(DataMemSetSemaphore, {QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("T")}), 0);
    EXPECT_EQ(memory.Cell(11), 32);
    EXPECT_EQ(Request(DataMemTestSemaphore, {QStringLiteral("10"), QStringLiteral("13")}), 32);
    memory.StoreByte(11, 0xFF);
    Request(DataMemSetSemaphore, {QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("F")});
    EXPECT_EQ(memory.Cell(11), 0xDF) << "other bits untouched";
    Request(DataMemSetSemaphore, {QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("x")});
    EXPECT_EQ(memory.Cell(11), 0xDF) << "any other text leaves the byte";
    EXPECT_EQ(Request(DataMemTestSemaphore, {QStringLiteral("10"), QStringLiteral("13")}), 0);

    const QString message = QStringLiteral("The semaphore instruction is attempting to access memory past the end of "
                                           "existing data memory (RAM).")
        + Tip;
    // The first pair reaches byte 249 + 1 = 250, one past the end. The second works out to byte 0,
    // which exists, and is still refused because the base itself is negative. The third starts
    // past the end.
    for (const auto& [base, number] : {std::pair{"249", "15"}, std::pair{"-1", "9"}, std::pair{"250", "0"}}) {
        EXPECT_EQ(Request(DataMemSetSemaphore, {QString::fromLatin1(base), QString::fromLatin1(number),
                                                QStringLiteral("T")}),
                  UserError);
        EXPECT_EQ(args.at(1), message) << base << "," << number;
    }
}

TEST_F(DataMemoryTest, SizesKeepTheCellsAndRenewTheLabels)
{
    // Address 200 lies above the new end of 127, so it shows later whether shrinking the memory
    // discards bytes.
    memory.StoreByte(200, 9);
    test::SessionLabels().SetMemLabel(3, QStringLiteral("Old"), QStringLiteral("DEFBYTE"), 1);
    EXPECT_EQ(memory.DataMemoryEndCopy(), 127) << "the live panel's bound until a board reports its size";
    // The size travels as a character code, not as decimal text, and the last address is one less:
    // 128 gives 127.
    CallArgs size(1);
    size.setCharCode(1, 128);
    memory.CallForm(DataMemSetMemorySize, size);
    EXPECT_EQ(memory.LastAddress(), 127);
    EXPECT_EQ(memory.DataMemoryEndCopy(), 127);
    EXPECT_EQ(test::SessionLabels().DataMemoryLabels().size(), 128);
    EXPECT_EQ(test::SessionLabels().DataMemoryLabels()[3].label, QString());
    EXPECT_EQ(memory.Cell(200), 9);
    // RecallByte obeys the current end, while Cell reads the storage behind it. That is why cell
    // 200 can still be inspected when address 128 is refused.
    EXPECT_FALSE(memory.RecallByte(128).ok());

    // Size 0: a memory without bytes refuses every access.
    size.setCharCode(1, 0);
    memory.CallForm(DataMemSetMemorySize, size);
    EXPECT_EQ(memory.LastAddress(), -1);
    EXPECT_FALSE(memory.RecallByte(0).ok());
    EXPECT_FALSE(memory.StoreByte(0, 1).ok());
    EXPECT_FALSE(memory.TestSemaphore(0, 0).ok());
    EXPECT_TRUE(test::SessionLabels().DataMemoryLabels().isEmpty());

    memory.ResetPeripheral();
    EXPECT_EQ(memory.Cell(200), 0) << "reset clears also the cells past the end";
}

TEST_F(DataMemoryTest, SettingsRoundTrip)
{
    // The view is attached before saving, so the placement lines of the section come from its
    // window: top 300 and visible.
    RecordingView view;
    view.window.top = 300;
    view.window.visible = true;
    memory.AttachView(&view);
    memory.ToggleDisplayRadix(); // 4 -> 1
    memory.ToggleDisplayRadix(); // 1 -> 2
    memory.ToggleDisplayRadix(); // 2 -> 16
    CallArgs size(1);
    size.setCharCode(1, 200);
    memory.CallForm(DataMemSetMemorySize, size);

    CallArgs saved;
    memory.CallForm(DataMemSaveSettings, saved);
    // Items 1 to 6 are the window placement lines; the memory's own keys follow them. A size of
    // 200 is saved as its last address, 199.
    EXPECT_EQ(saved.at(7), QStringLiteral("MEMEND=199"));
    EXPECT_EQ(saved.at(8), QStringLiteral("FORMAT=16"));

    StandInFloatVariableRefresh otherFloats;
    // The second memory has no view attached, so these checks also show that a loaded placement is
    // kept until a window exists.
    DataMemory other(otherFloats, symbols, operands, test::SessionLabels());
    const SettingsReader read = SectionReader(saved.list());
    other.CallForm(DataMemLoadSettings, saved);
    EXPECT_EQ(other.LastAddress(), 199);
    EXPECT_EQ(other.DisplayRadix(), 16);
    EXPECT_EQ(other.Placement()->Top(), 300);
    EXPECT_TRUE(other.RememberedVisible());
    EXPECT_EQ(LoadSection(other, read.Lines().list()).InvalidItem(), QString());

    // A MEMEND the memory cannot hold, and a key it does not know, are invalid items.
    for (const char* line : {"MEMEND=256", "MEMEND=-1", "COLOUR=3"}) {
        // The six placement lines stay in front and one bad line follows, so the reported item can
        // only be that line. A MEMEND of -1 is refused here although a size request of 0 leads to
        // that same last address.
        const SettingsReader bad = LoadSection(other, read.Lines().list().mid(0, 6) + QStringList{QString::fromLatin1(line)});
        EXPECT_EQ(bad.InvalidItem(), QString::fromLatin1(line));
        EXPECT_EQ(other.LastAddress(), 199) << line;
    }
}

TEST_F(DataMemoryTest, LinkStatesHideAndRestore)
{
    RecordingView view;
    view.window.visible = true;
    memory.AttachView(&view);
    // State 1 hides the window, state 3 leaves it hidden, and state 2 brings it back because it
    // was visible before. The single argument is rewritten through index 1 between the calls.
    CallArgs state{QStringLiteral("1")};
    memory.CallForm(DataMemLinkStateChanged, state);
    EXPECT_FALSE(view.window.visible);
    state[1] = QStringLiteral("3");
    memory.CallForm(DataMemLinkStateChanged, state);
    EXPECT_FALSE(view.window.visible);
    state[1] = QStringLiteral("2");
    memory.CallForm(DataMemLinkStateChanged, state);
    EXPECT_TRUE(view.window.visible);
}

TEST_F(DataMemoryTest, CellTextsInTheFourRadixes)
{
    memory.StoreByte(5, 65);
    memory.StoreByte(6, 10);
    memory.StoreByte(7, 126);
    struct Case {
        int radix;
        int address;
        const char* text;
    };
    // The cases follow the toggle order 4, 1, 2, 16, so the loop below only steps forward. In
    // radix 4 a nonzero byte shows T and zero shows F. Radix 2 adds the character after the hex
    // digits, 0x41 giving A and 0x7E giving a tilde, but none for 0x0A.
    const Case cases[] = {
        {4, 5, " T"},        {4, 8, "F"},         {1, 5, " 65"},          {2, 5, "'41   A"},
        {2, 6, "'0A   "},   {2, 7, "'7E   ~"},   {16, 5, "%0100 0001"},
    };
    int radix = memory.DisplayRadix();
    for (const Case& c : cases) {
        while (radix != c.radix) {
            memory.ToggleDisplayRadix();
            radix = memory.DisplayRadix();
        }
        EXPECT_EQ(memory.CellText(c.address), QString::fromLatin1(c.text)) << c.radix << " " << c.address;
    }
    EXPECT_EQ(memory.FormatButtonCaption(), QStringLiteral("Format   Binary"));
}

TEST_F(DataMemoryTest, FloatVariablesShowTheirValueInDecimal)
{
    memory.ToggleDisplayRadix(); // decimal
    // The explicit length is needed: without it the array would end at the first zero byte and be
    // empty.
    const QByteArray one("\x00\x00\x00\x7f", 4); // 1.0, exponent byte last
    memory.StoreBytes(20, one);
    memory.StoreBytes(253, one.left(3));
    test::SessionLabels().SetMemLabel(20, QString(), QStringLiteral("DEFFLOAT"), 1);
    // The labelled cell shows its own byte first, then the float built from cells 20 to 23. Cell
    // 21 belongs to the same float but has no label, so it shows just its byte.
    EXPECT_EQ(memory.CellText(20), QStringLiteral("  0  1."));
    EXPECT_EQ(memory.CellText(21), QStringLiteral("  0"));

    // A float label on one of the last three cells reads no byte past the memory.
    CallArgs size(1);
    size.setCharCode(1, 255);
    memory.CallForm(DataMemSetMemorySize, size);
    // The label is set after the size request because a new size clears the labels. A float at 253
    // would need cells 253 to 256, so the text falls back to the plain byte.
    test::SessionLabels().SetMemLabel(253, QString(), QStringLiteral("DEFFLOAT"), 1);
    EXPECT_EQ(memory.CellText(253), QStringLiteral("  0"));
}

TEST_F(DataMemoryTest, RowLabelsAndHoverCaptions)
{
    test::SessionLabels().SetMemLabel(20, QStringLiteral("CounterWithALongName"), QStringLiteral("DEFBYTE"), 1);
    EXPECT_EQ(memory.RowLabel(20, 40), QStringLiteral("  20 CounterWithALongName"));
    // The width counts the whole text: five characters for the padded address and its space leave
    // seven of the twelve for the name. The hover caption below is not cut.
    EXPECT_EQ(memory.RowLabel(20, 12), QStringLiteral("  20 Counter"));
    EXPECT_EQ(memory.RowLabel(17, 12), QStringLiteral("  17 "));
    EXPECT_EQ(memory.HoverCaption(20), QStringLiteral("CounterWithALongName"));
    EXPECT_EQ(memory.HoverCaption(17), QStringLiteral("Mem 17"));
    EXPECT_EQ(memory.HoverCaption(250), QStringLiteral("Data"));

    RecordingView view;
    memory.AttachView(&view);
    // The count is taken after attaching, so a notification sent by AttachView itself would not
    // disturb the check.
    const int before = view.labels;
    memory.LabelRows();
    EXPECT_EQ(view.labels, before + 1);
}

TEST_F(DataMemoryTest, CellEditing)
{
    struct Start {
        const char* cell;
        const char* text;
        int cursor;
    };
    // Editing drops the character column of a hex cell, since only the digits can be typed back.
    // The cursor starts after the prefix sign, or at 0 when there is none.
    for (const Start& s : {Start{"'41   A", "'41", 1}, Start{"%0100 0001", "%0100 0001", 1}, Start{" 65", " 65", 0}}) {
        const CellEditStart start = DataMemory::EditStart(QString::fromLatin1(s.cell));
        EXPECT_EQ(start.text, QString::fromLatin1(s.text));
        EXPECT_EQ(start.cursor, s.cursor);
    }

    struct Commit {
        const char* text;
        int value;
        bool illegal;
    };
    // Text that gives no byte is flagged and stores 0: 300 is neither clamped to 255 nor wrapped
    // to 44.
    const Commit commits[] = {
        {"'41", 65, false}, {"T", 255, false}, {"%10000001", 129, false}, {" 7", 7, false},
        {"300", 0, true},   {"-3", 0, true},   {"abc(", 0, true},
    };
    for (const Commit& c : commits) {
        // The 99 makes a stored 0 visible; without it, an illegal text that left the cell alone
        // would look the same.
        memory.StoreByte(40, 99);
        const CellCommit commit = memory.CommitCellText(40, QString::fromLatin1(c.text));
        EXPECT_EQ(commit.value, c.value) << c.text;
        EXPECT_EQ(commit.illegalValue, c.illegal) << c.text;
        EXPECT_EQ(memory.Cell(40), c.value) << c.text;
    }
    // None of these texts asked for symbols, not even the malformed name with its bracket.
    EXPECT_EQ(symbols.calls, 0);

    // A name with no document to define it stores 0.
    floats.calls.clear();
    const CellCommit named = memory.CommitCellText(41, QStringLiteral("Counter"));
    EXPECT_TRUE(named.undefinedSymbol);
    EXPECT_FALSE(named.illegalValue);
    EXPECT_EQ(symbols.calls, 1);
    EXPECT_EQ(floats.calls, (QList<QPair<int, int>>{{41, 1}}));
}

} // namespace
} // namespace morva::test
