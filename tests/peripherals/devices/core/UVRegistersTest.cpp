// The U and V registers: their requests with U's boundaries, the texts shown, the overwrite
// editing of both hex boxes, and the settings section [UV].
#include "peripherals/devices/core/UVRegisters.h"
#include "peripherals/devices/core/UVRequests.h"
#include "support/SettingsSections.h"
#include "shell/core/windows/StoredPlacement.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

class RecordingView : public UVView {
public:
    PlaceableWindow& Placement() override { return window; }
    void RegistersChanged() override { ++changes; }

    StoredPlacement window;
    int changes = 0;
};

class UVRegistersTest : public testing::Test {
protected:
    // A request with its arguments: numbers as "one character whose code is the number".
    int Request(int code, std::initializer_list<QString> items = {})
    {
        args = CallArgs(items);
        return uv.CallForm(code, args);
    }
    static QString Chr(int code) { return QString(QChar(code)); }
    static QString Bytes(std::initializer_list<int> codes)
    {
        QString s;
        for (const int c : codes)
            s += QChar(c);
        return s;
    }

    UVRegisters uv;
    CallArgs args;
};

const QString Zeros = QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

TEST_F(UVRegistersTest, ResetAndTheTextsShown)
{
    uv.WriteU(0, "xyz");
    uv.SetV(9);
    EXPECT_EQ(Request(UVResetPeripheral), 0);
    EXPECT_EQ(uv.UHexText(), Zeros);
    EXPECT_EQ(uv.UHexText().size(), UVRegisters::UTextLength);
    EXPECT_EQ(uv.VHexText(), QStringLiteral("00"));
    EXPECT_EQ(uv.UAsText(), QString(20, u'.'));
    EXPECT_EQ(Request(UVGetV), 0);

    // Codes below 32 show as dots; 0x7F and 0xE9 as themselves.
    uv.WriteU(0, QByteArray("\x7f\xe9\x1f\x20", 4));
    EXPECT_EQ(uv.UAsText().left(4), QString(QChar(0x7F)) + QChar(0xE9) + QStringLiteral(". "));
    EXPECT_EQ(uv.UHexText().left(12), QStringLiteral("7F E9 1F 20 "));
}

TEST_F(UVRegistersTest, WritesStopAtTheEndOfU)
{
    struct Case {
        int index;
        int count;
        bool accepted;
    };
    const Case cases[] = {{0, 20, true}, {1, 20, false}, {19, 2, false}, {19, 1, true}, {20, 0, true}, {21, 0, false}};
    for (const Case& c : cases) {
        uv.ResetPeripheral();
        uv.SetV(77);
        const QString bytes(c.count, QChar(0x41));
        for (const int code : {int(UVWriteU), int(UVWriteUSetV)}) {
            const int result = Request(code, {Chr(c.index), bytes});
            if (c.accepted) {
                EXPECT_EQ(result, 0) << c.index << "+" << c.count;
                EXPECT_EQ(uv.ReadU(c.index, c.count), bytes.toLatin1());
            } else {
                EXPECT_EQ(result, UserError) << c.index << "+" << c.count;
                EXPECT_EQ(args.at(1), QStringLiteral("Instruction indexes past end of U"));
                EXPECT_EQ(uv.UHexText(), Zeros);
            }
            // Only an accepted WriteUSetV sets V.
            EXPECT_EQ(uv.GetV(), code == UVWriteUSetV && c.accepted ? c.count : 77) << c.index << "+" << c.count;
            uv.SetV(77);
        }
    }

    EXPECT_EQ(Request(UVWriteUSetV, {Chr(3), QStringLiteral("ABC")}), 0);
    EXPECT_EQ(uv.UHexText().mid(9, 9), QStringLiteral("41 42 43 "));
    EXPECT_EQ(uv.VHexText(), QStringLiteral("03"));
    EXPECT_EQ(uv.UAsText(), QStringLiteral("...ABC.............."));
}

TEST_F(UVRegistersTest, ReadsGiveWhatUHolds)
{
    uv.WriteU(0, QByteArray("ABCDEFGHIJKLMNOPQRST"));
    struct Case {
        int index;
        int length;
        const char* bytes;
    };
    for (const Case& c : {Case{0, 3, "ABC"}, Case{18, 5, "ST"}, Case{19, 1, "T"}, Case{20, 1, ""}, Case{200, 4, ""},
                          Case{5, 0, ""}}) {
        EXPECT_EQ(Request(UVReadU, {Chr(c.index), Chr(c.length)}), 0);
        EXPECT_EQ(args.at(3), QLatin1String(c.bytes)) << c.index << "," << c.length;
    }
}

TEST_F(UVRegistersTest, VAndClearU)
{
    EXPECT_EQ(Request(UVSetV, {Chr(200)}), 0);
    EXPECT_EQ(uv.VHexText(), QStringLiteral("C8"));
    EXPECT_EQ(Request(UVGetV), 200);
    uv.WriteU(0, "AB");
    EXPECT_EQ(Request(UVClearU), 0);
    EXPECT_EQ(uv.UHexText(), Zeros);
    EXPECT_EQ(uv.GetV(), 200);
    // An empty element counts as 0; an unknown code does nothing.
    EXPECT_EQ(Request(UVSetV, {QString()}), 0);
    EXPECT_EQ(uv.GetV(), 0);
    EXPECT_EQ(Request(5, {Chr(1)}), 0);
}

TEST_F(UVRegistersTest, CaretRules)
{
    struct Place {
        int caret;
        int placed;
        int afterLeft;
    };
    // Separators move right, Left steps over them; past the last digit comes back to it.
    for (const Place& p : {Place{0, 0, 0}, Place{1, 1, 1}, Place{2, 3, 1}, Place{5, 6, 4}, Place{58, 58, 58},
                           Place{59, 58, 58}, Place{100, 58, 58}}) {
        EXPECT_EQ(UVRegisters::PlaceUCaret(p.caret), p.placed) << p.caret;
        EXPECT_EQ(UVRegisters::PlaceUCaretAfterLeft(p.caret), p.afterLeft) << p.caret;
    }
    EXPECT_EQ(UVRegisters::PlaceVCaret(5), 1);
    EXPECT_EQ(UVRegisters::PlaceVCaret(0), 0);
}

TEST_F(UVRegistersTest, TypingOverwritesOneDigit)
{
    struct Step {
        int caret;
        char typed;
        int caretAfter;
        int index; // the byte to check
        int value;
    };
    const Step steps[] = {
        {0, '4', 1, 0, 0x40},  {1, '1', 3, 0, 0x41},   // byte 0 becomes 41, the caret on byte 1
        {15, 'a', 16, 5, 0xA0}, {16, 'f', 18, 5, 0xAF}, // lower case is upper-cased
        {3, 'G', 3, 1, 0x00},  {3, ' ', 3, 1, 0x00},   // not a hex digit: nothing happens
        {58, '7', 58, 19, 0x07}, {57, 'E', 58, 19, 0xE7}, // the last digit keeps the caret
    };
    for (const Step& s : steps) {
        EXPECT_EQ(uv.TypeU(s.caret, QLatin1Char(s.typed)), s.caretAfter) << s.caret << s.typed;
        EXPECT_EQ(quint8(uv.ReadU(s.index, 1).at(0)), s.value) << s.caret << s.typed;
        EXPECT_EQ(uv.UHexText().size(), UVRegisters::UTextLength);
    }

    // V: two digits set it, further digits keep replacing the second.
    int caret = 0;
    for (const char c : {'3', 'c', 'x', '9'})
        caret = uv.TypeV(caret, QLatin1Char(c));
    EXPECT_EQ(caret, 1);
    EXPECT_EQ(uv.VHexText(), QStringLiteral("39"));
}

TEST_F(UVRegistersTest, SettingsKeepTheSizeAndOnlyThePlacement)
{
    RecordingView view;
    view.window.top = 1500;
    view.window.left = 3000;
    view.window.width = 5000;
    view.window.height = 1800;
    view.window.visible = true;
    uv.AttachView(&view);

    EXPECT_EQ(Request(UVSaveSettings), 0);
    const CallArgs saved = args;
    EXPECT_EQ(saved.at(1), QStringLiteral("TOP=1500"));
    EXPECT_EQ(saved.at(5), QStringLiteral("VISIBLE=True"));
    EXPECT_TRUE(saved.at(7).isEmpty());

    // Read back into a window of another place and size: it moves, hides, keeps its size.
    view.window.top = 0;
    view.window.left = 0;
    view.window.visible = false;
    EXPECT_EQ(Request(UVLoadSettings, {saved.at(1), "LEFT=600", "HEIGHT=9000", "WIDTH=9000", "VISIBLE=False", saved.at(6)}), 0);
    EXPECT_EQ(view.window.top, 1500);
    EXPECT_EQ(view.window.left, 600);
    EXPECT_EQ(view.window.width, 5000);
    EXPECT_EQ(view.window.height, 1800);
    EXPECT_FALSE(uv.RememberedVisible());

    // Link states: running hides and remembers, stopped restores.
    view.window.visible = true;
    EXPECT_EQ(Request(UVRememberVisibility), 0);
    Request(UVLinkStateChanged, {QStringLiteral("1")});
    EXPECT_FALSE(view.window.visible);
    Request(UVLinkStateChanged, {QStringLiteral("3")});
    EXPECT_FALSE(view.window.visible);
    Request(UVLinkStateChanged, {QStringLiteral("2")});
    EXPECT_TRUE(view.window.visible);
    uv.AttachView(nullptr);
}

} // namespace
} // namespace morva::test
