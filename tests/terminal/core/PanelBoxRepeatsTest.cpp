// The boxes that a board's messages raise, asked again and again while one is up or before the
// program is idle again after it: one box, then one that tells how many more came, and nothing
// left over once the board has stopped.
#include "PanelTestMessages.h"
#include "shell/core/services/RepeatedBoxes.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace morva::test {
namespace {

struct BoardBox {
    const char* title;
    QByteArray before; // what sets the panel up for the box
    QByteArray ask;    // the message that raises it
};

QByteArray twentyLogs()
{
    QByteArray opens;
    for (int n = 0; n < LogFcbCount; ++n)
        opens += PanelMessage('Y', {"L" + QByteArray::number(n), "0"});
    return opens;
}

QList<BoardBox> boardBoxes()
{
    return {
        {"Limit exceeded", {}, PanelMessage('V', {"500", "w"})},
        {"Log file name refused", {}, PanelMessage('Y', {"../x", "0"})},
        {"Missing logging mode", {}, PanelMessage('Y', {"Temp", "A"})},
        {"Logging error.", {}, PanelMessage('Z', {"NotOpen"})},
        {"Log file allocation problem", twentyLogs(), PanelMessage('Y', {"Extra", "0"})},
    };
}

void idle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// A panel of its own, set up by what comes before the box, the boxes of that set-up forgotten.
class FreshPanel {
public:
    FreshPanel(TerminalOptions& options, RecordingReplies& replies, const QByteArray& before)
    {
        ResetDoubles();
        panel.AttachOptions(&options);
        panel.AttachReplies(&replies);
        feed(before);
        idle();
        Doubles().messages.boxes.clear();
    }
    void feed(QByteArray bytes) { panel.Reader().SplitPanelMessages(bytes); }

    PanelEmulator panel;
};

class PanelBoxRepeatsTest : public ::testing::Test {
protected:
    PanelBoxRepeatsTest()
    {
        options.hmiLogFolder = dir.path();
        panel.AttachOptions(&options);
        panel.AttachReplies(&replies);
    }
    void receive(QByteArray bytes) { panel.Reader().SplitPanelMessages(bytes); }
    QList<ShownBox> boxesTitled(const QString& title) const
    {
        QList<ShownBox> titled;
        for (const ShownBox& box : Doubles().messages.boxes) {
            if (box.title == title)
                titled.append(box);
        }
        return titled;
    }

    QTemporaryDir dir;
    TerminalOptions options;
    RecordingReplies replies;
    PanelEmulator panel;
};

// While the first box is up the board asks 134 times more, and 3 times while the box that tells
// of them is up: three boxes in all, and the same message later gives its box again.
TEST_F(PanelBoxRepeatsTest, TheSameBoxAskedWhileItIsUpIsCountedAndToldOnce)
{
    for (const BoardBox& row : boardBoxes()) {
        SCOPED_TRACE(row.title);
        FreshPanel fresh(options, replies, row.before);
        const auto feed = [&](const QByteArray& bytes) { fresh.feed(bytes); };
        int shown = 0;
        Doubles().messages.whileShown = [&](const ShownBox& box) {
            if (box.title != QLatin1String(row.title))
                return;
            ++shown;
            if (shown == 1)
                feed(row.ask.repeated(134));
            else if (shown == 2)
                feed(row.ask.repeated(3));
        };
        feed(row.ask);
        idle();
        const QList<ShownBox> boxes = boxesTitled(QLatin1String(row.title));
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("more like it")));
        EXPECT_EQ(boxes[1].text, boxes[0].text + "\r\n\r\n" + MoreBoxesLine(134));
        EXPECT_EQ(boxes[2].text, boxes[0].text + "\r\n\r\n" + MoreBoxesLine(3));
        EXPECT_EQ(boxes[1].style, boxes[0].style);

        feed(row.ask);
        idle();
        EXPECT_EQ(boxesTitled(QLatin1String(row.title)).size(), 4) << "a box once the last has gone";
    }
}

// Boxes under one title that name another file are no repeats: each is shown, naming its own,
// whether asked while the first is up or right after it closed.
TEST_F(PanelBoxRepeatsTest, BoxesThatNameAnotherFileAreEachShown)
{
    struct Row {
        const char* title;
        QByteArray before;
        QList<QByteArray> asks;
        QStringList named;
    } rows[] = {
        {"Missing logging mode", {},
         {PanelMessage('Y', {"Temp", ""}), PanelMessage('Y', {"Temperatures", ""}), PanelMessage('Y', {"Pressures", ""})},
         {"Temp ", "Temperatures ", "Pressures "}},
        {"Missing logging mode", {},
         {PanelMessage('Y', {"alpha.csv", ""}), PanelMessage('Y', {"beta.csv", ""})},
         {"alpha.csv", "beta.csv"}},
        {"Logging error.", {}, {PanelMessage('Z', {"alpha"}), PanelMessage('Z', {"beta"})}, {"alpha ", "beta "}},
        {"Log file name refused", {}, {PanelMessage('Y', {"../a", "0"}), PanelMessage('Y', {"../b", "0"})},
         {"../a ", "../b "}},
        {"Log file allocation problem", twentyLogs(),
         {PanelMessage('Y', {"Extra", "0"}), PanelMessage('Y', {"Other", "0"})}, {"Extra.", "Other."}},
    };
    for (const Row& row : rows) {
        for (const bool whileUp : {true, false}) {
            SCOPED_TRACE(std::string(row.title) + (whileUp ? " while up" : " right after"));
            FreshPanel fresh(options, replies, row.before);
            const auto feed = [&](const QByteArray& bytes) { fresh.feed(bytes); };
            QByteArray rest;
            for (qsizetype n = 1; n < row.asks.size(); ++n)
                rest += row.asks[n];
            bool fed = false;
            if (whileUp) {
                Doubles().messages.whileShown = [&](const ShownBox& box) {
                    if (!std::exchange(fed, true) && box.title == QLatin1String(row.title))
                        feed(rest);
                };
                feed(row.asks[0]);
            } else {
                feed(row.asks[0] + rest);
            }
            idle();
            Doubles().messages.whileShown = nullptr;
            const QList<ShownBox> boxes = boxesTitled(QLatin1String(row.title));
            ASSERT_EQ(boxes.size(), row.named.size());
            for (qsizetype n = 0; n < boxes.size(); ++n) {
                EXPECT_TRUE(boxes[n].text.contains(row.named[n])) << boxes[n].text.toStdString();
                EXPECT_FALSE(boxes[n].text.contains(QStringLiteral("more like it")));
            }
        }
    }
}

// What a board sent while a box was up is handled once the box has closed, all at once: those
// asks are counted too, and told in one box once the program is idle again.
TEST_F(PanelBoxRepeatsTest, AsksHandledRightAfterTheBoxClosedAreCountedToo)
{
    const QByteArray limit = PanelMessage('V', {"500", "w"});
    receive(limit + PanelMessage('@', {"x"}) + limit.repeated(40) + PanelMessage('Z', {"NotOpen"}));
    EXPECT_EQ(boxesTitled(QStringLiteral("Limit exceeded")).size(), 1);
    EXPECT_EQ(boxesTitled(QStringLiteral("Logging error.")).size(), 1) << "another box is no repeat";
    idle();
    const QList<ShownBox> boxes = boxesTitled(QStringLiteral("Limit exceeded"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.endsWith(MoreBoxesLine(40)));
    EXPECT_EQ(replies.sent.count("w\x04"), 41) << "each width message still answers";
    idle();
    EXPECT_EQ(Doubles().messages.boxes.size(), 3);
}

} // namespace
} // namespace morva::test
