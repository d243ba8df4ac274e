// The display model: types and captions, wrapping, the cursor machine with its blink, bar graphs
// and day masks, the sticky type result, requests closing an open view, cell drawing, the
// character map, the custom-character editor and the settings section.
#include "display/core/LcdModel.h"
#include "support/SettingsSections.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Drives one LcdModel the way a caller would, by numbered requests with character arguments, and
// by clicks and ticks, then reads back cells, cursor, captions and pixel data. A request goes
// through the fixture, which rebuilds the argument list, calls the model and keeps the list so
// that values written back can be read. Beeps and error boxes are not seen in the model itself;
// they are counted in the shared test doubles. Many steps build on the state left by the step
// before, such as the cursor column, the display type or an open view, so their order within a
// test matters.
class LcdModelTest : public testing::Test {
protected:
    int Request(int code, std::initializer_list<QString> items = {})
    {
        args = CallArgs(items);
        return lcd.CallForm(code, args);
    }
    // Most numeric arguments travel as a single character whose code is the number, so 20 is sent
    // as character 20 and not as the text "20". The bar graph is different and takes decimal text.
    static QString Chr(int code) { return QString(QChar(code)); }
    // The index uses the current type's column count, so the same row and column name another cell
    // after a type change: row 1, column 5 is cell 21 with 16 columns but 25 with 20.
    int CodeAt(int row, int column) const { return lcd.Cell(row * lcd.Columns() + column).code; }
    QString CaptionAt(int index) const { return lcd.Cell(index).caption; }
    int Beeps() const { return Doubles().sounds.beeps; }
    int Boxes() const { return int(Doubles().errorBox.shown.size()); }
    // Built byte by byte because expected rows can hold code 0, where a plain string literal
    // converted to QByteArray would end.
    static QByteArray Codes(std::initializer_list<int> codes)
    {
        QByteArray b;
        for (const int c : codes)
            b.append(char(c));
        return b;
    }
    // The codes of the cells of a row, as written.
    QByteArray RowCodes(int row, int from, int count) const
    {
        QByteArray b;
        // A range running past the last column continues into the next row's cells, and a count of
        // 0 gives an empty array.
        for (int c = from; c < from + count; ++c)
            b.append(char(CodeAt(row, c)));
        return b;
    }

    LcdModel lcd;
    // Kept as a member so that a request which answers through its arguments, such as
    // LcdGetCursor, can be checked after Request returns.
    CallArgs args;
};

TEST_F(LcdModelTest, AfterLoadingTheDisplayIsABlank2x16WithTheCursorHidden)
{
    EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type 2 (2x16)"));
    EXPECT_EQ(lcd.LastCellIndex(), 31);
    EXPECT_EQ(lcd.CursorState(), 0);
    EXPECT_EQ(lcd.CursorMode(), 0);
    EXPECT_FALSE(lcd.UnderlineShown());
    EXPECT_FALSE(lcd.PixelMode());
    EXPECT_EQ(lcd.CustomCharacterData(), DefaultCustomCharacters());
    for (int i = 0; i <= lcd.LastCellIndex(); ++i) {
        EXPECT_EQ(CaptionAt(i), QStringLiteral(" ")) << i;
        EXPECT_FALSE(lcd.Cell(i).dotsShown) << i;
    }
}

TEST_F(LcdModelTest, TheLoadWritesItsLogLinesInOrder)
{
    const QStringList lines = LcdModel::LoadLogLines();
    // 17 lines from a to q, then three lines for each of the columns 1 to 31, then three closing
    // lines: 17 + 93 + 3 = 113. Column 31 therefore starts at 17 + 3 * 30 = 107.
    ASSERT_EQ(lines.size(), 113);
    EXPECT_EQ(lines.first(), QStringLiteral("LCD-a"));
    EXPECT_EQ(lines.at(16), QStringLiteral("LCD-q"));
    EXPECT_EQ(lines.at(17), QStringLiteral("LCD-r Column =  1"));
    EXPECT_EQ(lines.at(18), QStringLiteral("  LCD-s"));
    EXPECT_EQ(lines.at(19), QStringLiteral("  LCD-t"));
    EXPECT_EQ(lines.at(107), QStringLiteral("LCD-r Column =  31"));
    EXPECT_EQ(lines.mid(110), (QStringList{"LCD-u", "LCD-v", "LCD-w"}));
}

TEST_F(LcdModelTest, WritesWrapRowByRowAndOutsideTheDisplayDrawNothing)
{
    Request(LcdWriteTextRequest, {QString(32, u'a') + u'b'});
    EXPECT_EQ(CodeAt(0, 0), 'b') << "the 33rd character lands in cell 0 again";
    EXPECT_EQ(lcd.CursorRow(), 0);
    EXPECT_EQ(lcd.CursorColumn(), 1);

    // A column past the last lands in a later row; the cursor goes on from the column.
    Request(LcdMoveCursor, {Chr(0), Chr(20)});
    Request(LcdWriteTextRequest, {"A"});
    // Row 0, column 20 is cell 20, which is row 1, column 4 on a 16-column display. The cursor
    // does not follow to column 5: its own column has run past the width, so it goes to the start
    // of the next row.
    EXPECT_EQ(lcd.Cell(20).code, 'A');
    EXPECT_EQ(lcd.CursorRow(), 1);
    EXPECT_EQ(lcd.CursorColumn(), 0);

    // Rows past the last: nothing drawn, the cursor moves on in its row.
    Request(LcdClearDisplay);
    Request(LcdMoveCursor, {Chr(3), Chr(0)});
    Request(LcdWriteTextRequest, {"AB"});
    // Row 3 would start at cell 48, past the last cell, 31. All cells are checked so that a write
    // wrapped back into the display would be noticed.
    for (int i = 0; i <= lcd.LastCellIndex(); ++i)
        EXPECT_EQ(lcd.Cell(i).code, 32) << i;
    EXPECT_EQ(lcd.CursorRow(), 3);
    EXPECT_EQ(lcd.CursorColumn(), 2);

    // Carriage return and line feed are characters like any other.
    Request(LcdClearDisplay);
    Request(LcdWriteTextRequest, {QStringLiteral("A\r\n")});
    EXPECT_EQ(RowCodes(0, 0, 3), QByteArray("A\r\n"));
    EXPECT_EQ(lcd.CursorColumn(), 3);
}

TEST_F(LcdModelTest, TypesTheirCaptionsAndTheStickyResultOfAnUnsupportedType)
{
    const struct {
        int type;
        const char* caption;
        int cells;
    } types[] = {{1, "LCD type 1 (1x16)", 16}, {2, "LCD type 2 (2x16)", 32}, {3, "LCD type 3 (4x16)", 64},
                 {4, "LCD type 4 (2x20)", 40}, {5, "LCD type 5 (4x20)", 80}};
    // The order matters: the loop ends on type 5, and the checks after it expect that type to be
    // still set.
    for (const auto& t : types) {
        EXPECT_EQ(Request(LcdSetDisplayType, {Chr(t.type)}), 0);
        EXPECT_EQ(lcd.Caption(), QString::fromLatin1(t.caption));
        EXPECT_EQ(lcd.LastCellIndex(), t.cells - 1);
    }

    Request(LcdWriteTextRequest, {"Hi"});
    // 0 and 6 lie just outside the supported range of 1 to 5.
    for (const int bad : {0, 6}) {
        EXPECT_EQ(Request(LcdSetDisplayType, {Chr(bad)}), -2);
        EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type 5 (4x20)")) << "the display keeps its type";
        EXPECT_EQ(CodeAt(0, 1), 'i') << "and its content";
    }
    ASSERT_EQ(Boxes(), 2);
    EXPECT_TRUE(Doubles().errorBox.shown.at(0).text.startsWith(
        QStringLiteral("That LCD type does not exist or is not supported.\r\nSupported types are:\r\n\r\n")));
    EXPECT_TRUE(Doubles().errorBox.shown.at(0).text.contains(QStringLiteral("     2:    2x16 (Default)\r\n")));

    EXPECT_EQ(Request(LcdClearDisplay), -2) << "every request answers the last type result";
    // The reset does bring back type 2, as the caption shows, yet the answer stays -2. Even the
    // unknown request 99 gives it, until a supported type is set and the answer returns to 0.
    EXPECT_EQ(Request(LcdResetPeripheral), -2) << "a reset leaves the result";
    EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type 2 (2x16)"));
    EXPECT_EQ(Request(99), -2);
    EXPECT_EQ(Request(LcdSetDisplayType, {Chr(3)}), 0);
    EXPECT_EQ(Request(LcdClearDisplay), 0);
}

TEST_F(LcdModelTest, TheCursorBlinksOnTheCellWhereTheLastMoveLeftIt)
{
    Request(LcdMoveCursor, {Chr(1), Chr(5)});
    const int cell = 16 + 5;
    Request(LcdCursorBlink);
    EXPECT_EQ(lcd.CursorState(), 3) << "a blink starts plain";
    EXPECT_TRUE(lcd.UnderlineShown());
    EXPECT_EQ(lcd.UnderlineCell(), cell);
    EXPECT_FALSE(lcd.Cell(cell).highlighted);
    lcd.UpdateCursorDisplay(CursorEvent::Tick);
    EXPECT_TRUE(lcd.Cell(cell).highlighted);
    lcd.UpdateCursorDisplay(CursorEvent::Tick);
    EXPECT_FALSE(lcd.Cell(cell).highlighted);
    // This third tick leaves the cell highlighted, so that the write below happens in the
    // highlighted phase.
    lcd.UpdateCursorDisplay(CursorEvent::Tick);

    // A write takes the highlight along.
    Request(LcdWriteTextRequest, {"x"});
    EXPECT_FALSE(lcd.Cell(cell).highlighted);
    EXPECT_TRUE(lcd.Cell(cell + 1).highlighted);
    EXPECT_EQ(lcd.UnderlineCell(), cell + 1);

    int row = 0;
    int column = 0;
    int mode = 0;
    lcd.GetCursor(row, column, mode);
    // Mode and state are numbered differently: blinking is mode 2 here, while the state was 3 when
    // the blink started. The column is 6 because the write moved the cursor on from 5.
    EXPECT_EQ((QList<int>{row, column, mode}), (QList<int>{1, 6, 2}));

    // On in the highlighted phase removes the highlight and keeps the underline.
    Request(LcdCursorOn);
    EXPECT_FALSE(lcd.Cell(cell + 1).highlighted);
    EXPECT_TRUE(lcd.UnderlineShown());
    EXPECT_EQ(lcd.CursorState(), 1);
    lcd.UpdateCursorDisplay(CursorEvent::Tick);
    EXPECT_FALSE(lcd.Cell(cell + 1).highlighted) << "ticks act only while blinking";

    // Off removes both.
    Request(LcdCursorBlink);
    // A blink starts without the highlight, so one tick is needed before there is a highlight for
    // the next request to remove.
    lcd.UpdateCursorDisplay(CursorEvent::Tick);
    Request(LcdCursorOff);
    EXPECT_FALSE(lcd.Cell(cell + 1).highlighted);
    EXPECT_FALSE(lcd.UnderlineShown());
    EXPECT_EQ(lcd.CursorMode(), 0);

    // A type change in the highlighted phase: no highlight, cursor display off, mode kept.
    Request(LcdSetDisplayType, {Chr(5)});
    Request(LcdCursorBlink);
    lcd.UpdateCursorDisplay(CursorEvent::Tick);
    Request(LcdSetDisplayType, {Chr(2)});
    // Runs to MaxCells instead of the last cell of type 2, so that a highlight left in a cell
    // which only the larger type 5 uses is found too.
    for (int i = 0; i < LcdModel::MaxCells; ++i)
        EXPECT_FALSE(lcd.Cell(i).highlighted) << i;
    EXPECT_EQ(lcd.CursorState(), 0);
    EXPECT_FALSE(lcd.UnderlineShown());
    // The three empty strings are places for the answer, read back by charCode, which counts from
    // 1. The type change has put the cursor at row 0, column 0, and the mode is still 2 although
    // the state is 0.
    EXPECT_EQ(Request(LcdGetCursor, {"", "", ""}), 0);
    EXPECT_EQ((QList<int>{args.charCode(1), args.charCode(2), args.charCode(3)}), (QList<int>{0, 0, 2}));

    // Outside the display the underline hides.
    Request(LcdMoveCursor, {Chr(5), Chr(0)});
    Request(LcdCursorOn);
    // Row 5 starts at cell 80 and the display ends at 31, so there is no cell to underline even
    // with the cursor on.
    EXPECT_FALSE(lcd.UnderlineShown());
}

// Widths count dots, five to a cell, rounded up to whole cells. A full cell is code 5, a part cell
// its number of dots, and an empty one an underscore: 12 of 20 gives 5, 5, 2, '_'. The limit is
// the rounded width, so 19 in 18 is accepted because 18 takes four cells, or 20 dots, while 21 in
// 20 is refused.
TEST_F(LcdModelTest, BarGraphsFillWholeCellsOrAreRefused)
{
    const struct {
        int value;
        int width;
        QByteArray codes; // empty: nothing written
        bool refused;
    } cases[] = {
        {12, 20, Codes({5, 5, 2, '_'}), false}, {20, 20, Codes({5, 5, 5, 5}), false},
        {0, 20, QByteArray("____"), false},     {19, 18, Codes({5, 5, 5, 4}), false},
        {21, 20, {}, true},                     {3, 0, {}, true},
        {0, 0, {}, false},
    };
    for (const auto& c : cases) {
        // Clearing also puts the cursor back at column 0, and emptying the box list lets each case
        // count its own boxes.
        Request(LcdClearDisplay);
        Doubles().errorBox.shown.clear();
        Request(LcdDrawBarGraph, {QString::number(c.value), QString::number(c.width)});
        EXPECT_EQ(RowCodes(0, 0, int(c.codes.size())), c.codes) << c.value << "," << c.width;
        // Where no codes are expected, the comparison above is of two empty arrays, so it is the
        // unmoved cursor that shows nothing was written.
        EXPECT_EQ(lcd.CursorColumn(), int(c.codes.size())) << c.value << "," << c.width;
        EXPECT_EQ(Boxes(), c.refused ? 1 : 0) << c.value << "," << c.width;
        if (c.refused)
            EXPECT_EQ(Doubles().errorBox.shown.at(0).text, QStringLiteral("HGraph value is larger than the allocated space"));
    }

    // Clearing after a bar graph blanks the dot cells too.
    Request(LcdDrawBarGraph, {"12", "20"});
    Request(LcdClearDisplay);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(lcd.Cell(i).dotsShown) << i;
}

// 31 sets the five low bits, which select the first five days. The second argument is today,
// counted from 0: day 2 turns the third letter into a capital, while day 5, which is not selected,
// shows '_' instead of '-'. The second mask starts at column 7, where the first left the cursor.
TEST_F(LcdModelTest, DayMasksMarkToday)
{
    Request(LcdWriteDayMaskRequest, {Chr(31), Chr(2)});
    EXPECT_EQ(RowCodes(0, 0, 7), QByteArray("mtWtf--"));
    Request(LcdWriteDayMaskRequest, {Chr(31), Chr(5)});
    EXPECT_EQ(RowCodes(0, 7, 7), QByteArray("mtwtf_-"));
}

TEST_F(LcdModelTest, TextModeGlyphsAndDotsAndPixelMode)
{
    // The literal is split after \xDF because the B would otherwise be read as another hex digit.
    // It makes seven characters, in cells 0 to 6.
    Request(LcdWriteTextRequest, {QString::fromLatin1("A\\&\xDF" "B\xE3~")});
    EXPECT_EQ(CaptionAt(0), QStringLiteral("A"));
    EXPECT_FALSE(lcd.Cell(0).dotsShown);
    EXPECT_TRUE(lcd.Cell(1).dotsShown) << "the yen sign is drawn as dots";
    EXPECT_EQ(CaptionAt(2), QStringLiteral("&")) << "one ampersand";
    EXPECT_EQ(CaptionAt(3), QStringLiteral("\u00B0"));
    EXPECT_TRUE(lcd.Cell(3).symbolFont);
    EXPECT_EQ(lcd.Cell(3).pointSize, 15);
    EXPECT_FALSE(lcd.Cell(4).symbolFont) << "the next glyph is back in the display font";
    EXPECT_EQ(lcd.Cell(4).pointSize, 24);
    EXPECT_TRUE(lcd.Cell(5).dotsShown) << "epsilon is drawn as dots";
    EXPECT_TRUE(lcd.Cell(6).dotsShown) << "the right arrow is drawn as dots";

    lcd.ClickPixelMode();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(lcd.Cell(0).dotsShown);
    // Each number is one row from the top, with 16 as the leftmost of five dots: 0x0E is 01110 and
    // 0x11 is 10001.
    EXPECT_EQ(lcd.Cell(0).dots, (DotRows{0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x00})) << "A as dots";
    EXPECT_EQ(lcd.CursorColumn(), 7) << "the redraw puts the cursor back";
    lcd.ClickPixelMode();
    EXPECT_FALSE(lcd.Cell(0).dotsShown);
    EXPECT_EQ(Beeps(), 2);

    // Codes 8 to 15 are the custom characters while they hold 64 bytes, else the font's.
    Request(LcdClearDisplay);
    Request(LcdLoadCustomCharacters, {"", QString(64, QChar(0x15))});
    Request(LcdWriteTextRequest, {Chr(8)});
    EXPECT_EQ(lcd.Cell(0).dots, (DotRows{0x15, 0x15, 0x15, 0x15, 0x15, 0x15, 0x15, 0x15}));
    // One byte short of 64. Cell 0 still holds code 8 and nothing is written again, so the changed
    // dots come from the load's own redraw.
    Request(LcdLoadCustomCharacters, {"", QString(63, QChar(0x15))});
    EXPECT_EQ(lcd.Cell(0).dots, (DotRows{0, 0, 0, 0, 0, 0, 0, 0x1F})) << "the load redraws from the font";
}

TEST_F(LcdModelTest, EveryRequestClosesAnOpenViewWithOneBeep)
{
    // Type 5 is set first to show that closing a view leads to type 2 and not back to the type
    // chosen before it.
    Request(LcdSetDisplayType, {Chr(5)});
    for (const int code : {int(LcdWriteTextRequest), 99, int(LcdResetPeripheral)}) {
        lcd.ClickCustomCharacters();
        ASSERT_TRUE(lcd.EditorShown());
        const int before = Beeps();
        const int result = code == LcdWriteTextRequest ? Request(code, {"Hi"}) : Request(code);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Beeps(), before + 1) << code;
        EXPECT_FALSE(lcd.EditorShown());
        EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type 2 (2x16)")) << code;
    }
    lcd.ClickCharacterMap();
    Request(LcdWriteTextRequest, {"Hi"});
    EXPECT_FALSE(lcd.MapViewActive());
    // The third cell matters: the map had code 34 there, so a blank shows that the map was cleared
    // before the text was written.
    EXPECT_EQ(RowCodes(0, 0, 3), QByteArray("Hi "));
    EXPECT_EQ(lcd.Cell(2).tooltip, QString()) << "the map's tooltips are gone";
}

TEST_F(LcdModelTest, TheCharacterMapShowsTheDisplayableCodesAndCopiesThem)
{
    EXPECT_FALSE(lcd.ClickCell(0)) << "outside the views a click does nothing";
    EXPECT_EQ(Beeps(), 0);

    lcd.ClickCharacterMap();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type -1 (6x32)"));
    // The six rows of 32 hold two runs of 96 codes, 32 to 127 and 160 to 255. Codes 128 to 159 are
    // left out, so from row 3 on a cell's code is its index plus 64.
    EXPECT_EQ(CodeAt(0, 0), 32);
    EXPECT_EQ(CodeAt(2, 31), 127);
    EXPECT_EQ(CodeAt(3, 0), 160);
    EXPECT_EQ(CodeAt(5, 31), 255);
    EXPECT_EQ(lcd.CommentCaption(), LcdModel::MapHint);
    EXPECT_EQ(lcd.CursorState(), 0);

    // Code 223 is 63 places after 160, the first code of row 3, which makes it cell 96 + 63 = 159.
    const int degree = 3 * 32 + (223 - 160);
    EXPECT_EQ(lcd.Cell(degree).tooltip, QStringLiteral("223"));
    EXPECT_EQ(lcd.ClickCell(degree), QStringLiteral("223"));
    EXPECT_EQ(lcd.ClickCell(3 * 32 + 40), QStringLiteral("200"));
    EXPECT_EQ(Beeps(), 3);
    EXPECT_FALSE(lcd.ClickComment()) << "the map's hint copies nothing";
    EXPECT_EQ(Beeps(), 3);

    // Map to editor directly, with one beep.
    lcd.ClickCustomCharacters();
    EXPECT_EQ(Beeps(), 4);
    EXPECT_FALSE(lcd.MapViewActive());
    EXPECT_EQ(lcd.EditorCharacter(), 1);
    lcd.ClickCharacterMap();
    EXPECT_EQ(Beeps(), 5);
    EXPECT_TRUE(lcd.MapViewActive());
    // The editor's character counts from 1, and 0 means that the editor is not open.
    EXPECT_EQ(lcd.EditorCharacter(), 0);
    lcd.ClickCharacterMap();
    EXPECT_EQ(Beeps(), 6);
    EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type 2 (2x16)"));
}

TEST_F(LcdModelTest, TheEditorPreviewsEditsAndCopiesTheCustomCharacters)
{
    lcd.ClickCustomCharacters();
    EXPECT_EQ(lcd.Caption(), QStringLiteral("LCD type 5 (4x20)"));
    EXPECT_EQ(lcd.EditorCharacter(), 1);
    // The first row previews all eight characters, then groups of two, three and four of them side
    // by side, parted by blanks.
    EXPECT_EQ(RowCodes(0, 0, 20), Codes({0, 1, 2, 3, 4, 5, 6, 7, 32, 0, 1, 32, 0, 1, 2, 32, 0, 1, 2, 3}));
    EXPECT_EQ(RowCodes(3, 0, 11), Codes({3, 32, 32, 32, 32, 32, 32, 32, 32, 6, 7}));
    EXPECT_EQ(lcd.CursorRow(), 0);
    EXPECT_EQ(lcd.CursorColumn(), 0);
    EXPECT_TRUE(lcd.Cell(1).border);
    EXPECT_EQ(lcd.Pixels(), LoadPixelGrid(DefaultCustomCharacters(), 0));

    // A preview cell chooses its character; a blank cell only copies 32.
    EXPECT_EQ(lcd.ClickCell(3), QStringLiteral("3"));
    // The cell's code counts from 0 and the editor's character from 1, so code 3 selects character
    // 4.
    EXPECT_EQ(lcd.EditorCharacter(), 4);
    EXPECT_EQ(lcd.ClickCell(8), QStringLiteral("32"));
    EXPECT_EQ(lcd.EditorCharacter(), 4);

    // All On rewrites the character's rows; the preview follows at once.
    lcd.ClickAllOn();
    // Eight bytes hold one character, so the one with code 3 takes bytes 24 to 31. The value 31
    // lights all five dots of a row.
    EXPECT_EQ(lcd.CustomCharacterData().mid(24, 8), QByteArray(8, char(31)));
    EXPECT_EQ(lcd.Cell(3).dots, (DotRows{31, 31, 31, 31, 31, 31, 31, 31}));
    EXPECT_TRUE(CgDataText(lcd.CustomCharacterData()).contains(QStringLiteral("%11111       ;Character 3")));
    lcd.ClickAllOff();
    EXPECT_EQ(lcd.CustomCharacterData().mid(24, 8), QByteArray(8, char(0)));
    EXPECT_EQ(lcd.CustomCharacterData().left(24), DefaultCustomCharacters().left(24)) << "the others unchanged";

    // A pixel clicked twice leaves the data as it was.
    const QByteArray before = lcd.CustomCharacterData();
    lcd.ClickPixel(7);
    // Pixels count row by row, five to a row: pixel 7 is row 1, column 2, whose bit is 16 >> 2 =
    // 4, in byte 24 + 1. The row is exactly 4 because All Off emptied it before.
    EXPECT_EQ(quint8(lcd.CustomCharacterData().at(25)), 4);
    lcd.ClickPixel(7);
    EXPECT_EQ(lcd.CustomCharacterData(), before);

    // Default All also reloads the grid, so the next pixel edits the default glyph.
    lcd.ClickDefaultAll();
    EXPECT_EQ(lcd.Pixels(), LoadPixelGrid(DefaultCustomCharacters(), 3));
    lcd.ClickPixel(4);
    // The default top row is 28, or 11100, and pixel 4 is its last dot, worth 1. An edit made from
    // the emptied grid would give 1 instead of 29.
    EXPECT_EQ(quint8(lcd.CustomCharacterData().at(24)), 28 + 1);

    const int beeps = Beeps();
    const std::optional<QString> text = lcd.ClickComment();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, CgDataText(lcd.CustomCharacterData()));
    EXPECT_EQ(Beeps(), beeps + 1);

    // Closed and opened again: on character 0; a reset keeps the characters.
    lcd.ClickCustomCharacters();
    const QByteArray edited = lcd.CustomCharacterData();
    lcd.ClickCustomCharacters();
    EXPECT_EQ(lcd.EditorCharacter(), 1);
    Request(LcdResetPeripheral);
    EXPECT_EQ(lcd.CustomCharacterData(), edited);
    EXPECT_FALSE(lcd.EditorShown());
}

TEST_F(LcdModelTest, CustomCharactersOfAnotherLengthNeverReadPastTheirEnd)
{
    // Bits 5 to 7 are not shown and are cleared by an edit.
    Request(LcdLoadCustomCharacters, {"", QString(64, QChar(0xFF))});
    lcd.ClickCustomCharacters();
    PixelGrid allLit;
    allLit.fill(true);
    EXPECT_EQ(lcd.Pixels(), allLit);
    // The first click turns the pixel off and the second turns it on again, so the grid ends as it
    // began while the rows are rewritten from it. Only the character being edited changes: its
    // bytes go from 0xFF to 31, and byte 8, the start of the next one, stays 0xFF.
    lcd.ClickPixel(0);
    lcd.ClickPixel(0);
    EXPECT_EQ(lcd.CustomCharacterData().left(8), QByteArray(8, char(31)));
    EXPECT_EQ(quint8(lcd.CustomCharacterData().at(8)), 0xFF);
    lcd.ClickCustomCharacters();

    // A short string: missing rows read as 0; an edit fills the character out.
    Request(LcdLoadCustomCharacters, {"", QString(3, QChar(0x10))});
    lcd.ClickCustomCharacters();
    // Character 7 starts at byte 56, far past the three bytes loaded, so its grid is empty. The
    // edit then has to extend the data to 64 bytes, without touching the first three, before it
    // can set byte 56 to 16.
    EXPECT_EQ(lcd.ClickCell(7), QStringLiteral("7"));
    EXPECT_EQ(lcd.Pixels(), PixelGrid{});
    lcd.ClickPixel(0);
    EXPECT_EQ(lcd.CustomCharacterData().size(), 64);
    EXPECT_EQ(quint8(lcd.CustomCharacterData().at(56)), 16);
    EXPECT_EQ(lcd.CustomCharacterData().left(3), QByteArray(3, char(0x10)));
    const QString text = CgDataText(QByteArray(3, char(0x10)));
    EXPECT_TRUE(text.contains(QStringLiteral("%10000       ;Character 0")));
    EXPECT_TRUE(text.contains(QStringLiteral("%00000       ;Character 7")));
}

TEST_F(LcdModelTest, TheSettingsSectionHoldsThePlacementAlone)
{
    CallArgs saved;
    lcd.CallForm(LcdSaveSettings, saved);
    EXPECT_EQ(saved.list().size(), 6);
    // The six saved entries are read back with two more added. CURSOR=2 is the one reported as
    // invalid, which shows that cursor state is not part of the section.
    SettingsReader section = SectionReader(saved.list() + QStringList{"DONE=1", "CURSOR=2"});
    lcd.LoadSettings(section);
    EXPECT_EQ(section.InvalidItem(), QStringLiteral("CURSOR=2"));
    EXPECT_EQ(section.Index(), 9);
}

} // namespace
} // namespace morva::test
