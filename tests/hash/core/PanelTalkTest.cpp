/*
 * Pins down the bytes exchanged with the panel in both directions. A message is 01, a letter,
 * fields parted by 02, and 03; a reply is an event code, then 04, or 05 with data before the 04.
 * Frames are encoded, compared and decoded again, and malformed ones must be refused.
 */
#include "hash/core/PanelTalk.h"

#include <gtest/gtest.h>

using namespace morva;

TEST(PanelTalk, MessageFrames)
{
    struct Case {
        PanelTalkMessage message;
        QByteArray bytes;
    };
    // Some literals are split because a hex escape in C++ takes in every hex digit after it:
    // "\x01F2" would be read as one escape, not as 01 followed by F2.
    const Case cases[] = {
        {{'R', {}}, QByteArray("\x01R\x03")},
        {{'S', {"", ""}}, QByteArray("\x01S\x02\x03")}, // Reset() with both fields left out
        {{'@', {"Hi"}}, QByteArray("\x01@Hi\x03")},
        {{'F', {"2", "10"}}, QByteArray("\x01" "F2\x02" "10\x03")},
        {{'!', {"\r\n"}}, QByteArray("\x01!\r\n\x03")},
        {{'V', {"40", "\x14"}}, QByteArray("\x01V40\x02\x14\x03")}, // an event code travels as its byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.Encode(), c.bytes) << c.bytes.toHex().toStdString();
        // The decoded message is encoded again and must give the same bytes, so no field may be
        // lost, not even an empty one.
        const auto decoded = PanelTalkMessage::Decode(c.bytes);
        ASSERT_TRUE(decoded) << c.bytes.toHex().toStdString();
        EXPECT_EQ(decoded->Encode(), c.bytes);
    }
    // Letters are case-sensitive.
    EXPECT_NE(PanelTalkMessage({'e', {}}).Encode(), PanelTalkMessage({'E', {}}).Encode());

    // In turn: nothing at all, no letter, no start byte, no end byte.
    for (const QByteArray& notAFrame : {QByteArray(), QByteArray("\x01\x03"), QByteArray("R\x03"), QByteArray("\x01R")})
        EXPECT_FALSE(PanelTalkMessage::Decode(notAFrame)) << notAFrame.toHex().toStdString();
}

TEST(PanelTalk, Replies)
{
    struct Case {
        PanelTalkReply reply;
        QByteArray bytes;
    };
    // Data is announced by 05 even when it is empty. The clock sends two digits each for year,
    // month, day, hour, minute and second, then the weekday counted from Monday as 0, so Tuesday
    // ends in 1 and Sunday in 6.
    const Case cases[] = {
        {PanelTalkReply::Event(20), QByteArray("\x14\x04")},
        {PanelTalkReply::Connect(), QByteArray("\x06\x04")},
        {PanelTalkReply::WithData(15, "42"), QByteArray("\x0F\x05" "42\x04")},
        {PanelTalkReply::WithData(15, ""), QByteArray("\x0F\x05\x04")}, // an empty entry confirmed
        {PanelTalkReply::WithData(254, "1"), QByteArray("\xFE\x05" "1\x04")},
        // Tuesday 9 July 2024, 15:30:45.
        {PanelTalkReply::Clock(QDateTime(QDate(2024, 7, 9), QTime(15, 30, 45))), QByteArray("\x07\x05" "2407091530451\x04")},
        {PanelTalkReply::Clock(QDateTime(QDate(2024, 7, 14), QTime(0, 0, 0))), QByteArray("\x07\x05" "2407140000006\x04")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.Encode(), c.bytes) << c.bytes.toHex().toStdString();
        EXPECT_EQ(PanelTalkReply::Decode(c.bytes), c.reply) << c.bytes.toHex().toStdString();
    }
    // In turn: no 04, 05 without a closing 04, data without 05, and a 04 in the middle of the
    // data.
    for (const QByteArray& bad : {QByteArray("\x14"), QByteArray("\x14\x05"), QByteArray("\x14" "ab\x04"), QByteArray("\x14\x05" "a\x04" "b\x04")})
        EXPECT_FALSE(PanelTalkReply::Decode(bad)) << bad.toHex().toStdString();
}

TEST(PanelTalk, EventCodes)
{
    // 6 and 7 are the fixed connect and clock codes. 4 and 5 can't be codes because they frame the
    // reply.
    for (int code : {6, 7, 14, 20, 254})
        EXPECT_TRUE(IsPanelEventCode(code)) << code;
    for (int code : {0, 4, 5, 8, 13, 255})
        EXPECT_FALSE(IsPanelEventCode(code)) << code;
}
