// The panel's trace: messages run together in the buffer and the pane, the file gets exactly the
// bytes sent, the buffer keeps its last 50000 characters, freezing stops only the pane, and the
// buttons act on the buffer or the file as their captions say. Also showing the pane.
#include "PanelTestMessages.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Shows what the trace gives at each change.
class FakeTraceView : public TraceView {
public:
    explicit FakeTraceView(const PanelTrace& trace)
        : trace_(trace)
    {
    }
    void TraceChanged() override
    {
        // The text is fetched only when the trace gives notice, so it holds what the pane would
        // show; a change made without notice leaves it stale, which the freeze test relies on.
        text = trace_.ShownText();
        ++updates;
    }
    void ShowTracePane(bool s) override { shown = s; }
    void ShowFrozen(bool f) override { frozen = f; }
    QString text;
    int updates = 0;
    bool shown = false;
    bool frozen = false;

private:
    const PanelTrace& trace_;
};

class PanelTraceTest : public ::testing::Test {
protected:
    PanelTraceTest()
    {
        options.hmiTraceFile = dir.filePath(QStringLiteral("trace.txt"));
        // The trace works on this very object, not on a copy: tests switch logHmi or change the
        // file name after this call and expect the next append to follow.
        panel.AttachOptions(&options);
        panel.AttachReplies(&sink);
        trace().AttachView(&view);
    }
    PanelTrace& trace() { return panel.Trace(); }
    void receive(const QByteArray& bytes)
    {
        // The buffer lives on between calls, as the splitter removes the messages it has handled.
        // If it left them in, the second receive of a test would trace the first messages again.
        input += bytes;
        panel.Reader().SplitPanelMessages(input);
    }
    QByteArray fileBytes() const
    {
        QFile file(options.hmiTraceFile);
        // A missing file gives a marker text rather than no bytes, so that a test can tell a file
        // never created from one that was emptied.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    TerminalOptions options;
    PanelEmulator panel;
    RecordingReplies sink;
    // Initialised from the panel's trace, so the panel has to be declared above it.
    FakeTraceView view{panel.Trace()};
    QByteArray input;
};

TEST_F(PanelTraceTest, MessagesRunTogetherAndGoToDiskAsSent)
{
    receive(PanelMessage('!', {"ab"}) + PanelMessage('!', {"c"}));
    EXPECT_EQ(view.text, QStringLiteral("abc"));
    EXPECT_EQ(fileBytes(), QByteArray("<missing>")); // "To disk" not ticked

    options.logHmi = true;
    receive(PanelMessage('!', {"x\xe9y\r\n"}));
    EXPECT_EQ(trace().Buffer(), QString::fromLatin1("abcx\xe9y\r\n"));
    // Only what came after the option was switched on is in the file; the earlier abc is not
    // written later. The character e9 stays a single byte on disk, where UTF-8 would make two of
    // it.
    EXPECT_EQ(fileBytes(), QByteArray("x\xe9y\r\n"));
}

TEST_F(PanelTraceTest, TheBufferKeepsTheLast50000Characters)
{
    QString sent;
    for (int i = 0; i < 600; ++i) {
        // Each chunk is its own number padded to 100 characters, so a lost, doubled or misplaced
        // chunk shows in the comparison. Of the 60000 characters the first 10000 go, which are
        // chunks 0 to 99.
        const QString chunk = QString::number(i).rightJustified(100, u'.');
        sent += chunk;
        trace().AppendTrace(chunk, false);
    }
    ASSERT_EQ(sent.size(), 60000);
    EXPECT_EQ(trace().Buffer(), sent.right(50000));
    EXPECT_EQ(view.text, sent.right(50000));
}

TEST_F(PanelTraceTest, FrozenStillCollectsAndWritesAndUpdateShowsAll)
{
    options.logHmi = true;
    trace().AppendTrace(QStringLiteral("one "), false);
    trace().ToggleFreeze();
    EXPECT_TRUE(view.frozen);
    // Taken after the freeze, since toggling may itself give notice; from here on the two appends
    // must add none.
    const int updates = view.updates;
    trace().AppendTrace(QStringLiteral("two "), false);
    trace().AppendTrace(QStringLiteral("three"), false);
    EXPECT_EQ(view.updates, updates);
    EXPECT_EQ(view.text, QStringLiteral("one "));
    EXPECT_EQ(fileBytes(), QByteArray("one two three"));

    trace().ToggleFreeze();
    EXPECT_FALSE(view.frozen);
    EXPECT_EQ(view.text, QStringLiteral("one two three"));
    // Unfreezing brings the pane up to date from the buffer and writes nothing: the two parts went
    // to disk while the pane stood still and must not be there twice.
    EXPECT_EQ(fileBytes(), QByteArray("one two three"));
}

TEST_F(PanelTraceTest, ClsEmptiesThePaneButNotTheFileAndClearEmptiesTheFile)
{
    options.logHmi = true;
    trace().AppendTrace(QStringLiteral("kept on disk"), false);
    trace().ClearTrace();
    EXPECT_EQ(view.text, QString());
    EXPECT_EQ(fileBytes(), QByteArray("kept on disk"));

    trace().ClearTraceFile();
    // Empty but present: a deleted file would read as the marker text.
    EXPECT_EQ(fileBytes(), QByteArray());
    trace().AppendTrace(QStringLiteral("new"), false);
    EXPECT_EQ(fileBytes(), QByteArray("new"));
}

TEST_F(PanelTraceTest, TheDividerCarriesTheTimeAndGoesToDisk)
{
    options.logHmi = true;
    Doubles().clock.now = QDateTime(QDate(2025, 2, 3), QTime(9, 5, 7));
    trace().AppendDivider();
    const QString expected = PanelTrace::DividerText(QTime(9, 5, 7));
    EXPECT_TRUE(expected.startsWith(QStringLiteral("\r\n") + QString(41, u'-') + u' '));
    EXPECT_TRUE(expected.endsWith(QStringLiteral("\r\n")));
    // Only minutes and seconds are looked for, because the time is written in the system's format
    // and the hour may look different there.
    EXPECT_TRUE(expected.contains(QStringLiteral("05:07"))) << expected.toStdString();
    EXPECT_EQ(trace().Buffer(), expected);
    EXPECT_EQ(fileBytes(), expected.toLatin1());
}

TEST_F(PanelTraceTest, AFileThatCannotBeWrittenLosesOnlyTheFileCopy)
{
    options.logHmi = true;
    // Opening a file for writing does not create the folders above it, so each append fails here.
    // The messages must still reach the buffer and the pane.
    options.hmiTraceFile = dir.filePath(QStringLiteral("no/such/folder/trace.txt"));
    receive(PanelMessage('!', {"still shown"}) + PanelMessage('!', {"!"}));
    EXPECT_EQ(view.text, QStringLiteral("still shown!"));
}

TEST_F(PanelTraceTest, PickingTheFileKeepsTheNameWhenCancelled)
{
    struct Picker : LogFilePicker {
        QString PickLogFile(const QString& name) override
        {
            // An answer left at its default, the empty string, plays the cancelled dialog; the
            // name passed in shows where the dialog would open.
            asked = name;
            return answer;
        }
        QString asked, answer;
    } picker;
    const QString before = options.hmiTraceFile;
    trace().PickTraceFile(picker);
    EXPECT_EQ(picker.asked, before);
    EXPECT_EQ(options.hmiTraceFile, before);
    picker.answer = dir.filePath(QStringLiteral("other.txt"));
    trace().PickTraceFile(picker);
    EXPECT_EQ(options.hmiTraceFile, picker.answer);
}

TEST_F(PanelTraceTest, ShowingOrHidingThePaneSendsTheConnectReply)
{
    panel.ShowTracePane(true);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(sink.sent, QByteArray("\x06\x04"));
    panel.ShowTracePane(false);
    EXPECT_FALSE(view.shown);
    // The sink gathers all bytes sent, so after hiding the pane the two-byte reply is there twice,
    // once for each call.
    EXPECT_EQ(sink.sent, QByteArray("\x06\x04\x06\x04"));
}

} // namespace
} // namespace morva::test
