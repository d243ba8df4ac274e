// The simulated board of the link tests on a pseudo-terminal, for trying the program by hand: it
// prints the device to open (and makes a link to it when asked), answers as a board of the family
// does, and misbehaves as told. What it holds is written to a file after each change.
//
//   build/release/bench/sim_board --link /tmp/board --high-speed --pace 38400 --dump /tmp/board.mem
//       [--memory prev.b1n] [--lost 2,5] [--late-dup 1] [--store-wrong-at 40] [--no-room]
//       [--late-ms 30] [--unplug-after 3] [--late-answers 600-1000] [--late-first 68:1300 [--overtaken]]
//       [--store-wrong 280:27,10] [--dup-right] [--unanswered 88] [--reset-at 5 --reset-erases 1]
//       [--identity 030364C8...] [--wrong-read-back 2E]
//       [--dialect 99] [--board-id 0 --inputs 50 --outputs 49] [--doubled 2,9] [--faults 0.02 --seed 7]
//       [--polls /tmp/polls.log]
//       [--late-copies 2] [--second-write-answers 80:-1] [--reads-back-after-reset] [--reset-after-storing]
//       [--answers-twice] [--lost-answers 20,45] [--doubled-answers 3,50]
//       [--kept-answer 808 [--store-wrong-after-kept] [--kept-said] [--kept-in-place]]
//       [--unasked-every 1000 [--unasked-wrong] [--unasked-burst 20]]
//       [--swap-on /tmp/swap --swap-to 020164C8... [--swap-silence 4000] [--swap-stuck 2E]]
//       [--flap-ms 150] [--stray-at-close 40] [--own-answers]
//       [--chatter 8011 --chatter-ms 20] [--answer-kinds 5] [--run-time-error 5]
//       [--burst-on /tmp/go --burst-bytes 1000000]
// Read-back numbers count from each load-mode command.
// Addresses are hexadecimal.
#include "SimulatedBoard.h"
#include "instructions/core/ProgramRules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTime>
#include <QTimer>
#include <cstdio>

namespace {

// Empty parts are skipped, and a part that is no number becomes 0, as toInt gives on failure: "2,
// 5,,x" yields 2, 5, 0. Empty text yields an empty list, so an option that was not given can be
// passed through without asking isSet first.
QList<int> Numbers(const QString& text)
{
    QList<int> numbers;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        numbers.append(part.trimmed().toInt());
    return numbers;
}

// "address:rest", the address hexadecimal.
std::pair<int, QString> AtAddress(const QString& text)
{
    // Only the first colon splits: "68:1300" gives address 0x68 (104) and the rest "1300". Without
    // a colon indexOf returns -1, for which left() returns the whole text, so all of it is read as
    // the address and the rest is empty.
    const qsizetype colon = text.indexOf(u':');
    return {text.left(colon).toInt(nullptr, 16), colon < 0 ? QString() : text.mid(colon + 1)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated board on a pseudo-terminal"));
    parser.addHelpOption();
    // No option here has a default value, so value() of one not given is empty and reads as 0 or
    // as an empty list. The settings below lean on that where 0 means nothing special, and ask
    // isSet where 0 would be a real address, block or record byte.
    const QCommandLineOption link(QStringLiteral("link"), "Make a link with this name to the device.", "path");
    const QCommandLineOption highSpeed(QStringLiteral("high-speed"), "A board that can take 38400 baud and CRC blocks.");
    const QCommandLineOption pace(QStringLiteral("pace"), "Carry the bytes at this speed each way.", "baud");
    const QCommandLineOption dump(QStringLiteral("dump"), "Write the memory to this file after each change.", "file");
    const QCommandLineOption memory(QStringLiteral("memory"), "Start with this image (an image file or raw) in memory.", "file");
    const QCommandLineOption lost(QStringLiteral("lost"), "Lose these blocks (numbers among the blocks heard).", "n,...");
    const QCommandLineOption lateDup(QStringLiteral("late-dup"), "Acknowledge these blocks once more, late.", "n,...");
    const QCommandLineOption wrongAt(QStringLiteral("store-wrong-at"), "Store the first block with this byte wrong.", "byte");
    const QCommandLineOption noRoom(QStringLiteral("no-room"), "Keep only 8 bytes of what comes while writing a block.");
    const QCommandLineOption lateMs(QStringLiteral("late-ms"), "Answer this late.", "ms");
    const QCommandLineOption unplug(QStringLiteral("unplug-after"), "Vanish this long after the first block.", "s");
    const QCommandLineOption lateAnswers(QStringLiteral("late-answers"), "Answer each this late, in order.", "ms-ms");
    const QCommandLineOption lateFirst(QStringLiteral("late-first"), "Answer the first read-back of an address this late.",
                                       "address:ms");
    const QCommandLineOption overtaken(QStringLiteral("overtaken"), "What follows a late first answer goes before it.");
    const QCommandLineOption storeWrong(QStringLiteral("store-wrong"),
                                        "Store the writes of a block with these bytes wrong (-1: right).", "address:n,...");
    const QCommandLineOption dupRight(QStringLiteral("dup-right"),
                                      "Send a late copy of a right answer after a rewrite stored its piece wrong.");
    const QCommandLineOption unanswered(QStringLiteral("unanswered"), "Never answer the read-back of this address.",
                                        "address");
    const QCommandLineOption resetAt(QStringLiteral("reset-at"), "Reset when this block arrives.", "n");
    const QCommandLineOption resetErases(QStringLiteral("reset-erases"),
                                         "At the reset, keep memory (0), erase it (1) or the last page (2).", "0|1|2");
    const QCommandLineOption identity(QStringLiteral("identity"), "Answer with this identity record instead.", "hex");
    const QCommandLineOption wrongReadBack(QStringLiteral("wrong-read-back"),
                                           "Answer every read-back of this address wrong (memory is right).", "address");
    // The help texts count the bytes of the record from 1, the code from 0: bytes 17 and 18 are
    // identity[16] and identity[17], byte 10 is identity[9].
    const QCommandLineOption dialect(QStringLiteral("dialect"), "The dialect its record names (bytes 17 and 18).", "n");
    const QCommandLineOption boardId(QStringLiteral("board-id"), "The board ID of its record (byte 10).", "n");
    const QCommandLineOption inputs(QStringLiteral("inputs"), "The inputs of its record (byte 6).", "n");
    const QCommandLineOption outputs(QStringLiteral("outputs"), "The outputs of its record (byte 7).", "n");
    const QCommandLineOption doubled(QStringLiteral("doubled"), "Acknowledge these blocks twice.", "n,...");
    const QCommandLineOption faults(QStringLiteral("faults"), "Each block and read-back goes wrong with this chance.",
                                    "chance");
    const QCommandLineOption seed(QStringLiteral("seed"), "The seed of the random faults.", "n");
    const QCommandLineOption polls(QStringLiteral("polls"), "Append the time of each status poll heard to this file.",
                                   "file");
    const QCommandLineOption lateCopies(QStringLiteral("late-copies"), "Send a late first answer this many times.", "n");
    const QCommandLineOption secondWrite(QStringLiteral("second-write-answers"),
                                         "Answer the read-backs of an address after its block's second write this "
                                         "late (-1: never).",
                                         "address:ms");
    const QCommandLineOption readsBack(QStringLiteral("reads-back-after-reset"), "Answer read-backs after the reset.");
    const QCommandLineOption resetAfter(QStringLiteral("reset-after-storing"),
                                        "Reset right after storing and acknowledging the reset-at block.");
    const QCommandLineOption twice(QStringLiteral("answers-twice"), "Send every reply twice while in load mode.");
    const QCommandLineOption lostAnswers(QStringLiteral("lost-answers"),
                                         "Lose the answers to these read-backs (numbers in each download).", "n,...");
    const QCommandLineOption doubledAnswers(QStringLiteral("doubled-answers"),
                                            "Answer these read-backs twice (numbers in each download).", "n,...");
    const QCommandLineOption kept(QStringLiteral("kept-answer"),
                                  "Keep back the answer to the next read-back of this address until the first "
                                  "read-back of it after the next load-mode command, then send it right before its "
                                  "own.",
                                  "address");
    const QCommandLineOption wrongAfterKept(QStringLiteral("store-wrong-after-kept"),
                                            "Apply --store-wrong only once the answer has been kept back (to the "
                                            "download after it).");
    const QCommandLineOption swapOn(QStringLiteral("swap-on"),
                                    "When this file appears, another board takes this one's place on the line, "
                                    "with no error the line shows.",
                                    "file");
    const QCommandLineOption swapTo(QStringLiteral("swap-to"), "The identity record of the board that takes its place.",
                                    "hex");
    const QCommandLineOption swapSilence(QStringLiteral("swap-silence"), "The line is silent this long meanwhile.", "ms");
    const QCommandLineOption swapStuck(QStringLiteral("swap-stuck"),
                                       "The other board's byte at this address keeps the complement of what is written.",
                                       "address");
    parser.addOptions({swapOn, swapTo, swapSilence, swapStuck});
    const QCommandLineOption flap(QStringLiteral("flap-ms"),
                                  "Its record changes this often (byte 21 toggles), as on a loose cable.", "ms");
    const QCommandLineOption strayAtClose(QStringLiteral("stray-at-close"),
                                          "At the first status poll after each load-mode command (the one that closes "
                                          "the download), memory turns wrong at this address + 2, and a copy of its "
                                          "last status answer goes out, then its own answer to a read-back of the "
                                          "address, before the poll's answer.",
                                          "address");
    const QCommandLineOption ownAnswers(QStringLiteral("own-answers"),
                                        "Answer status poll challenges by a function of its own, not the peer test's.");
    parser.addOptions({flap, strayAtClose, ownAnswers});
    const QCommandLineOption chatter(QStringLiteral("chatter"),
                                     "Send this message all the time, asked or not (a control acknowledgement "
                                     "8011, an extended reply E003).",
                                     "hex");
    const QCommandLineOption chatterMs(QStringLiteral("chatter-ms"), "Send it this often.", "ms");
    const QCommandLineOption answerKinds(QStringLiteral("answer-kinds"),
                                         "Answer status poll challenges with only this many answers (1: the same "
                                         "answer to every challenge).",
                                         "n");
    const QCommandLineOption keptInPlace(QStringLiteral("kept-in-place"),
                                         "The kept answer goes out in place of the board's own, which is lost.");
    const QCommandLineOption runTimeError(QStringLiteral("run-time-error"),
                                          "Its program stopped on this error code at address 1; with --flap-ms the "
                                          "address goes from 1 to 2 and back as well.",
                                          "code");
    const QCommandLineOption burstOn(QStringLiteral("burst-on"),
                                     "When this file appears, send --burst-bytes of live memory replies at once.",
                                     "file");
    const QCommandLineOption burstBytes(QStringLiteral("burst-bytes"), "How many bytes the burst holds.", "n");
    parser.addOptions({chatter, chatterMs, answerKinds, keptInPlace, runTimeError, burstOn, burstBytes});
    const QCommandLineOption keptSaid(QStringLiteral("kept-said"),
                                      "Answer the kept read-back at the time as well: what is kept is a second copy.");
    const QCommandLineOption unaskedEvery(QStringLiteral("unasked-every"),
                                          "While in load mode, send read-back answers nobody asked for, of pieces "
                                          "stored already, this often.",
                                          "ms");
    const QCommandLineOption unaskedWrong(QStringLiteral("unasked-wrong"),
                                          "Those answers read one byte otherwise than memory holds.");
    const QCommandLineOption unaskedBurst(QStringLiteral("unasked-burst"), "This many of them each time.", "n");
    parser.addOptions({keptSaid, unaskedEvery, unaskedWrong, unaskedBurst, link, highSpeed, pace, dump, memory, lost, lateDup, wrongAt, noRoom, lateMs, unplug, lateAnswers,
                       lateFirst, overtaken, storeWrong, dupRight, unanswered, resetAt, resetErases, identity,
                       wrongReadBack, dialect, boardId, inputs, outputs, doubled, faults, seed, polls, lateCopies,
                       secondWrite, readsBack, resetAfter, twice, lostAnswers, doubledAnswers, kept,
                       wrongAfterKept});
    // Every option must have been added before this call. It ends the program itself on --help or
    // an option it does not know, so nothing below runs with a command line that was only half
    // understood.
    parser.process(app);

    morva::test::SimulatedBoard board;
    // The record is built up in layers, and the order matters: the defaults first, then a whole
    // record from --identity, then the options for single bytes, which change whichever record is
    // there by then.
    board.identity = morva::test::BoardIdentityRecord(parser.isSet(highSpeed) ? 1 : 0);
    // What the program's identification needs besides: data memory, a subroutine stack, timers.
    board.identity[3] = char(250);
    board.identity[4] = 16;
    board.identity[7] = 4;
    board.identity[8] = 4;
    // Replaces the whole record, the bytes set just above included. The record given has to be
    // long enough for the single-byte options used with it: 18 bytes for --dialect, 21 for
    // --flap-ms.
    if (parser.isSet(identity))
        board.identity = QByteArray::fromHex(parser.value(identity).toLatin1());
    // Address 0 is a real address, so the field is touched only when the option was given; the
    // swap further down puts -1 there to turn the fault off.
    if (parser.isSet(wrongReadBack))
        board.wrongReadBackAt = parser.value(wrongReadBack).toInt(nullptr, 16);
    if (parser.isSet(dialect)) {
        // High byte first: 99 is stored as 0, 99 and 300 as 1, 44.
        const int number = parser.value(dialect).toInt();
        board.identity[16] = char(number / 256);
        board.identity[17] = char(number % 256);
    }
    if (parser.isSet(boardId))
        board.identity[9] = char(parser.value(boardId).toInt());
    if (parser.isSet(inputs))
        board.identity[5] = char(parser.value(inputs).toInt());
    if (parser.isSet(outputs))
        board.identity[6] = char(parser.value(outputs).toInt());
    board.doubledAcks = Numbers(parser.value(doubled));
    board.faultChance = parser.value(faults).toDouble();
    if (parser.isSet(seed))
        board.SeedFaults(parser.value(seed).toUInt());
    board.paceBaud = parser.value(pace).toInt();
    board.delayMs = parser.value(lateMs).toInt();
    board.lostBlocks = Numbers(parser.value(lost));
    board.lateDuplicateAcks = Numbers(parser.value(lateDup));
    // Both fields are set together: one block to store wrong, and the place of the wrong byte. The
    // byte is read as a decimal number, unlike the addresses of the other options.
    if (parser.isSet(wrongAt)) {
        board.corruptStores = 1;
        board.corruptStoreAt = parser.value(wrongAt).toInt();
    }
    if (parser.isSet(noRoom))
        board.roomWhileWriting = 8;
    if (parser.isSet(lateAnswers)) {
        // "600-1000" gives the range 600 to 1000. A single number such as "600" has no second
        // part, so the first is used for both ends and the delay is constant.
        const QStringList range = parser.value(lateAnswers).split(u'-');
        board.lateFromMs = range.value(0).toInt();
        board.lateToMs = range.value(1, range.value(0)).toInt();
    }
    // The option may be given several times, once for each address; for an address given twice the
    // last one counts.
    for (const QString& value : parser.values(lateFirst)) {
        const auto [address, ms] = AtAddress(value);
        board.lateFirstAnswers[address] = ms.toInt();
    }
    // Collected apart from the board because they may have to wait: with --store-wrong-after-kept
    // the watch timer hands them over only once an answer has been kept back.
    QHash<int, QList<int>> wrongStores;
    for (const QString& value : parser.values(storeWrong)) {
        const auto [address, bytes] = AtAddress(value);
        wrongStores[address] = Numbers(bytes);
    }
    const bool wrongLater = parser.isSet(wrongAfterKept);
    if (!wrongLater)
        board.wrongStoresAt = wrongStores;
    board.lostAnswers = Numbers(parser.value(lostAnswers));
    board.doubledAnswers = Numbers(parser.value(doubledAnswers));
    if (parser.isSet(kept))
        board.keptAnswerAddress = parser.value(kept).toInt(nullptr, 16);
    board.keptAnswerSaid = parser.isSet(keptSaid);
    board.keptAnswerInPlace = parser.isSet(keptInPlace);
    board.lateFirstOvertaken = parser.isSet(overtaken);
    board.duplicateRightAnswers = parser.isSet(dupRight);
    if (parser.isSet(unanswered))
        board.unansweredAddress = parser.value(unanswered).toInt(nullptr, 16);
    // Set only when given, because 0 would count as a block number: the watch timer takes any
    // value from 0 up as a reset still to be reported, and -1 as none.
    if (parser.isSet(resetAt))
        board.resetAtBlock = parser.value(resetAt).toInt();
    board.resetErases = parser.value(resetErases).toInt();
    // Without the option the count reads as 0, which is raised to 1 so that a late first answer
    // still goes out once.
    board.lateFirstCopies = qMax(1, parser.value(lateCopies).toInt());
    for (const QString& value : parser.values(secondWrite)) {
        const auto [address, ms] = AtAddress(value);
        board.secondWriteAnswersLate[address] = ms.toInt();
    }
    board.readsBackAfterReset = parser.isSet(readsBack);
    board.resetAfterStoring = parser.isSet(resetAfter);
    // Not handed to the board here: the watch timer turns the doubling on and off as load mode
    // comes and goes.
    const bool answersTwice = parser.isSet(twice);
    if (parser.isSet(memory)) {
        QFile file(parser.value(memory));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        QByteArray bytes = file.readAll();
        // An image file: its format byte (kind 126) and its 3-byte trailer around the image.
        if (bytes.size() > 4 && (quint8(bytes[0]) & 0x7F) == 126)
            bytes = bytes.mid(1, bytes.size() - 4);
        const QByteArray image = morva::StampImageLength(bytes);
        // Takes the place of as many bytes as the image holds, so memory keeps its size and its
        // contents past the image as long as the image fits in it.
        board.memory.replace(0, image.size(), image);
    }
    if (parser.isSet(link)) {
        // A link cannot be made over an existing name, and the one from an earlier run may still
        // be there, pointing to that run's device. Whatever has this name is removed, so the path
        // must be one to spare.
        QFile::remove(parser.value(link));
        if (!QFile::link(board.DevicePath(), parser.value(link))) {
            std::fprintf(stderr, "cannot make the link %s\n", qPrintable(parser.value(link)));
            return 1;
        }
    }
    // Printed after the link is made, so whoever waits for this line can use either name at once.
    // The flush matters when the output goes to a pipe or a file, where the line would otherwise
    // stay in the buffer while the event loop runs.
    std::printf("%s\n", qPrintable(board.DevicePath()));
    std::fflush(stdout);

    // Writes the whole memory anew each time, as opening with WriteOnly empties the file. isSet is
    // asked first so that without --dump no file is opened.
    const auto writeDump = [&] {
        QFile file(parser.value(dump));
        if (parser.isSet(dump) && file.open(QIODevice::WriteOnly))
            file.write(board.memory);
    };
    // Differs from any real count, so the first tick of the watch timer already reports the counts
    // and writes the dump, with the starting image in it, before a block has come.
    int stored = -1;
    bool unplugged = false;
    bool swapped = false;
    bool keptTold = false;
    // Positions in board.heard up to which the commands have been looked at. The poll log and the
    // read-back count each keep their own, as does the stray answer further down, so that each
    // sees every command once whatever the others have consumed.
    qsizetype commandsSeen = 0;
    qsizetype loadModesSeenUpTo = 0;
    QTimer watch;
    // Compares the board's state with what was seen at the last tick and acts on the differences.
    // The timers all run in the event loop of this thread, one callback after another, so they
    // share the variables of main without locks; those variables live until exec() returns.
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        // Each load-mode command (80 01) sets the count back once, so the numbers of
        // --lost-answers and --doubled-answers start again with every download.
        for (; loadModesSeenUpTo < board.heard.size(); ++loadModesSeenUpTo) {
            if (board.heard[loadModesSeenUpTo] == QByteArray("\x80\x01", 2))
                board.readBacksHeard = 0;
        }
        // Happens once, at the first tick that finds the answer kept. Handing over the wrong
        // stores only now keeps the download in which the answer was kept back free of them up to
        // this point.
        if (board.AnswerKept() && !keptTold) {
            keptTold = true;
            if (wrongLater)
                board.wrongStoresAt = wrongStores;
            std::printf("answer kept back\n");
            std::fflush(stdout);
        }
        if (parser.isSet(polls)) {
            QFile file(parser.value(polls));
            // The file is opened only when something new was heard, and for appending, so earlier
            // lines stay.
            if (board.heard.size() > commandsSeen && file.open(QIODevice::Append)) {
                // The time is that of the tick, not of the poll itself: polls found in one tick
                // share it, and it can lag by about the timer's interval.
                const QByteArray now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
                for (qsizetype i = commandsSeen; i < board.heard.size(); ++i) {
                    if (board.heard[i].startsWith(char(0x60)))
                        file.write(now + " poll\n");
                }
            }
            commandsSeen = board.heard.size();
        }
        // Follows load mode at each tick, so replies outside load mode go out once even with
        // --answers-twice.
        board.doubledReplies = answersTwice && board.loadMode;
        if (board.restarted && board.resetAtBlock >= 0) {
            // Marks the reset as told; without this the line would be printed again at every tick
            // for as long as restarted stays set.
            board.resetAtBlock = -1;
            std::printf("reset\n");
            std::fflush(stdout);
        }
        // Tests for any difference, not just growth, so a count that falls back is reported too.
        // The dump is tied to this count: code that changes memory without storing a block has to
        // call writeDump itself.
        if (board.blocksStored != stored) {
            stored = board.blocksStored;
            std::printf("blocks heard %d, stored %d, lost while writing %d\n", board.blocksHeard, board.blocksStored,
                        board.droppedWhileWriting);
            std::fflush(stdout);
            writeDump();
        }
        if (parser.isSet(swapOn) && !swapped && QFile::exists(parser.value(swapOn))) {
            // Fresh from power-up: out of load mode, at 9600 baud, memory of its own.
            swapped = true;
            board.silent = true;
            std::printf("the board is taken away\n");
            std::fflush(stdout);
            // The board stays silent until this fires. Without --swap-silence the delay is 0 and
            // the other board answers as soon as the event loop comes round.
            QTimer::singleShot(parser.value(swapSilence).toInt(), &app, [&] {
                board.identity = QByteArray::fromHex(parser.value(swapTo).toLatin1());
                board.loadMode = false;
                board.running = false;
                board.speed = 9600;
                board.memory.fill(char(0xFF));
                // The faults belonged to the board that was taken away: -1 and the empty table
                // turn them off. Only --swap-stuck gives the new one a fault of its own, -1 again
                // meaning no stuck address.
                board.wrongReadBackAt = -1;
                board.wrongStoresAt.clear();
                board.stuckAddress = parser.isSet(swapStuck) ? parser.value(swapStuck).toInt(nullptr, 16) : -1;
                board.silent = false;
                std::printf("another board answers\n");
                std::fflush(stdout);
            });
        }
        if (parser.isSet(unplug) && !unplugged && board.blocksHeard > 0) {
            unplugged = true;
            // Seconds may have a fraction: 1.5 becomes 1500 ms. They count from the tick that
            // first saw a block, and the flag keeps later ticks from starting the delay again.
            QTimer::singleShot(int(parser.value(unplug).toDouble() * 1000), &app, [&] {
                board.Vanish();
                std::printf("unplugged\n");
                std::fflush(stdout);
            });
        }
    });
    // Ticks more often with --answers-twice, so that the doubling follows a change of load mode
    // within about 20 ms instead of 50.
    watch.start(answersTwice ? 20 : 50);
    // Unasked answers: of pieces in the first blocksStored * 8 bytes, in turn, as memory holds them.
    QTimer unasked;
    int unaskedSent = 0;
    QObject::connect(&unasked, &QTimer::timeout, &app, [&] {
        // With no block stored there is no piece to answer with, and the remainder taken below
        // would divide by zero.
        if (!board.loadMode || board.blocksStored == 0)
            return;
        const int burst = qMax(1, parser.value(unaskedBurst).toInt());
        for (int i = 0; i < burst; ++i) {
            // Steps on by 40 bytes, five pieces of 8, and wraps at the end of what is stored. With
            // 12 blocks (96 bytes) the addresses run 0, 40, 80, 24, 64, 8: always the start of a
            // piece.
            const int at = (unaskedSent * 40) % (board.blocksStored * 8) / 8 * 8;
            // A read-back answer is A0, the address with its high byte first, then 8 bytes of
            // memory; address 808 goes out as A0 03 28. The QByteArray in the second place makes
            // the + join bytes, where two chars would be added as numbers.
            QByteArray answer = char(0xA0) + QByteArray(1, char(at / 256)) + char(at % 256) + board.memory.mid(at, 8);
            // The 3 skips the A0 and the address, so only data is altered. The wrong byte moves on
            // by one with each answer, and its complement is sure to differ from what memory
            // holds.
            if (parser.isSet(unaskedWrong))
                answer[3 + unaskedSent % 8] = char(~quint8(answer[3 + unaskedSent % 8]));
            board.Send(answer);
            ++unaskedSent;
        }
        std::printf("unasked answers sent %d\n", unaskedSent);
        std::fflush(stdout);
    });
    if (parser.isSet(unaskedEvery))
        unasked.start(parser.value(unaskedEvery).toInt());
    QTimer flapping;
    if (parser.isSet(runTimeError)) {
        // The address is stored high byte first, here 1, followed by the error code. This comes
        // after the identity options, so it also applies to a record given with --identity.
        board.identity[12] = 0;
        board.identity[13] = 1;
        board.identity[14] = char(parser.value(runTimeError).toInt());
    }
    QObject::connect(&flapping, &QTimer::timeout, &app, [&] {
        board.identity[20] = char(quint8(board.identity[20]) ^ 1);
        // XOR with 3 swaps 1 and 2: 1 ^ 3 = 2 and 2 ^ 3 = 1. It relies on the 1 put there above.
        if (parser.isSet(runTimeError))
            board.identity[13] = char(quint8(board.identity[13]) ^ 3);
    });
    board.wrongAnswer = parser.isSet(ownAnswers);
    if (parser.isSet(answerKinds)) {
        const int kinds = qMax(1, parser.value(answerKinds).toInt());
        // With 5 kinds the answers are 0x40 to 0x44, challenge 7 giving 0x42; with 1 kind it is
        // 0x40 for every challenge. kinds is at least 1 to keep the remainder defined, and is
        // captured by value because it is gone once this block ends.
        board.answerFunction = [kinds](quint8 challenge) { return quint8(0x40 + challenge % kinds); };
    }
    if (parser.isSet(flap))
        flapping.start(parser.value(flap).toInt());
    QTimer chatting;
    const QByteArray chat = QByteArray::fromHex(parser.value(chatter).toLatin1());
    QObject::connect(&chatting, &QTimer::timeout, &app, [&] { board.Send(chat); });
    // Without --chatter the message is empty and the timer never starts. The interval is raised to
    // at least 1 ms, as a timer at 0 would fire on every turn of the event loop.
    if (!chat.isEmpty())
        chatting.start(qMax(1, parser.value(chatterMs).toInt()));
    QTimer bursting;
    QObject::connect(&bursting, &QTimer::timeout, &app, [&] {
        if (!QFile::exists(parser.value(burstOn)))
            return;
        // Stopped before sending, so the burst goes out once even though the file stays where it
        // is.
        bursting.stop();
        // The length has to be given: the third byte is zero, and without a length the array would
        // end before it.
        const QByteArray reply("\xE0\x03\x00\x01\x02\x03", 6);
        QByteArray burst;
        // Holds whole replies only, so it may run past the size asked: 1000000 bytes become 166667
        // replies, 1000002 bytes. Without --burst-bytes nothing is sent.
        while (burst.size() < parser.value(burstBytes).toLongLong())
            burst += reply;
        for (qsizetype at = 0; at < burst.size(); at += reply.size())
            board.Send(burst.mid(at, reply.size()));
        std::printf("burst of %lld bytes sent\n", static_cast<long long>(burst.size()));
        std::fflush(stdout);
    });
    if (parser.isSet(burstOn))
        bursting.start(50);
    // Declared outside the block below because the callback refers to it long after that block has
    // ended; the address is captured by value for the same reason.
    qsizetype strayHeardUpTo = 0;
    if (parser.isSet(strayAtClose)) {
        const int at = parser.value(strayAtClose).toInt(nullptr, 16);
        board.onStatusPoll = [&board, &strayHeardUpTo, &writeDump, at] {
            bool loadModeSince = false;
            // Looks through all that was heard since the last call for a load-mode command. The
            // position moves on even when the callback then returns, so one command sets off the
            // stray answers at most once.
            for (; strayHeardUpTo < board.heard.size(); ++strayHeardUpTo)
                loadModeSince = loadModeSince || board.heard[strayHeardUpTo] == QByteArray("\x80\x01", 2);
            if (!loadModeSince || !board.loadMode)
                return;
            // The byte is changed before the read-back below is put together, so that answer shows
            // the wrong value. No block was stored, so the watch timer would not notice the
            // change, and the dump is written here.
            board.memory[at + 2] = char(~quint8(board.memory[at + 2]));
            writeDump();
            board.Send(board.lastStatusAnswer);
            board.Send(char(0xA0) + QByteArray(1, char(at / 256)) + char(at % 256) + board.memory.mid(at, 8));
            std::printf("stray status answer and a late read-back of %04X sent\n", at);
            std::fflush(stdout);
        };
    }
    return app.exec();
}
