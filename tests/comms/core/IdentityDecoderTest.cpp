// The identification decoder, without a board: records handed over as the Board Type dialog
// does (event "H" while disconnected) and as status answers while connecting.
#include "RecordingBoardSetup.h"
#include "comms/core/BoardIdName.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/ProgramDownload.h"
#include "instructions/core/CurrentBoard.h"
#include "support/SessionInstructions.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

using test::Doubles;

class NoPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

// Byte numbers count from 1, so {10, 78} sets record[9]. Bytes not listed stay zero, and no number
// may exceed the length.
QByteArray Record(std::initializer_list<std::pair<int, int>> bytes, int length = 22)
{
    QByteArray record(length, char(0));
    // Byte 4 must not be zero or the decoder refuses the record, so a nonzero size is the default
    // here.
    record[3] = char(128); // data memory
    // Runs after the default is written, so a pair such as {4, 64} replaces the 128.
    for (const auto& [n, value] : bytes)
        record[n - 1] = char(value);
    return record;
}

class IdentityDecoderTest : public ::testing::Test {
protected:
    NoPoints points;
    StandInBoardAnalog analog;
    StandInCommsPanels panels;
    CommsWindowModel window{panels};
    // Shared by setup and listeners, so requests from both land in one list and their relative
    // order can be checked.
    test::RequestLog log;
    test::RecordingBoardSetup setup{log};
    test::RecordingLinkStateListeners listeners{log};
    CurrentBoard target{test::SessionInstructions()};
    ProgramRun programRun{State().shell};
    BoardIdentityDecoder decoder{window, setup, target, &programRun};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    // Declared last: it holds pointers to the members above, which must exist before it and
    // outlive it.
    CommsLink link{LinkParts{&points, &analog, &decoder, &window, &monitor, &terminal}};

    void SetUp() override
    {
        window.AttachLink(link);
        listeners.AttachTo(window);
        link.Load(); // at 9600 baud, with no port chosen
    }

    // Has effect just while the link is disconnected; tests of a connecting link call the decoder
    // directly.
    void Identify(const QByteArray& record) { link.fsmComms('H' + record); }

    QStringList Requests() const { return log.Requests(); }
    CallArgs ArgsOf(const QString& window, int code) const { return log.ArgsOf(window, code); }
};

TEST_F(IdentityDecoderTest, ShortOldBoardRecordWithDefaultsAndRequestOrder)
{
    // 16 bytes, ID 0, 8 inputs and 8 outputs.
    Identify(Record({{1, 2}, {2, 5}, {3, 16}, {5, 4}, {6, 8}, {7, 8}, {8, 3}, {9, 2}, {11, 1}, {12, 7}}, 16));
    // ID 0 does not name a board by itself; the input and output counts in bytes 6 and 7 (8 and 8)
    // lead to this name.
    EXPECT_EQ(target.CurrentBoardName(), "Ru36");
    EXPECT_EQ(decoder.NewBoardFlag(), 0);
    EXPECT_EQ(test::SessionInstructions().BoardDialect(), 0);
    EXPECT_EQ(link.Record().Identified, -1);
    // A record given by hand marks the board identified but leaves the link disconnected; the same
    // success while connecting ends in LinkStopped.
    EXPECT_EQ(link.LinkState(), LinkDisconnected);
    EXPECT_TRUE(link.Record().VerifyExclusions.isEmpty());
    const QStringList broadcast{"frmIOsim 5",   "frmAnalog 5", "frmVP 4", "frmMDI 3", "frmTimers 9",
                                "frmDataMem 5", "frmFPoint 5", "frmUV 3", "frmNVEM 21"};
    // Compares the whole log, so an extra, missing or moved request fails: five requests, the nine
    // of the broadcast, then four more.
    EXPECT_EQ(Requests(), QStringList({"frmCompiler 5", "frmDataMem 6", "frmVP 5", "frmTimers 10", "frmIOsim 8"}) +
                              broadcast +
                              QStringList({"frmDialects 4", "frmAnalog 8", "frmCompiler 9", "frmNVEM 22"}));
    // Numbers travel as one-character strings whose character code is the value: bytes 6, 7, 11
    // and 12, then the board's name.
    EXPECT_EQ(ArgsOf("frmIOsim", 8).list(), QStringList({QString(QChar(8)), QString(QChar(8)), QString(QChar(1)),
                                                         QString(QChar(7)), "Ru36"}));
    EXPECT_EQ(ArgsOf("frmTimers", 10).list(), QStringList({QString(QChar(3)), QString(QChar(2))}));
    // Dialects travel as decimal text with a leading blank, unlike the character codes above. The
    // record stops before bytes 17 and 18, which gives dialect 0.
    EXPECT_EQ(ArgsOf("frmDialects", 4).at(1), " 0");
    EXPECT_EQ(ArgsOf("frmAnalog", 8).charCode(1), 0);
    EXPECT_EQ(ArgsOf("frmNVEM", 22).list(), QStringList{QString(QChar(0))});
    EXPECT_EQ(ArgsOf("frmMDI", 3).at(1), " 0");
    // Byte 3 counts pages of 256 bytes, and 49 bytes are taken off: 16 * 256 - 49 = 4047.
    EXPECT_EQ(window.Shown().progMemSize, "Prog mem:4047 bytes");
    EXPECT_EQ(link.Status().FirmwareMajor, 2);
    EXPECT_EQ(link.Status().FirmwareMinor, 5);
}

TEST_F(IdentityDecoderTest, AnalogConfigurationByIdWithoutByte21)
{
    // A 20-byte record has no byte 21, so the code has to come from the ID in byte 10.
    for (const auto& [id, code] : {std::pair{12, 3}, {16, 0}, {9, 2}, {10, 2}, {15, 3}}) {
        // Emptied on each pass so that the arguments read below belong to this decode.
        log.Clear();
        Identify(Record({{10, id}}, 20));
        EXPECT_EQ(ArgsOf("frmAnalog", 8).charCode(1), code) << id;
    }
    log.Clear();
    Identify(Record({{10, 12}, {21, 7}}, 21));
    // Once byte 21 is there it wins: ID 12 alone gave 3, the byte gives 7.
    EXPECT_EQ(ArgsOf("frmAnalog", 8).charCode(1), 7);
}

TEST_F(IdentityDecoderTest, ProgramPagesZeroIsTheLargestAndPicksTheSecondFamily)
{
    // Zero pages stands for 256, the count that does not fit in a byte: 256 * 256 - 49 = 65487.
    // The ID is 78 in both records, so the page count alone changes the name.
    Identify(Record({{3, 0}, {10, 78}}));
    EXPECT_EQ(target.CurrentBoardName(), "Kex733+32Zendo");
    EXPECT_EQ(window.Shown().progMemSize, "Prog mem:65487 bytes");
    Identify(Record({{3, 100}, {10, 78}}));
    EXPECT_EQ(target.CurrentBoardName(), "Kex732+32Zendo");
}

TEST_F(IdentityDecoderTest, VerifySkipCodes)
{
    // The skipping codes come first, so 252 also shows that a later record clears the exclusions
    // left by 253.
    for (const auto& [code, skipped] : {std::pair{254, true}, {253, true}, {252, false}, {255, false}}) {
        Identify(Record({{20, code}}));
        // The link's record keeps the addresses as raw bytes, 2E and 2F; the download keeps the
        // same two as the integers 46 and 47.
        EXPECT_EQ(link.Record().VerifyExclusions, skipped ? QByteArray("\x2E\x2F") : QByteArray()) << code;
        EXPECT_EQ(link.Download().Record().VerifyExclusions, (skipped ? QList<int>{46, 47} : QList<int>{}))
            << "the download's read-back skips them: " << code;
    }
}

// What tells another board from the one identified: the bytes that describe the board, never
// the state of its last run-time error or its return stack, nor an answer without a record.
TEST(SameBoardRecord, TheBoardsOwnBytesDecideNotItsRunTimeErrorState)
{
    // The reference record. Each differing case below changes a single descriptive byte or the
    // length, except "another firmware", which changes bytes 1 and 2.
    const QByteArray identified = Record({{1, 3}, {2, 4}, {10, 76}, {18, 1}, {20, 254}});
    // Five more bytes after the 22 of the record; a longer answer still counts as the same board.
    const QByteArray returnStack = identified + QByteArray::fromHex("02 01 20 03 40");
    struct Case {
        const char* what;
        QByteArray record;
        bool same;
    };
    // Bytes 13 to 16 hold the run-time error and may differ. An empty or 15-byte answer is no
    // evidence of another board and counts as the same, but 19 bytes are enough to decode, and
    // there the lost byte 20 makes a difference.
    const Case cases[] = {
        {"the same record", identified, true},
        {"a run-time error recorded", Record({{1, 3}, {2, 4}, {10, 76}, {13, 1}, {14, 0x20}, {15, 7}, {16, 0x44}, {18, 1}, {20, 254}}), true},
        {"a return stack after it", returnStack, true},
        {"an answer without a record", QByteArray(), true},
        {"a record too short to decode", identified.left(15), true},
        {"another firmware", Record({{1, 2}, {2, 1}, {10, 76}, {18, 1}, {20, 254}}), false},
        {"another model", Record({{1, 3}, {2, 4}, {10, 77}, {18, 1}, {20, 254}}), false},
        {"another dialect", Record({{1, 3}, {2, 4}, {10, 76}, {18, 2}, {20, 254}}), false},
        {"no verify skip", Record({{1, 3}, {2, 4}, {10, 76}, {18, 1}}), false},
        {"a record of 19 bytes", identified.left(19), false},
        {"able to go to 38400 baud", Record({{1, 3}, {2, 4}, {10, 76}, {18, 1}, {19, 1}, {20, 254}}), false},
        {"another data memory", Record({{1, 3}, {2, 4}, {4, 64}, {10, 76}, {18, 1}, {20, 254}}), false},
        {"another page 0", Record({{1, 3}, {2, 4}, {10, 76}, {18, 1}, {20, 254}, {22, 2}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameBoardRecord(identified, c.record), c.same) << c.what;
}

TEST_F(IdentityDecoderTest, DialectAndPermanentMemoryRequest)
{
    // The dialects this program knows: up to 29, 100, 101 and 65535.
    setup.knownDialect = [](int d) { return d <= 29 || d == 100 || d == 101 || d == 65535; };
    // Byte 17 is the high half and byte 18 the low half: 255 * 256 + 255 = 65535.
    Identify(Record({{17, 255}, {18, 255}}));
    EXPECT_EQ(ArgsOf("frmDialects", 4).at(1), " 65535");
    EXPECT_EQ(test::SessionInstructions().BoardDialect(), 65535);
    // Dialect 65535 makes the decoder ask the board for its permanent memory: class byte C0
    // without payload, so the sum is C0 too.
    EXPECT_TRUE(monitor.lblTx.startsWith("Tx: C0 C0")) << monitor.lblTx.toStdString();
    // Cleared so that an empty label after the next decode proves that dialect 1 sends no such
    // request.
    monitor.lblTx.clear();
    Identify(Record({{17, 0}, {18, 1}}));
    EXPECT_EQ(test::SessionInstructions().BoardDialect(), 1);
    EXPECT_TRUE(monitor.lblTx.isEmpty());
    // A dialect this program does not know: the message, and dialect 0 recorded for the board.
    Identify(Record({{17, 0}, {18, 77}}));
    EXPECT_EQ(test::SessionInstructions().BoardDialect(), 0);
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown[0].text, UnknownDialectMessage);
}

TEST_F(IdentityDecoderTest, NewBoardMarksTheCaptionUntilTheNextRefresh)
{
    // Byte 19 is 0, so no speed switch is to be waited for and identification finishes within this
    // call.
    Identify(Record({{1, 3}, {2, 3}, {10, 11}, {19, 0}}));
    EXPECT_EQ(decoder.NewBoardFlag(), -1);
    // Identified at once: the buttons and caption were rebuilt, so the mark is gone.
    EXPECT_EQ(window.Shown().caption, "Module: Disc");
    // While a speed switch is pending the mark stays.
    link.SetLinkState(LinkConnecting);
    // Starts from 0, so the check further down shows that the decode did not mark the board
    // identified while the switch is pending.
    link.Record().Identified = 0;
    Identify(Record({{10, 11}, {19, 1}})); // ignored: "H" only while disconnected
    EXPECT_EQ(window.Shown().caption, "Module: Disc");
    link.fsmComms("s\x01" + Record({{1, 3}, {2, 3}, {10, 11}, {19, 1}})); // not in a reply phase: ignored
    // Called directly because the link is not waiting for a reply and fsmComms would drop the
    // record.
    decoder.DecodeIdentity(link, Record({{1, 3}, {2, 3}, {10, 11}, {19, 1}}));
    EXPECT_EQ(window.Shown().caption, "Module: ConnectingR");
    EXPECT_EQ(link.Record().Identified, 0);
    EXPECT_EQ(link.Record().BaudState, BaudSwitchAsked);
    // Byte 19 turns on CRC downloads at once, before the speed switch is complete; the next test
    // shows the same with the switch forbidden.
    EXPECT_TRUE(link.CrcDownloadMode());
}

TEST_F(IdentityDecoderTest, SpeedCapableBoardWithoutAllow38KIsIdentifiedAtOnce)
{
    // With 38400 forbidden there is no switch to wait for, so the same byte 19 leads straight to
    // LinkStopped.
    link.SetAllow38K(false);
    link.SetLinkState(LinkConnecting);
    decoder.DecodeIdentity(link, Record({{19, 1}, {15, 3}}));
    EXPECT_EQ(link.Record().Identified, -1);
    EXPECT_EQ(link.LinkState(), LinkStopped);
    EXPECT_TRUE(link.CrcDownloadMode());
    // The run-time error is reported with the identifying decode, the link timer paused for it.
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(Doubles().errorBox.shown[0].text.contains("Attempt to RETURN when not in a subroutine."));
    EXPECT_EQ(link.Record().ErrorCode, 3);
    // This test does not call StartTimer, and the report must not leave the timer running; the
    // next test covers one that was running before.
    EXPECT_FALSE(link.Timer1().isActive());
}

TEST_F(IdentityDecoderTest, ErrorReportRestoresTheRunningTimer)
{
    link.StartTimer();
    // The address is split over bytes 13 (high) and 14 (low): 01 and 2C give 012C. Byte 15 is the
    // error code, and zero there means no report.
    Identify(Record({{15, 1}, {16, 255}, {13, 1}, {14, 0x2C}}));
    EXPECT_TRUE(link.Timer1().isActive());
    EXPECT_EQ(link.Record().ErrorAddress, 0x012C);
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(link.Record().ReportText.contains("Error address  : '012C"));
    EXPECT_GE(Doubles().sounds.beeps, 1);
    // No error: no box.
    Identify(Record({}));
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
}

TEST_F(IdentityDecoderTest, RecordWithoutDataMemoryIsRefused)
{
    QByteArray record = Record({{10, 76}});
    // Byte 4 carries the data memory; this undoes the 128 that Record puts there.
    record[3] = 0;
    // Chosen by hand: refused each time, nothing applied.
    target.SetCurrentBoardName("Before");
    Identify(record);
    Identify(record);
    EXPECT_EQ(Doubles().errorBox.shown.size(), 2);
    EXPECT_EQ(Doubles().errorBox.shown[0].text, NoDataMemoryMessage);
    EXPECT_EQ(target.CurrentBoardName(), "Before");
    // Refusal comes before any request is sent, so not even the first of the usual series is
    // logged.
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(link.Record().Identified, 0);
    // From a board: once a connection, which stays connecting.
    link.SetLinkState(LinkConnecting);
    decoder.DecodeIdentity(link, record);
    decoder.DecodeIdentity(link, record);
    // Two boxes from the records given by hand plus one for both decodes while connecting: a board
    // that is polled repeatedly would otherwise raise a box per answer.
    EXPECT_EQ(Doubles().errorBox.shown.size(), 3);
    EXPECT_EQ(link.LinkState(), LinkConnecting);
    EXPECT_EQ(link.Record().Identified, 0);
    // A record shorter than 16 bytes changes nothing and says nothing.
    decoder.DecodeIdentity(link, Record({}, 15));
    EXPECT_EQ(Doubles().errorBox.shown.size(), 3);
}

TEST_F(IdentityDecoderTest, UnnamedIdsAndRarORSwitch)
{
    // ID 200 has no name of its own, so the program's general name is used; the command-line
    // switch below replaces it.
    Identify(Record({{10, 200}}));
    EXPECT_EQ(target.CurrentBoardName(), "Morva");
    State().shell.CommandArguments = {"x.txt", "/GoRarOR"};
    Identify(Record({{10, 200}}));
    EXPECT_EQ(target.CurrentBoardName(), "RAROR");
    // ID 0 with a sum the table lacks keeps the flag of the decode before.
    Identify(Record({{6, 1}, {7, 1}}));
    EXPECT_EQ(target.CurrentBoardName(), UnknownBoardName);
    // The -1 comes from the ID 200 records; a decode that finds no table entry does not reset the
    // flag.
    EXPECT_EQ(decoder.NewBoardFlag(), -1);
}

} // namespace
} // namespace morva
