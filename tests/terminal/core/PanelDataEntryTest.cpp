// Data entry: the prompt with its limits, the keys the box takes, and OK and Cancel with their
// replies and the boxes of an entry outside the limits.
#include "PanelObjectsSupport.h"
#include "support/Doubles.h"
#include "terminal/core/PanelDataEntry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Stands in for the box on the screen. The overrides add their names to one list, so a test can
// check the order of the calls and that no others were made.
class RecordingEntryView : public PanelDataEntryView {
public:
    void ShowEntry(const QString& prompt) override
    {
        calls << QStringLiteral("show");
        shownPrompt = prompt;
        shown = true;
    }
    void HideEntry() override
    {
        calls << QStringLiteral("hide");
        shown = false;
    }
    void ClearEntry() override { calls << QStringLiteral("clear"); }
    void FocusEntry() override { calls << QStringLiteral("focus"); }
    QStringList calls;
    QString shownPrompt;
    bool shown = false;
};

class PanelDataEntryTest : public ::testing::Test {
protected:
    PanelDataEntryTest() { entry.AttachView(&view); }

    // Declared ahead of entry, which takes the sink in its initializer. Members are destroyed in
    // reverse order, so the sink and the view outlive the entry that uses them.
    RecordingReplies sink;
    RecordingEntryView view;
    PanelDataEntry entry{sink};
};

// Limits are trimmed before they are shown, and a blank one counts as not given: " 10 " shows as
// 10. With a maximum alone, the line break and the five spaces before it stay.
TEST_F(PanelDataEntryTest, ThePromptShowsTheLimitsThatAreGiven)
{
    struct Row {
        const char* minimum;
        const char* maximum;
        const char* prompt;
    };
    const Row rows[] = {
        {"10", "20", "Speed?\r\nMinimum 10     Maximum 20"},
        {" 10 ", "", "Speed?\r\nMinimum 10"},
        {"", "20", "Speed?\r\n     Maximum 20"},
        {"", "  ", "Speed?"},
    };
    for (const Row& row : rows) {
        view.calls.clear();
        entry.DoHMIDataEntry(QStringLiteral("Speed?"), row.minimum, row.maximum, QStringLiteral("\x14"));
        EXPECT_EQ(view.shownPrompt, QString::fromLatin1(row.prompt)) << row.minimum << "|" << row.maximum;
        EXPECT_EQ(view.calls, QStringList({"show", "clear", "focus"}));
    }
}

// Signs and points are discarded although the limits may contain them, so typing alone gives an
// unsigned whole number. Backspace and Ctrl+V arrive as control characters and must pass, or
// correcting and pasting would stop working.
TEST_F(PanelDataEntryTest, OnlyDigitsCanBeTypedAndEnterRunsOK)
{
    for (const QChar digit : QStringLiteral("0123456789"))
        EXPECT_EQ(PanelDataEntry::KeyRule(digit.unicode()), EntryKey::Pass) << char(digit.unicode());
    for (const QChar other : QStringLiteral("-+.,eE aZ~\u00e9"))
        EXPECT_EQ(PanelDataEntry::KeyRule(other.unicode()), EntryKey::Discard) << int(other.unicode());
    EXPECT_EQ(PanelDataEntry::KeyRule(u'\r'), EntryKey::Accept);
    EXPECT_EQ(PanelDataEntry::KeyRule(u'\b'), EntryKey::Pass);
    EXPECT_EQ(PanelDataEntry::KeyRule(0x16), EntryKey::Pass); // Ctrl+V
}

// The limits themselves are allowed: 10 and 20 both pass in 10..20. An accepted entry is sent as
// typed, "000015" with its zeros, and hides the box. A refused one sends nothing, beeps, shows one
// message and leaves the entry open.
TEST_F(PanelDataEntryTest, EntriesAreComparedWhole)
{
    struct Row {
        const char* minimum;
        const char* maximum;
        const char* typed;
        const char* refusal; // empty: accepted and sent
    };
    const char* less = "That input is less than the minimum allowed, ";
    const char* more = "That input is more than the maximum allowed, ";
    const Row rows[] = {
        {"10", "20", "5", less},
        {"10", "20", "25", more},
        {"10", "20", "15", ""},
        {"10", "20", "10", ""},
        {"10", "20", "20", ""},
        {"10", "20", "000015", ""},
        {"10", "20", "0000000025", more},
        {"0", "999999999", "999999999", ""},
        // The first nine digits of these are within the limits; the whole numbers are not.
        {"0", "999999999", "999999999999", more},
        {"0", "999999999", "100000000000", more},
        {"123456789012", "", "123456789011", less},
        // Past what a double holds exactly.
        {"", "12345678901234567890", "12345678901234567891", more},
        {"", "12345678901234567890", "12345678901234567890", ""},
        // Limits with a sign or a fraction.
        {"-5", "2.5", "0", ""},
        {"-5", "2.5", "3", more},
        {"2.5", "", "2", less},
        {"+3", "", "3", ""},
    };
    for (const Row& row : rows) {
        // One entry serves all the rows, and the checks count replies, boxes and beeps, so
        // whatever the row before left must go first.
        sink.replies.clear();
        Doubles().messages.boxes.clear();
        Doubles().sounds.beeps = 0;
        view.calls.clear();
        entry.DoHMIDataEntry(QStringLiteral("?"), row.minimum, row.maximum, QStringLiteral("\x14"));
        // Opening the entry recorded show, clear and focus; dropping them leaves only what OK
        // does.
        view.calls.clear();

        entry.OK(row.typed);
        const QString what = QStringLiteral("%1..%2 typed %3").arg(row.minimum, row.maximum, row.typed);
        if (QByteArray(row.refusal).isEmpty()) {
            EXPECT_EQ(sink.replies, QList<QByteArray>({QByteArray("\x14\x05") + row.typed + '\x04'})) << qPrintable(what);
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << qPrintable(what);
            EXPECT_EQ(view.calls, QStringList({"hide"})) << qPrintable(what);
        } else {
            // Compares pointers, not texts: a refused row must use less or more itself, since a
            // literal with the same words could name the wrong limit.
            const QString limit = QString::fromLatin1(row.refusal == less ? row.minimum : row.maximum);
            EXPECT_TRUE(sink.replies.isEmpty()) << qPrintable(what);
            EXPECT_EQ(Doubles().sounds.beeps, 1) << qPrintable(what);
            ASSERT_EQ(Doubles().messages.boxes.size(), 1) << qPrintable(what);
            EXPECT_EQ(Doubles().messages.boxes[0].text, QString::fromLatin1(row.refusal) + limit + "\r\nPlease try again");
            EXPECT_EQ(Doubles().messages.boxes[0].style, BoxOkOnly);
            EXPECT_EQ(view.calls, QStringList({"clear"})) << qPrintable(what) << ": the frame stays, its box emptied";
        }
    }
}

// A blank entry is not held against the minimum of 10. Cancel sends the same bytes, so the
// receiver cannot tell the two apart. The second OK follows without a new request: the reply code
// A is still held after the first reply.
TEST_F(PanelDataEntryTest, EmptyOrCancelledSendsNoDataAndBlanksAreTrimmed)
{
    entry.DoHMIDataEntry(QStringLiteral("?"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("A"));
    entry.OK(QStringLiteral("  "));
    entry.OK(QStringLiteral(" 15 "));
    view.calls.clear();
    entry.Cancel();
    // The literal is split before 15 because a hex escape takes in all the hex digits that follow:
    // "\x0515" would be read as one character.
    EXPECT_EQ(sink.replies, QList<QByteArray>({"A\x05\x04", "A\x05"
                                                            "15\x04",
                                               "A\x05\x04"}));
    EXPECT_EQ(view.calls, QStringList({"clear", "hide"}));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST(PanelNumberTextsTest, CompareExactlyWithSignsAndFractions)
{
    struct Row {
        const char* a;
        const char* b;
        int order;
    };
    const Row rows[] = {
        {"12345678901234567891", "12345678901234567890", 1},
        {"007", "7", 0},
        {"-3", "-20", 1},
        {"-0", "0", 0},
        {"0.5", ".50", 0},
        {"0.05", "0.5", -1},
        {"0.5", "0.51", -1},
        {"-0.5", "-0.51", 1},
        {"1E3", "999", 1}, // not a plain decimal: compared by value
        {"&H10", "15", 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PanelDataEntry::CompareNumberTexts(row.a, row.b), row.order) << row.a << " vs " << row.b;
        EXPECT_EQ(PanelDataEntry::CompareNumberTexts(row.b, row.a), -row.order) << row.b << " vs " << row.a;
    }
}

} // namespace
} // namespace morva::test
