// The panel laid out per board: columns, group captions, shared points, and the board names that
// are known, silent, marked or unknown.
#include "DigitalIOTestSupport.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "support/Doubles.h"

namespace morva::test {
namespace {

using Row = IoPanelRow;

struct Caption {
    QString text;
    int left;  // in columns from the left edge
    int width; // twips
    int helpId;
};

QList<Caption> captions(const DigitalIO& io, Row row)
{
    QList<Caption> shown;
    for (const CaptionLabel& label : io.PanelLayout().Captions(row)) {
        if (label.visible)
            shown.append({label.caption, label.left / IoPanelLayout::ColumnPitch, label.width, label.helpId});
    }
    return shown;
}

bool operator==(const Caption& a, const Caption& b)
{
    return a.text == b.text && a.left == b.left && a.width == b.width && a.helpId == b.helpId;
}

void PrintTo(const Caption& c, std::ostream* os)
{
    *os << c.text.toStdString() << " at column " << c.left << " width " << c.width << " help " << c.helpId;
}

constexpr int Pitch = IoPanelLayout::ColumnPitch;

TEST_F(DigitalIOTest, GeometryOfTwoBoards)
{
    // The default board: 19 inputs, 22 outputs, 22 columns; point 0 on the right.
    io.RebuildPanel();
    const IoPanelLayout& panel = io.PanelLayout();
    EXPECT_EQ(panel.ColumnCount(), 22);
    EXPECT_EQ(panel.PanelWidth(), 22 * Pitch);
    EXPECT_EQ(panel.ColumnLeft(0), 21 * Pitch);
    EXPECT_EQ(panel.ColumnLeft(21), 0);
    EXPECT_EQ(panel.ShownInputCount(), 19) << "the three leftmost columns have no switch";
    EXPECT_EQ(panel.ShownOutputCount(), 22);
    EXPECT_EQ(io.Caption(), QStringLiteral("KEX732"));
    EXPECT_EQ(captions(io, Row::Outputs),
              (QList<Caption>{{"NPN out", 14, 8 * Pitch - 2, 2270},
                              {"Bp", 13, Pitch - 2, 4410},
                              {"Front panel LEDs", 6, 7 * Pitch - 2, 2510},
                              {"Pluxo", 0, 6 * Pitch - 2, 4580}}));
    EXPECT_EQ(captions(io, Row::Inputs),
              (QList<Caption>{{"NPN in", 14, 8 * Pitch - 2, 2260},
                              {"Push buttons", 9, 5 * Pitch - 2, 2500},
                              {"Pluxo", 3, 6 * Pitch - 2, 4580}}));
    EXPECT_EQ(io.Picture(3).labelColour, LabelColour::Blue) << "a key input";

    // A board with more inputs than outputs and shared points 8 to 23.
    io.StartPulse(0, 50);
    SetBoard(28, 24, 0, 0, QStringLiteral("VIX72"));
    EXPECT_EQ(panel.ColumnCount(), 28);
    EXPECT_EQ(panel.ColumnLeft(0), 27 * Pitch);
    EXPECT_EQ(captions(io, Row::Outputs),
              (QList<Caption>{{"NPN Out", 20, 8 * Pitch - 2, 2270}, {"Bi-I/O (in or out)", 4, 16 * Pitch - 2, 3570}}));
    EXPECT_EQ(captions(io, Row::Inputs).last(), (Caption{"Opt", 0, 2 * Pitch - 2, 3600}));
    for (int i = 0; i < DigitalIOState::PointCount; ++i)
        EXPECT_EQ(io.IoState().Bidirectional[size_t(i)], i >= 8 && i <= 23) << i;
    EXPECT_EQ(io.IoState().PulseCount[0], 0) << "a rebuild clears the pulses";
    EXPECT_EQ(io.Picture(3).labelColour, LabelColour::Black) << "no key inputs";

    // Back to fewer points: nothing stale.
    SetBoard(16, 8, 0, 0, QStringLiteral("TB573"));
    EXPECT_EQ(panel.ShownInputCount(), 16);
    EXPECT_EQ(panel.ColumnCount(), 16);
    EXPECT_EQ(captions(io, Row::Outputs), (QList<Caption>{{"Relay out", 8, 8 * Pitch - 2, 1870}}));
    EXPECT_EQ(captions(io, Row::Inputs), (QList<Caption>{{"Opto in", 6, 10 * Pitch - 2, 2210}}));
    for (int i = 0; i < DigitalIOState::PointCount; ++i)
        EXPECT_FALSE(io.IoState().Bidirectional[size_t(i)]) << i;
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST_F(DigitalIOTest, ExpansionsAddZendoGroups)
{
    SetBoard(35, 38, 0, 0, QStringLiteral("KEX732+32Zendo"));
    const QList<Caption> outputs = captions(io, Row::Outputs);
    ASSERT_EQ(outputs.size(), 6);
    EXPECT_EQ(outputs[4], (Caption{"Zendo", 38 - 1 - 29, 8 * Pitch - 2, 4590}));
    EXPECT_EQ(outputs[5], (Caption{"Zendo", 0, 8 * Pitch - 2, 4590}));
    const QList<Caption> inputs = captions(io, Row::Inputs);
    ASSERT_EQ(inputs.size(), 5);
    EXPECT_EQ(inputs[3].left, 38 - 1 - 26);
    EXPECT_EQ(inputs[4].left, 38 - 1 - 34);

    // Shared points are the base model's; a model without captions has none on its expansions.
    SetBoard(16, 16, 0, 0, QStringLiteral("VD310+64ZENDO"));
    EXPECT_TRUE(io.IoState().Bidirectional[7]);
    EXPECT_FALSE(io.IoState().Bidirectional[8]);
    EXPECT_TRUE(captions(io, Row::Inputs).isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST_F(DigitalIOTest, BoardNames)
{
    struct Case {
        const char* name;
        const char* caption; // the window caption
        bool captions;       // group captions shown
        bool message;        // the unknown-board message
    };
    const Case cases[] = {
        {"kex732", "kex732", true, false},   // the key is upper-cased
        {"KEX732 ", "KEX732 ", false, true}, // no trimming
        {"KEX73", "KEX73", false, true},     // no prefix match
        {"^Bench rig", "Bench rig", false, false},
        {"", "", false, false},
        {"RarOR", "RarOR", false, false},
        {"MORVA", "MORVA", false, false},
        {"PEL857", "PEL857", false, false}, // known, without captions
        {"KEX732+48ZENDO", "KEX732+48ZENDO", true, false},
        {"LIM-RT+64ZENDO", "LIM-RT+64ZENDO", false, false},
        {"TB573+16ZENDO", "TB573+16ZENDO", false, true}, // a model without expansions
    };
    for (const Case& c : cases) {
        SetBoard(19, 22, 19, 0, QStringLiteral("KEX732")); // captions to clear
        const int messages = int(Doubles().errorBox.shown.size());
        SetBoard(19, 22, 19, 0, QString::fromLatin1(c.name));
        EXPECT_EQ(io.Caption(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(!captions(io, Row::Outputs).isEmpty(), c.captions) << c.name;
        EXPECT_EQ(!captions(io, Row::Inputs).isEmpty(), c.captions) << c.name;
        EXPECT_EQ(int(Doubles().errorBox.shown.size()) - messages, c.message ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(Doubles().errorBox.shown.first().text.startsWith(QStringLiteral(
        "The board type KEX732  is unknown to this version of Morva/PC. Please use the version that came with the "
        "board or download the latest version from ")));
}

// A board of unknown layout chosen by hand is set, then the dialect change that follows rebuilds
// the panel: the user is told once. The same board set again is reported again.
TEST_F(DigitalIOTest, UnknownBoardIsReportedOncePerSetting)
{
    const int before = int(Doubles().errorBox.shown.size());
    SetBoard(16, 16, 0, 0, QStringLiteral("Ow5+16Zendo"));
    Request(IoRefreshPanel, {QString(), QString()});
    Request(IoRefreshPanel, {QString(), QString()});
    EXPECT_EQ(int(Doubles().errorBox.shown.size()) - before, 1);
    EXPECT_EQ(io.Caption(), "Ow5+16Zendo");
    SetBoard(16, 16, 0, 0, QStringLiteral("Ow5+16Zendo"));
    EXPECT_EQ(int(Doubles().errorBox.shown.size()) - before, 2);
}

} // namespace
} // namespace morva::test
