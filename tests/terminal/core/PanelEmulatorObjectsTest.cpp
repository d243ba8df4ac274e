// Letters O, Q, T and U reach the buttons, bar graphs and data entry of the emulator, whose
// replies go out through the sink attached to it.
#include "PanelObjectsSupport.h"
#include "terminal/core/PanelEmulator.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Only the replies are attached here; a test that draws attaches the canvas itself. The panel is
// declared last, so it is destroyed before the sink and canvas it points to.
class PanelEmulatorObjectsTest : public ::testing::Test {
protected:
    PanelEmulatorObjectsTest() { panel.AttachReplies(&sink); }
    void receive(const QByteArray& bytes) { Receive(panel, bytes); }

    RecordingReplies sink;
    RecordingCanvas canvas;
    PanelEmulator panel;
};

// Buttons count from 1 in the messages and from 0 in the code, so O5 defines Button(4). A button
// sent without a canvas stays undefined, which is why both messages are sent again after attaching
// one.
TEST_F(PanelEmulatorObjectsTest, ButtonsAndBarsStandOnTheAttachedCanvas)
{
    const QByteArray button = "\x01O5\x02" "1\x02" "1\x02" "2\x02" "5\x02Go\x02\x02\x14\x03";
    const QByteArray bar = "\x01Q1\x02" "1\x02" "1\x02" "10\x02" "0.5\x03";
    panel.AttachCanvas(nullptr);
    receive(button + bar);
    EXPECT_FALSE(panel.Buttons().Button(4).Defined);
    EXPECT_TRUE(canvas.fills.isEmpty());

    panel.AttachCanvas(&canvas);
    receive(button + bar);
    EXPECT_TRUE(panel.Buttons().Button(4).Visible);
    EXPECT_EQ(panel.Buttons().Button(4).Caption, QStringLiteral("Go"));
    EXPECT_EQ(canvas.fills.size(), 2);

    // Press and release together give one reply: the last field of the O message, then \x04.
    panel.Buttons().PanelButtonEvent(PanelButtonAction::Press, 4);
    panel.Buttons().PanelButtonEvent(PanelButtonAction::Release, 4);
    EXPECT_EQ(sink.replies, QList<QByteArray>({"\x14\x04"}));

    receive("\x01U\x03");
    EXPECT_FALSE(panel.Buttons().Button(4).Defined);
    EXPECT_FALSE(panel.Buttons().Button(4).Visible);

    panel.ResetButtons();
    EXPECT_EQ(panel.Buttons().Button(7).Caption, QStringLiteral("F8"));
    EXPECT_TRUE(panel.Buttons().Button(7).Visible);
}

// The T message carries prompt, minimum, maximum and reply code. 7 lies within 1 to 9, so it is
// sent between \x05 and \x04 after the code, even though the test attaches no view.
TEST_F(PanelEmulatorObjectsTest, DataEntryRepliesThroughThePanel)
{
    receive("\x01TCount\x02" "1\x02" "9\x02\x15\x03");
    EXPECT_EQ(panel.DataEntry().EntryReplyCode(), QStringLiteral("\x15"));
    EXPECT_EQ(panel.DataEntry().EntryMaximum(), QStringLiteral("9"));
    panel.DataEntry().OK(QStringLiteral("7"));
    EXPECT_EQ(sink.replies, QList<QByteArray>({"\x15\x05"
                                               "7\x04"}));
}

} // namespace
} // namespace morva::test
