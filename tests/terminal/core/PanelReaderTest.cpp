/*
 * Feeds raw bytes to a PanelReader and checks which bound operations run, in what order and with
 * which fields. The fixture binds one recording operation to each of five letters, and receive()
 * appends a chunk to a buffer that the reader then splits. That buffer lives across calls, so an
 * unfinished message is completed by a later chunk. Each run adds a line such as "F:3|5" to calls,
 * which the tests compare with what they expect.
 */
#include "terminal/core/PanelReader.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// A message from its letter and fields: 01, letter, fields joined by 02, 03.
QByteArray message(char letter, const QList<QByteArray>& fields = {})
{
    // No fields and one empty field give the same bytes: 01, letter, 03.
    QByteArray m;
    m += '\x01';
    m += letter;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m += '\x02';
        m += fields[i];
    }
    m += '\x03';
    return m;
}

class PanelReaderTest : public ::testing::Test {
protected:
    PanelReaderTest()
    {
        for (const char letter : {'R', 'F', 'e', 'O', '@'}) {
            reader.Bind(letter, [this, letter](const PanelFields& f) {
                QStringList parts;
                for (int n = 1; n <= PanelFieldCount; ++n)
                    parts << f[n];
                // Trailing empty fields are cut, so a call does not show whether they were sent
                // empty or not at all. Leading and middle ones stay, as in "F:||9".
                while (!parts.isEmpty() && parts.last().isEmpty())
                    parts.removeLast();
                calls << QString(QLatin1Char(letter)) + u':' + parts.join(u'|');
            });
        }
    }
    void receive(const QByteArray& chunk)
    {
        buffer += chunk;
        reader.SplitPanelMessages(buffer);
    }

    PanelReader reader;
    QByteArray buffer;
    QStringList calls;
};

TEST_F(PanelReaderTest, TwoMessagesInOneChunkAreHandledInOrder)
{
    receive(message('R') + message('F', {"3", "5"}));
    EXPECT_EQ(calls, QStringList({"R:", "F:3|5"}));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST_F(PanelReaderTest, AMessageSplitAcrossChunksWaitsForIts03)
{
    const QByteArray m = message('F', {"12", "7"});
    // Four bytes are 01, F, 1 and 2, so the cut falls just before the separator.
    receive(m.left(4));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(buffer, m.left(4));
    receive(m.mid(4));
    EXPECT_EQ(calls, QStringList({"F:12|7"}));
}

TEST_F(PanelReaderTest, TextBeforeAMessageIsDropped)
{
    receive("Temperature 21.5\r\n" + message('R'));
    EXPECT_EQ(calls, QStringList({"R:"}));
    // The tail of a message whose start was lost has no effect.
    receive(QByteArray("lost\x02tail\x03"));
    // Still the one call from the first chunk.
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(PanelReaderTest, FieldsFollowTheSeparators)
{
    struct Case {
        QByteArray bytes;
        QString call;
    };
    const Case cases[] = {
        {message('F', {"3", "5"}), "F:3|5"},
        {QByteArray("\x01" "F\x02" "5\x03"), "F:|5"},     // a leading 02 gives an empty first field
        {message('F', {"", "", "9"}), "F:||9"},          // two 02 in a row give an empty field
        {QByteArray("\x01" "F\x03"), "F:"},               // one empty field
        {message('e', {"'FF0000", "0"}), "e:'FF0000|0"},  // letters are compared exactly
    };
    for (const Case& c : cases) {
        calls.clear();
        receive(c.bytes);
        EXPECT_EQ(calls, QStringList({c.call})) << c.bytes.toHex().constData();
    }
    // "E" is not "e": nothing is bound to it.
    calls.clear();
    receive(message('E', {"1", "1"}));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PanelReaderTest, ElevenFieldsAreHandledTwelveAreIgnoredAndTheNextGoesOn)
{
    QList<QByteArray> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QByteArray::number(i);
    QList<QByteArray> twelve = eleven;
    twelve << "12";
    receive(message('O', eleven));
    EXPECT_EQ(calls, QStringList({"O:1|2|3|4|5|6|7|8|9|10|11"}));
    // The calls are not cleared in between, so the earlier O stays in the list. The R in the same
    // chunk shows that reading goes on after the refused message.
    receive(message('O', twelve) + message('R'));
    EXPECT_EQ(calls, QStringList({"O:1|2|3|4|5|6|7|8|9|10|11", "R:"}));
    EXPECT_EQ(reader.Refused(), 1);
}

TEST_F(PanelReaderTest, ShortAndUnboundMessagesDoNothing)
{
    // The first message has no letter, and nothing is bound to P or I.
    receive(QByteArray("\x01\x03") + message('P', {"a", "b"}) + message('I') + message('R'));
    EXPECT_EQ(calls, QStringList({"R:"}));
}

TEST_F(PanelReaderTest, AFailingOperationEndsOnlyItsOwnMessage)
{
    // An int is thrown, so a handler for std::exception alone would not catch it.
    reader.Bind('V', [](const PanelFields&) { throw 1; });
    receive(message('V', {"500"}) + message('R'));
    EXPECT_EQ(calls, QStringList({"R:"}));
}

TEST_F(PanelReaderTest, TextFieldsKeepEveryByte)
{
    // The literal is split because C is a hex digit and would otherwise extend the \xB0 escape.
    receive(message('@', {QByteArray("\xB0" "C \x7F")}));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QStringLiteral("@:") + QChar(0xB0) + QStringLiteral("C ") + QChar(0x7F));
}

} // namespace
} // namespace morva::test
