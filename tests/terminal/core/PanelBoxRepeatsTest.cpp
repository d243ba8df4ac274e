// The boxes that a board's messages raise, asked again and again while one is up or before the
// program is idle again after it: one box, then one that tells how many more came, and nothing
// left over once the board has stopped.
#include "PanelTestMessages.h"
#include "PtyPair.h"
#include "shell/core/services/RepeatedBoxes.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/TerminalSession.h"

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

// The number of whole messages in the bytes.
int PanelMessageCount(const QByteArray& bytes)
{
    return int(bytes.count('\x03'));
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
        EXPECT_EQ(boxes[1].text, boxes[0].text + "\r\n\r\n" + QStringLiteral("(and 134 more like it while it was shown)"));
        EXPECT_EQ(boxes[2].text, boxes[0].text + "\r\n\r\n" + QStringLiteral("(and 3 more like it while it was shown)"));
        EXPECT_EQ(boxes[1].style, boxes[0].style);

        feed(row.ask);
        idle();
        EXPECT_EQ(boxesTitled(QLatin1String(row.title)).size(), 4) << "a box once the last has gone";
    }
}

// Boxes under one title that name another file are counted with the one that is up, or has
// just closed, and never hidden by it: the box that tells how many more came names them, whether
// they were asked while the first was up or right after it closed.
TEST_F(PanelBoxRepeatsTest, BoxesThatNameAnotherFileAreCountedAndNamed)
{
    struct Row {
        const char* title;
        QByteArray before;
        QList<QByteArray> asks;
        QStringList named;
        QString moreLine; // the line that the second box ends with
    } rows[] = {
        {"Missing logging mode", {},
         {PanelMessage('Y', {"Temp", ""}), PanelMessage('Y', {"Temperatures", ""}), PanelMessage('Y', {"Pressures", ""})},
         {"Temp", "Temperatures", "Pressures"},
         R"((and 2 more like it while it was shown, naming "Temperatures", "Pressures"))"},
        {"Missing logging mode", {},
         {PanelMessage('Y', {"alpha.csv", ""}), PanelMessage('Y', {"beta.csv", ""}), PanelMessage('Y', {"alpha.csv", ""})},
         {"alpha.csv", "beta.csv", "alpha.csv"},
         R"((and 2 more like it while it was shown, naming "beta.csv", "alpha.csv"))"},
        {"Logging error.", {}, {PanelMessage('Z', {"alpha"}), PanelMessage('Z', {"beta"})}, {"alpha", "beta"},
         R"((and 1 more like it while it was shown, naming "beta"))"},
        {"Log file name refused", {}, {PanelMessage('Y', {"../a", "0"}), PanelMessage('Y', {"../b", "0"})},
         {"../a", "../b"}, R"((and 1 more like it while it was shown, naming "../b"))"},
        {"Log file allocation problem", twentyLogs(),
         {PanelMessage('Y', {"Extra", "0"}), PanelMessage('Y', {"Other", "0"})}, {"Extra", "Other"},
         R"((and 1 more like it while it was shown, naming "Other"))"},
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
            ASSERT_EQ(boxes.size(), 2);
            EXPECT_TRUE(boxes[0].text.contains(row.named[0] + u' ') || boxes[0].text.contains(row.named[0] + u'.'))
                << boxes[0].text.toStdString();
            EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("more like it")));
            EXPECT_EQ(boxes[1].text.toStdString(), (boxes[0].text + "\r\n\r\n" + row.moreLine).toStdString());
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
    EXPECT_TRUE(boxes[1].text.endsWith(QStringLiteral("(and 40 more like it while it was shown)")));
    EXPECT_EQ(replies.sent.count("w\x04"), 41) << "each width message still answers";
    idle();
    EXPECT_EQ(Doubles().messages.boxes.size(), 3);
}


// A board sends one refused request, and while its box is up a burst of many more, then stops:
// the port keeps the burst, and once the box has closed the terminal works through it. The boxes
// asked meanwhile are counted by kind, whatever name each gives, and told in one more box each,
// which names the first few; then no box comes any more.
TEST(PanelBoxBurst, ABoardsRefusedRequestsEndInTwoBoxesOfEachKind)
{
    const auto names = [](const char* stem, int count) {
        QList<QByteArray> list;
        for (int n = 1; n <= count; ++n)
            list.append(stem + QByteArray::number(n));
        return list;
    };
    const auto refused = [](const QByteArray& name) { return PanelMessage('Y', {"../" + name, "0"}); };
    const auto noMode = [](const QByteArray& name) { return PanelMessage('Y', {name, ""}); };
    const auto notOpen = [](const QByteArray& name) { return PanelMessage('Z', {name}); };
    const auto extra = [](const QByteArray& name) { return PanelMessage('Y', {name, "0"}); };
    struct Row {
        const char* what;
        QByteArray before;
        QList<QByteArray> burst; // the first raises the box; the rest come while it is up
        // The boxes by title, in order; each told box's count and the names it gives.
        QList<std::pair<const char*, int>> told;
        QStringList named;
    };
    QList<Row> rows;
    {
        Row same{"all the same", {}, {}, {{"Log file name refused", 1999}}, {}};
        for (int n = 0; n < 2000; ++n)
            same.burst.append(refused("x"));
        rows.append(same);
    }
    {
        Row different{"all different names", {}, {}, {{"Log file name refused", 1999}},
                      {"../n2", "../n3", "../n4", "../n5", "../n6"}};
        for (const QByteArray& name : names("n", 2000))
            different.burst.append(refused(name));
        rows.append(different);
    }
    {
        Row mixed{"mixed kinds",
                  twentyLogs(),
                  {},
                  {{"Log file name refused", 39}, {"Missing logging mode", 39}, {"Logging error.", 39},
                   {"Log file allocation problem", 39}},
                  {}};
        const QList<QByteArray> a = names("a", 40), b = names("b", 40), c = names("c", 40), d = names("d", 40);
        for (int n = 0; n < 40; ++n)
            mixed.burst += {refused(a[n]), noMode(b[n]), notOpen(c[n]), extra(d[n])};
        rows.append(mixed);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetDoubles();
        QTemporaryDir dir;
        PanelEmulator panel;
        TerminalSession session{panel.Reader()};
        panel.AttachReplies(&session);
        session.Load(QString());
        session.Options().hmiLogFolder = dir.path();
        panel.AttachOptions(&session.Options());
        PtyPair board;
        QByteArray rest;
        for (qsizetype n = 1; n < row.burst.size(); ++n)
            rest += row.burst[n];
        bool up = false;
        Doubles().messages.whileShown = [&](const ShownBox& box) {
            if (box.title == ReminderTitle || std::exchange(up, true))
                return;
            ASSERT_TRUE(board.Feed(rest));
            ASSERT_TRUE(WaitUntil([&] { return session.Port().BytesWaiting() == rest.size(); }));
        };
        session.Action(TerminalOpen, board.DevicePath());
        const int setUp = PanelMessageCount(row.before);
        board.Write(row.before + row.burst[0]);
        ASSERT_TRUE(WaitUntil([&] { return panel.Reader().Handled() == setUp + row.burst.size(); }));
        // The board has stopped: the boxes end.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        QList<ShownBox> boxes = Doubles().messages.boxes;
        boxes.removeIf([](const ShownBox& box) { return box.title == ReminderTitle; });
        if (boxes.size() != 2 * row.told.size()) {
            ADD_FAILURE() << boxes.size() << " boxes where " << 2 * row.told.size() << " tell it all";
            continue;
        }
        for (qsizetype k = 0; k < row.told.size(); ++k) {
            const ShownBox& first = boxes[k];
            const ShownBox& told = boxes[row.told.size() + k];
            EXPECT_EQ(first.title, QLatin1String(row.told[k].first));
            EXPECT_EQ(told.title, first.title);
            EXPECT_FALSE(first.text.contains(QStringLiteral("more like it")));
            const QString more = QString::number(row.told[k].second) + QStringLiteral(" more like it");
            EXPECT_TRUE(told.text.startsWith(first.text + "\r\n\r\n")) << told.text.toStdString();
            EXPECT_TRUE(told.text.contains(more)) << told.text.toStdString();
        }
        if (row.named.isEmpty() && row.told.size() == 1) {
            EXPECT_EQ(boxes[1].text, boxes[0].text + "\r\n\r\n" + QStringLiteral("(and 1999 more like it while it was shown)"));
        }
        for (const QString& name : row.named)
            EXPECT_TRUE(boxes[1].text.contains(u'"' + name + u'"')) << name.toStdString();
        if (!row.named.isEmpty()) {
            EXPECT_FALSE(boxes[1].text.contains(QStringLiteral("\"../n7\""))) << "only the first few are named";
        }
        if (row.told.size() > 1) {
            // Each kind's told box names another of its own names, never the first box's alone.
            EXPECT_TRUE(boxes[4].text.contains(QStringLiteral("\"../a2\"")));
            EXPECT_TRUE(boxes[5].text.contains(QStringLiteral("\"b2\"")));
            EXPECT_TRUE(boxes[6].text.contains(QStringLiteral("\"c2\"")));
            EXPECT_TRUE(boxes[7].text.contains(QStringLiteral("\"d2\"")));
        }
    }
}

} // namespace
} // namespace morva::test
