// The panel screen as the board program drives it, through the emulator's reader: a fake
// picture with fixed metrics (a character is 10 twips wide and 20 high per point) records what
// is drawn.
#include "hash/core/PanelTalk.h"
#include "support/Doubles.h"
#include "terminal/core/PanelControlsView.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/PanelSurface.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class FakeSurface : public PanelSurface {
public:
    static constexpr int Border = 60;

    PanelTextExtent MeasureText(const QString& text, double points) const override
    {
        measured.append({text, points});
        return {10 * scale * points * text.size(), 20 * scale * points};
    }
    void DrawText(const QString& text, int x, int y, double, PanelColour fore) override
    {
        calls << QStringLiteral("text %1 at %2,%3 in %4").arg(text).arg(x).arg(y).arg(fore);
    }
    void FillRect(int x, int y, int w, int h, PanelColour colour) override
    {
        calls << QStringLiteral("fill %1,%2 %3x%4 in %5").arg(x).arg(y).arg(w).arg(h).arg(colour);
    }
    void Clear(PanelColour colour) override { calls << QStringLiteral("clear in %1").arg(colour); }
    void SetOuterSize(int width, int height) override
    {
        outerWidth = width;
        outerHeight = height;
    }
    int BorderWidth() const override { return Border; }
    int InnerWidth() const override { return outerWidth - Border; }
    int InnerHeight() const override { return outerHeight - Border; }
    int PixelTwips() const override { return 15; }
    void SetTitle(const QString& text) override { title = text; }
    void SetTitleWidth(int width) override { titleWidth = width; }
    void ShowNow() override {}

    QStringList calls;
    // Every text measured, with its size; a larger scale makes a bigger font.
    mutable QList<QPair<QString, double>> measured;
    double scale = 1;
    int outerWidth = 0;
    int outerHeight = 0;
    QString title = QStringLiteral("Title");
    int titleWidth = 0;
};

class FakeControls : public PanelControlsView {
public:
    void ShowPanelTools(unsigned g) override { groups = int(g); }
    void ShowComPortFrame(bool shown) override { comPortShown = shown; }
    void ShowWidthText(int width) override { widthText = width; }
    int groups = -1;
    bool comPortShown = true;
    int widthText = -1;
};

class RecordingSink : public PanelReplySink {
public:
    void SendPanelReply(const QByteArray& bytes) override { sent += bytes; }
    QByteArray sent;
};

// Room for the screen as the window has it: with the trace pane hidden and shown.
constexpr int Room = 10220;
constexpr int RoomWithTrace = 7580;

class PanelScreenTest : public ::testing::Test {
protected:
    PanelScreenTest()
    {
        panel.AttachReplies(&sink);
        screen.AttachSurface(&surface);
        screen.AttachControls(&controls);
        // As the window loads it.
        screen.SetDefaultColours(PanelWhite, PanelBlack);
        screen.SetRoomHeights(Room, RoomWithTrace);
        screen.LoadRowTable(PanelAspect::Ratio3x2);
        screen.SetPanelWidth(40);
        panel.DoHMIReset();
        surface.calls.clear();
    }

    void send(PanelLetter letter, const QList<QByteArray>& fields = {})
    {
        panel.Reader().ParsePanelMessage(PanelTalkMessage{char(letter), fields}.Encode());
    }

    PanelEmulator panel;
    PanelScreen& screen = panel.Screen();
    FakeSurface surface;
    FakeControls controls;
    RecordingSink sink;
};

// At 3:2 and 40 columns the screen has 26 rows; 19.5 points is the largest size whose rows
// (390 twips each) fit into 10220 twips.
TEST_F(PanelScreenTest, TheWidthFitsTheFontToTheRoomAndSizesTheScreen)
{
    EXPECT_EQ(screen.PanelWidth(), 40);
    EXPECT_EQ(screen.PanelRows(), 26);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 19.5);
    EXPECT_DOUBLE_EQ(screen.CharHeight(), 390);
    EXPECT_DOUBLE_EQ(screen.CharWidth(), 195);
    EXPECT_EQ(screen.InnerWidth(), 40 * 195);
    EXPECT_EQ(screen.InnerHeight(), 26 * 390 - FakeSurface::Border);
    EXPECT_EQ(surface.titleWidth, 40 * 195 + FakeSurface::Border);

    // With the trace pane shown the rows must fit into the smaller room.
    screen.SetTraceShown(true);
    screen.SetPanelWidth(0);
    EXPECT_EQ(screen.PanelWidth(), 40);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 14.5);
    EXPECT_EQ(surface.calls, QStringList{QStringLiteral("clear in 0")});

    // When no size fits, the smallest stays.
    screen.SetRoomHeights(100, 100);
    screen.SetPanelWidth(0);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 3);
}

// The screen keeps clear of the tools beside it: the font is no larger than lets the columns fit
// the width the window gives, with the rows in the room as before.
TEST_F(PanelScreenTest, TheColumnsFitTheRoomAcross)
{
    screen.SetRoomWidth(6000);
    screen.SetPanelWidth(40);
    EXPECT_LE(screen.InnerWidth() + FakeSurface::Border, 6000);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 14.75) << "19.5 points when only the rows count";
    EXPECT_EQ(screen.PanelRows(), 26);
    screen.SetPanelWidth(20);
    EXPECT_LE(screen.InnerWidth() + FakeSurface::Border, 6000);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 29.5);
}

// Fitting the font again measures no text at a size measured before on the same picture; a
// picture attached afterwards is measured afresh.
TEST_F(PanelScreenTest, FittingAgainMeasuresNothingTwiceButANewPictureAfresh)
{
    surface.measured.clear();
    screen.SetTraceShown(true);
    screen.SetPanelWidth(0);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 14.5);
    screen.SetTraceShown(false);
    screen.SetPanelWidth(0);
    screen.SetPanelWidth(40);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 19.5);
    EXPECT_DOUBLE_EQ(screen.CharHeight(), 390);
    EXPECT_DOUBLE_EQ(screen.CharWidth(), 195);
    const QSet<QPair<QString, double>> distinct(surface.measured.cbegin(), surface.measured.cend());
    EXPECT_EQ(distinct.size(), surface.measured.size());

    FakeSurface doubled;
    doubled.scale = 2;
    screen.AttachSurface(&doubled);
    screen.SetPanelWidth(0);
    EXPECT_DOUBLE_EQ(screen.FontSize(), 9.75);
    EXPECT_DOUBLE_EQ(screen.CharHeight(), 390);
    screen.AttachSurface(&surface);
}

TEST_F(PanelScreenTest, CursorPositionsAndMoves)
{
    // Rows are 390 twips in 10080, columns 195 in 7800. The cursor starts at 1, 1 after a clear.
    struct Case {
        const char* row;
        const char* column;
        int y;
        int x;
    };
    const Case cases[] = {
        {"0", "0", 0, 0},
        {"-0", "-0", 9690, 7605},        // the last row and column
        {"C0", "C0", 5040, 3900},        // the centre
        {"C-3", "C2", 3870, 4290},       // cells from the centre
        {"0.5", "", 5040, 1},            // half the height; an empty column stays
        {"-0.25", "", 7560, 1},          // three quarters of the height
        {"-1", "", 9300, 1},             // the row above the last
        {"", "5", 1, 975},               // only the column
        {" 3 ", "word", 1170, 0},
    };
    for (const Case& c : cases) {
        send(PanelLetter::ClearScreen);
        send(PanelLetter::Cursor, {c.row, c.column});
        EXPECT_EQ(screen.CursorY(), c.y) << c.row;
        EXPECT_EQ(screen.CursorX(), c.x) << c.column;
    }

    send(PanelLetter::Cursor, {"10", "10"});
    send(PanelLetter::CursorRelative, {"-1"});
    EXPECT_EQ(screen.CursorY(), 9 * 390);
    EXPECT_EQ(screen.CursorX(), 10 * 195);
    send(PanelLetter::CursorRelative, {"", "2.5"}); // 1950 + 487.5 rounds to even
    EXPECT_EQ(screen.CursorX(), 2438);
    send(PanelLetter::CursorRelative, {"-20", "-20"}); // not limited to the screen
    EXPECT_EQ(screen.CursorY(), -11 * 390);
    EXPECT_EQ(screen.CursorX(), 2438 - 3900);
}

TEST_F(PanelScreenTest, TextIsDrawnAtTheCursorOverItsBackgroundAndMovesItAlong)
{
    send(PanelLetter::Colours, {"'00FF00", "'0000FF"}); // green on blue
    send(PanelLetter::Print, {"AB"});
    send(PanelLetter::Print, {"C"});
    send(PanelLetter::Print, {""});
    const QStringList expected = {
        // The box is one pixel less than a row high.
        QStringLiteral("fill 1,1 390x375 in 16711680"),
        QStringLiteral("text AB at 1,1 in 65280"),
        QStringLiteral("fill 391,1 195x375 in 16711680"),
        QStringLiteral("text C at 391,1 in 65280"),
    };
    EXPECT_EQ(surface.calls, expected);
    EXPECT_EQ(screen.CursorX(), 586);
    EXPECT_EQ(screen.CursorY(), 1);
}

TEST_F(PanelScreenTest, ControlCharactersInTextAreDrawnInTheTerminalsPrintableForm)
{
    send(PanelLetter::Print, {QByteArray("A\x07" "B\r\n\xff", 6)});
    ASSERT_EQ(surface.calls.size(), 2);
    EXPECT_EQ(surface.calls.at(1), QStringLiteral("text A'07 B'0D '0A 'FF  at 1,1 in 16777215"));
    EXPECT_EQ(screen.CursorX(), 1 + 18 * 195);
}

TEST_F(PanelScreenTest, ComponentColoursRememberWhatTheLastMessageGave)
{
    send(PanelLetter::Foreground, {"255", "", "300"});
    EXPECT_EQ(screen.ForeColour(), 255u);
    send(PanelLetter::Foreground, {"-1", "16", ""});
    EXPECT_EQ(screen.ForeColour(), 255u + 16 * 256);
    // Another way of setting the colour does not touch what K remembers.
    send(PanelLetter::Colours, {"'000000"});
    send(PanelLetter::Foreground, {"", "", "1.4"});
    EXPECT_EQ(screen.ForeColour(), 255u + 16 * 256 + 65536);

    send(PanelLetter::Background, {"0", "128", "255"});
    EXPECT_EQ(screen.BackColour(), 255u * 65536 + 128 * 256);
    EXPECT_EQ(screen.ForeColour(), 255u + 16 * 256 + 65536);

    // e leaves an empty field's colour as it is; nothing is redrawn.
    send(PanelLetter::Colours, {"", "'FF0000"});
    EXPECT_EQ(screen.ForeColour(), 255u + 16 * 256 + 65536);
    EXPECT_EQ(screen.BackColour(), 255u);
    EXPECT_TRUE(surface.calls.isEmpty());
}

TEST(ColourConvertTest, Forms)
{
    struct Case {
        const char* text;
        PanelColour colour;
    };
    const Case cases[] = {
        {"'FF0000", 255},         // red, as RRGGBB
        {"'00ff00", 65280},
        {"'0000FF", 16711680},
        {"16711680", 255},        // the same red as a number
        {"255", 16711680},        // a number is red * 65536 + green * 256 + blue
        {"&HFF00", 65535},        // four hex digits read as 16 bits: -256
        {"1.6", 131072},          // rounded
        {"-1", 16777215},         // the low 24 bits of the two's complement
        {"'FF", 4080},            // 000'FF: the apostrophe ends the number at FF0
        {"'12X456", 86},          // 56 X4 12: stops at the X
        {"'", 0},
        {"", 0},
        {"word", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourConvert(QString::fromLatin1(c.text)), c.colour) << c.text;
}

TEST(ColourConvertTest, ANumberBeyond32BitsGivesARandomColour)
{
    QList<PanelColour> colours;
    for (int i = 0; i < 8; ++i) {
        colours << ColourConvert(QStringLiteral("1E12"));
        EXPECT_LE(colours.last(), 16777215u);
    }
    EXPECT_GT(QSet<PanelColour>(colours.begin(), colours.end()).size(), 1);
}

TEST_F(PanelScreenTest, PopRestoresThePairPushedBeforeTheLast)
{
    send(PanelLetter::Colours, {"'010101", "'020202"});
    send(PanelLetter::PushColours);
    send(PanelLetter::Colours, {"'030303", "'040404"});
    send(PanelLetter::PushColours);
    send(PanelLetter::PopColours);
    EXPECT_EQ(screen.ForeColour(), 0x010101u);
    EXPECT_EQ(screen.BackColour(), 0x020202u);
    send(PanelLetter::PopColours);
    EXPECT_EQ(screen.ForeColour(), PanelWhite);
    EXPECT_EQ(screen.BackColour(), PanelBlack);

    // Six pairs are kept: the seventh push drops the oldest, and the last entry stays on pops.
    for (int i = 1; i <= 7; ++i) {
        send(PanelLetter::Colours, {QByteArray::number(i), QByteArray::number(i)});
        send(PanelLetter::PushColours);
    }
    for (int i = 0; i < 6; ++i)
        send(PanelLetter::PopColours);
    EXPECT_EQ(screen.ForeColour(), ColourConvert(QStringLiteral("2")));
    EXPECT_EQ(screen.StackEntry(5).first, ColourConvert(QStringLiteral("2")));
}

TEST_F(PanelScreenTest, ClearPaintsTheBackColourWhichLaterWidthChangesKeep)
{
    send(PanelLetter::Cursor, {"3", "3"});
    send(PanelLetter::Background, {"255"});
    send(PanelLetter::ClearScreen);
    EXPECT_EQ(screen.CursorX(), 1);
    EXPECT_EQ(screen.CursorY(), 1);
    send(PanelLetter::Colours, {"", "'00FF00"});
    send(PanelLetter::ScreenWidth, {"0"});
    EXPECT_EQ(surface.calls, (QStringList{QStringLiteral("clear in 255"), QStringLiteral("clear in 255")}));
}

TEST_F(PanelScreenTest, RulersNumberTheColumnsAndRowsWithoutMovingTheCursor)
{
    send(PanelLetter::Cursor, {"2", "2"});
    send(PanelLetter::Rulers);
    ASSERT_EQ(surface.calls.size(), 2 * 26);
    EXPECT_EQ(surface.calls.at(1), QStringLiteral("text %1 at 0,0 in 0").arg(QStringLiteral(".123456789").repeated(4)));
    EXPECT_EQ(surface.calls.at(0), QStringLiteral("fill 0,0 7800x375 in 16776960"));
    EXPECT_EQ(surface.calls.at(3), QStringLiteral("text  1 at 0,390 in 0"));
    EXPECT_EQ(surface.calls.last(), QStringLiteral("text 25 at 0,9750 in 0"));
    EXPECT_EQ(screen.CursorY(), 780);
    EXPECT_EQ(screen.CursorX(), 390);

    surface.calls.clear();
    send(PanelLetter::ScreenWidth, {"107"});
    send(PanelLetter::Rulers);
    EXPECT_TRUE(surface.calls.at(2).startsWith(QStringLiteral("text .123456789.12345")));
    EXPECT_TRUE(surface.calls.at(2).contains(QStringLiteral("789.123456 at 0,0")));
}

TEST_F(PanelScreenTest, WidthMessagesApplyTheWidthAndEchoTheirCode)
{
    struct Case {
        QList<QByteArray> fields;
        int width;
        int rows;
        QByteArray echo;
        bool limitBox;
    };
    const Case cases[] = {
        {{"20", "\x14"}, 20, 14, "\x14\x04", false},
        {{"0", "\x15"}, 20, 14, "\x15\x04", false},       // 0 keeps the width
        {{"30"}, 30, 22, "\x04", false},                  // no code: 04 alone
        {{" 13.5 ", "ab"}, 14, 11, "ab\x04", false},      // rounded to even; the code as received
        {{"500", "\x16"}, 107, 61, "\x16\x04", true},     // cut to the table's top
        {{"-5", "\x17"}, 107, 61, "\x17\x04", false},     // a negative width keeps the current one
        {{"70000", "\x18"}, 107, 61, "", false},          // beyond 16 bits: the message does nothing
    };
    for (const Case& c : cases) {
        sink.sent.clear();
        Doubles().messages.boxes.clear();
        controls.widthText = -1;
        send(PanelLetter::ScreenWidth, c.fields);
        EXPECT_EQ(screen.PanelWidth(), c.width) << c.fields.value(0).constData();
        EXPECT_EQ(screen.PanelRows(), c.rows) << c.fields.value(0).constData();
        EXPECT_EQ(sink.sent, c.echo) << c.fields.value(0).constData();
        if (c.limitBox) {
            ASSERT_EQ(Doubles().messages.boxes.size(), 1);
            const ShownBox& box = Doubles().messages.boxes.first();
            EXPECT_EQ(box.text, QStringLiteral("That's more characters than I can handle!"));
            EXPECT_EQ(box.title, QStringLiteral("Limit exceeded"));
            EXPECT_EQ(box.style, int(BoxExclamation));
            EXPECT_EQ(controls.widthText, 107);
        } else {
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
            EXPECT_EQ(controls.widthText, -1);
        }
    }
}

TEST_F(PanelScreenTest, TheWidthBoxAppliesOnlyAChange)
{
    screen.ApplyWidthBox(QStringLiteral("40"));
    EXPECT_TRUE(surface.calls.isEmpty());
    screen.ApplyWidthBox(QStringLiteral("99999"));
    EXPECT_TRUE(surface.calls.isEmpty());
    EXPECT_EQ(screen.PanelWidth(), 40);
    screen.ApplyWidthBox(QStringLiteral("-3"));
    EXPECT_EQ(screen.PanelWidth(), 40);
    EXPECT_EQ(screen.PanelRows(), 26);
    screen.ApplyWidthBox(QStringLiteral("29.6"));
    EXPECT_EQ(screen.PanelWidth(), 30);
    EXPECT_TRUE(sink.sent.isEmpty());
}

TEST_F(PanelScreenTest, EnablesShowAndHideToolGroupsAndResetShowsThemAll)
{
    struct Case {
        QByteArray flags;
        int groups;
    };
    const Case cases[] = {
        {"0", 0},
        {"ff", 255},
        {"3F", 63},       // the terminal's own controls hidden
        {"1FF", 255},     // bits above 7 count for nothing
        {"FFFF", 255},
        {"", 0},
        {"10000", 0},     // beyond 16 bits: no effect, the last flags stay
    };
    for (const Case& c : cases) {
        send(PanelLetter::Enables, {c.flags});
        EXPECT_EQ(controls.groups, c.groups) << c.flags.constData();
    }

    controls.comPortShown = true;
    screen.ShowDeveloperControls();
    EXPECT_EQ(controls.groups, 255);
    EXPECT_FALSE(controls.comPortShown);

    send(PanelLetter::Enables, {"0"});
    controls.comPortShown = true;
    send(PanelLetter::Reset);
    EXPECT_EQ(controls.groups, 255);
    EXPECT_FALSE(controls.comPortShown);
}

TEST_F(PanelScreenTest, ResetRestoresColoursTitleAndCursorButKeepsTheWidth)
{
    send(PanelLetter::ScreenWidth, {"20"});
    send(PanelLetter::Colours, {"'FF0000", "'00FF00"});
    send(PanelLetter::PushColours);
    send(PanelLetter::Cursor, {"4", "4"});
    surface.title = QStringLiteral("Pump 3");
    surface.titleWidth = 0;
    surface.calls.clear();

    send(PanelLetter::Reset);
    EXPECT_EQ(surface.title, QStringLiteral("--"));
    EXPECT_EQ(surface.titleWidth, surface.outerWidth);
    EXPECT_EQ(screen.ForeColour(), PanelWhite);
    EXPECT_EQ(screen.BackColour(), PanelBlack);
    EXPECT_EQ(screen.StackEntry(0), (PanelScreen::ColourPair{PanelWhite, PanelBlack}));
    EXPECT_EQ(surface.calls, QStringList{QStringLiteral("clear in 0")});
    EXPECT_EQ(screen.CursorX(), 1);
    EXPECT_EQ(screen.CursorY(), 1);
    EXPECT_EQ(screen.PanelWidth(), 20);
}

TEST_F(PanelScreenTest, ChoosingAShapeKeepsTheWidthAndSendsTheConnectReply)
{
    panel.ChooseAspectRatio(int(PanelAspect::Ratio16x9));
    EXPECT_EQ(screen.PanelWidth(), 40);
    EXPECT_EQ(screen.PanelRows(), 35);
    EXPECT_FLOAT_EQ(screen.AspectRatio(), 16.0f / 9.0f);
    EXPECT_TRUE(screen.UseRowTable());
    EXPECT_EQ(sink.sent, QByteArray("\x06\x04"));
    // 35 rows of 20 twips per point fit into 10220 at 14.5 points.
    EXPECT_DOUBLE_EQ(screen.FontSize(), 14.5);

    sink.sent.clear();
    panel.SendConnectReply();
    EXPECT_EQ(sink.sent, QByteArray("\x06\x04"));
}

TEST_F(PanelScreenTest, CanvasFillsAreShownAndTheLettersThePanelIgnoresDoNothing)
{
    screen.FillPanelRect(10, 20, 30, 40, 99);
    EXPECT_EQ(surface.calls, QStringList{QStringLiteral("fill 10,20 30x40 in 99")});
    surface.calls.clear();
    for (const PanelLetter letter :
         {PanelLetter::PopForeground, PanelLetter::PopBackground, PanelLetter::ImagePath, PanelLetter::Button2})
        send(letter, {"1", "2"});
    EXPECT_TRUE(surface.calls.isEmpty());
    EXPECT_EQ(screen.ForeColour(), PanelWhite);
    EXPECT_TRUE(sink.sent.isEmpty());
}

} // namespace
} // namespace morva::test
