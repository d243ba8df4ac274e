/*
 * Plays the board on the master end of a pseudo-terminal, driven by the Qt event loop: a socket
 * notifier brings in bytes and timers release delayed replies. OnReadable cuts the bytes into
 * frames and drops those the board could not have heard; Handle checks the rest and dispatches
 * them by class. Program blocks are first counted by BlockArrives, then stored, then marked as
 * being written, and only then acknowledged, because the later steps use the block number and busy
 * time set before them. Answers pass through Reply, which applies the fault knobs and decides
 * whether the bytes go out now, after a delay, after the block write or through the late queue.
 * The counter pending covers those waits on the real clock, so that LineIdle can tell when nothing
 * is outstanding.
 */
#include "SimulatedBoard.h"
#include "support/RawPty.h"

#include "comms/core/PeerTest.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace morva::test {

namespace {

// EscapeBody removes this value from frame bodies, so on the wire it can only mark a frame's edge.
constexpr char Delimiter = char(0xFF);

// An escaped byte becomes FE followed by its complement: FF gives FE 00 and FE gives FE 01. The
// lengths are passed explicitly because the first pair contains a zero byte, which would end a
// plain C string.
QByteArray EscapeBody(const QByteArray& body)
{
    QByteArray out;
    for (char c : body) {
        if (quint8(c) == 0xFF)
            out.append("\xFE\x00", 2);
        else if (quint8(c) == 0xFE)
            out.append("\xFE\x01", 2);
        else
            out.append(c);
    }
    return out;
}

// Inverts the byte after each FE, so FE 01 becomes FE again. An FE with nothing behind it is read
// as FF.
QByteArray UnescapeBody(const QByteArray& body)
{
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (quint8(body[i]) != 0xFE)
            out.append(body[i]);
        else if (i + 1 < body.size())
            out.append(char(~quint8(body[++i])));
        else
            out.append(Delimiter);
    }
    return out;
}

// Bitwise CRC with the reflected polynomial 0xA001 and start value 0xFFFF. Run over data followed
// by its own CRC, low byte first, it yields 0, which CrcBlock relies on.
quint16 Crc16Modbus(const QByteArray& bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

} // namespace

QByteArray BoardIdentityRecord(int highSpeed)
{
    QByteArray record(22, char(0));
    record[0] = 3;  // firmware
    record[1] = 10;
    record[5] = 19; // inputs
    record[6] = 22; // outputs
    record[9] = 76; // board ID
    // Index 18 is byte 19 counted from one. Handle agrees to the higher speed only when it is
    // above 0.
    record[18] = char(highSpeed);
    return record;
}

SimulatedBoard::SimulatedBoard()
    : identity(BoardIdentityRecord(0))
{
    const RawPty pty = OpenRawPty(B9600);
    master_ = pty.master;
    slave_ = pty.slave;
    path_ = pty.path;
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SimulatedBoard::OnReadable);
    lateTimer_ = new QTimer(this);
    lateTimer_->setSingleShot(true);
    lateTimer_->setTimerType(Qt::PreciseTimer);
    connect(lateTimer_, &QTimer::timeout, this, &SimulatedBoard::ReleaseLate);
    lineClock_.start();
}

SimulatedBoard::~SimulatedBoard()
{
    // Vanish moves the slave descriptor into heldSlave_, so it has to run before that one is
    // closed. A second call after an earlier Vanish finds nothing left to do.
    Vanish();
    if (heldSlave_ >= 0)
        ::close(heldSlave_);
}

// The board's own end of the slave stays open until the board goes: the pty's number is then not
// given to another process before the link here has closed the port and dropped its lock file,
// which another process opening the same device name would otherwise find and fail on.
void SimulatedBoard::Vanish()
{
    // The notifier goes before its descriptor is closed; otherwise it would watch a closed number,
    // or one already reused.
    delete notifier_;
    notifier_ = nullptr;
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        heldSlave_ = slave_;
    master_ = slave_ = -1;
}

namespace {

// Whether a byte waits to be read. poll() on a terminal first delivers what is still on its way
// inside the kernel, which the byte count of FIONREAD does not see. A hung-up line reads as
// readable for ever but carries nothing.
bool Readable(int fd)
{
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

} // namespace

bool SimulatedBoard::LineIdle() const
{
    // Bytes readable at the slave end are replies the program has not taken yet. After Vanish the
    // slave is reached through heldSlave_, and the closed master counts as having nothing to read.
    return pending == 0 && !Readable(master_) && !Readable(slave_ >= 0 ? slave_ : heldSlave_);
}

bool SimulatedBoard::HeardAll() const
{
    return !Readable(master_);
}

// Asks the slave's terminal settings, which the program changes when it sets its port. The results
// 0 (no slave) and -1 (another speed) match neither speed the board runs at, so OnReadable then
// counts frames as heard at the wrong speed.
int SimulatedBoard::LineSpeed() const
{
    termios t{};
    if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0)
        return 0;
    switch (cfgetospeed(&t)) {
    case B9600:
        return 9600;
    case B38400:
        return 38400;
    default:
        return -1;
    }
}

// Packs the class into the top three bits of the first byte and the payload length into the low
// five, so a payload may have at most 31 bytes and the message must not be empty. The message 80
// 02 becomes body 81 02 with sum 83, on the wire FF 81 02 83 FF. The sum is taken before escaping.
QByteArray SimulatedBoard::Encode(const QByteArray& message, bool badSum)
{
    QByteArray body;
    const QByteArray payload = message.mid(1);
    body.append(char((quint8(message[0]) & 0xE0) | payload.size()));
    body.append(payload);
    int sum = 0;
    for (char c : body)
        sum += quint8(c);
    body.append(char((sum + (badSum ? 1 : 0)) & 0xFF));
    return Delimiter + EscapeBody(body) + Delimiter;
}

void SimulatedBoard::OnReadable()
{
    char chunk[512];
    for (;;) {
        // Reads until nothing more comes, which needs a master descriptor that does not block.
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0)
            break;
        activity += n;
        bytesHeard += n;
        buffer_.append(chunk, n);
    }
    for (;;) {
        // The closing delimiter of the previous frame is still in the buffer and is dropped here,
        // so two frames may share one delimiter. A frame without its end stays buffered until more
        // bytes arrive.
        while (buffer_.startsWith(Delimiter))
            buffer_.remove(0, 1);
        const qsizetype end = buffer_.indexOf(Delimiter);
        if (end < 0)
            break;
        const QByteArray body = UnescapeBody(buffer_.left(end));
        // Taken from the escaped length, since pacing and the room left while writing depend on
        // the bytes really sent.
        commandWireBytes_ = end + 2; // with its two delimiters
        buffer_.remove(0, end);
        if (paceBaud > 0) {
            // A command starts on the line no earlier than the end of the one before it, even if
            // both arrived in a single read.
            commandHeardAt_ = std::max(NowMs(), commandHeardAt_) + WireMs(commandWireBytes_);
        }
        // Checked frame by frame, because a command handled earlier in this loop may have changed
        // the speed.
        if (LineSpeed() != speed) {
            ++heardAtWrongSpeed;
            continue;
        }
        if (!KeptWhileWriting(commandWireBytes_)) {
            ++droppedWhileWriting;
            continue;
        }
        Handle(body);
    }
}

void SimulatedBoard::Handle(const QByteArray& body)
{
    // CRC blocks carry no byte sum, so they must be picked out before the sum check. Their 134
    // bytes are 2 of head, 2 of address, 128 of data and 2 of CRC.
    if (body.size() == 134 && body.startsWith("\xE0\x0E")) {
        blockBytesHeard += commandWireBytes_;
        heard.append("CRC" + body);
        CrcBlock(body);
        return;
    }
    int sum = 0;
    for (qsizetype i = 0; i + 1 < body.size(); ++i)
        sum += quint8(body[i]);
    // A frame that is too short or has a wrong sum is ignored without any reply and is not listed
    // in heard. The size test comes first because back() needs a byte.
    if (body.size() < 2 || (sum & 0xFF) != quint8(body.back()))
        return;
    const quint8 cls = quint8(body[0]) & 0xE0;
    const QByteArray payload = body.mid(1, body.size() - 2);
    heard.append(char(cls) + payload);
    // Missing payload bytes read as 0, so a short command takes the path of one padded with zeros.
    auto byteAt = [&payload](int i) { return i < payload.size() ? quint8(payload[i]) : 0; };
    switch (cls) {
    case 0x60: {
        const quint8 challenge = byteAt(0);
        quint8 answer = challenge == 0 ? 0 : PeerAnswer(challenge);
        if (wrongAnswer)
            answer = quint8(answer + 1);
        // Comes last and so replaces the answer altogether, including the change made by
        // wrongAnswer.
        if (answerFunction)
            answer = answerFunction(challenge);
        // Runs before identity is read, so a callback that changes the record already affects this
        // answer.
        if (onStatusPoll)
            onStatusPoll();
        lastStatusAnswer = QByteArray(1, char(0x60)) + char(answer) + identity;
        Reply(lastStatusAnswer);
        break;
    }
    case 0x80:
        switch (byteAt(0)) {
        case 0x01:
            // A new download: the knobs count writes and answers from here.
            keptAnswerDue_ = !keptAnswer_.isEmpty();
            // This command gets no reply. Clearing restarted also lets read-backs be answered
            // again after a reset.
            loadMode = true;
            restarted = false;
            storesAt_.clear();
            readsAt_.clear();
            lateAnswered_.clear();
            lastAnswers_.clear();
            duplicatesDue_.clear();
            break;
        case 0x00:
            running = true;
            loadMode = false;
            if (!withholdRunAck)
                Reply(QByteArray("\x80\x00", 2));
            speed = 9600;
            break;
        case 0x02:
            Reply(QByteArray("\x80\x02", 2)); // data memory kept in permanent memory
            break;
        case 0x03:
            // A board whose record has 0 here, such as the default one, says nothing and keeps its
            // speed.
            if (identity.size() > 18 && quint8(identity[18]) > 0) {
                Reply(QByteArray("\x80\x11", 2)); // sent before the board changes its speed
                speed = 38400;
            }
            break;
        default:
            break;
        }
        break;
    case 0x20: {
        blockBytesHeard += commandWireBytes_;
        // BlockArrives stands last because it counts the block: blocks outside load mode or too
        // short must not use up a number.
        if (!loadMode || payload.size() < 3 || !BlockArrives())
            break;
        // A wrong byte stored, or a fault of the acknowledgement.
        const int way = Fault() ? Pick(1 + AckFaults) : -1;
        // Of the six ways, 0 stores a wrong byte and 1 to 5 are cast straight to AckFault, Lost to
        // Stale. AckFaults must therefore match the number of faults in that enum.
        StoreBlock(byteAt(0) * 256 + byteAt(1), payload.mid(2), way == 0);
        // Must precede the acknowledgement, which Reply holds back until the busy time set here.
        StartWrite();
        AcknowledgeBlock(way > 0 ? AckFault(way) : AckFault::None);
        if (resetAfterStoring && blocksHeard - 1 == resetAtBlock)
            Restart();
        break;
    }
    case 0xA0:
        if (payload.size() >= 2 && (!restarted || readsBackAfterReset))
            ReadBack(payload.left(2));
        break;
    case 0xE0:
        // Subcommand 04 carries a start and a count and is answered with the bytes found there; 03
        // writes its bytes from the start place and gets no reply.
        if (byteAt(0) == 0x04)
            Reply(QByteArray("\xE0\x03", 2) + char(byteAt(1)) + dataMemory.mid(byteAt(1), byteAt(2)));
        else if (byteAt(0) == 0x03)
            dataMemory.replace(byteAt(1), payload.size() - 2, payload.mid(2));
        break;
    default:
        break;
    }
}

void SimulatedBoard::SeedFaults(quint32 seed)
{
    // Faults, picks, garbling and random lateness draw from this one generator, so one more draw
    // anywhere shifts every later choice of a seeded run.
    random_.seed(seed);
}

void SimulatedBoard::StoreBlock(int address, const QByteArray& data, bool corrupt)
{
    // Returns before any bookkeeping, so the block counts neither as stored nor as a write of its
    // address, while the caller still acknowledges it.
    if (unstoredBlocks.contains(blocksHeard - 1))
        return;
    QByteArray stored = data;
    // Writes are numbered from 0 for each address. With the list {5, -1} the first write garbles
    // byte 5 and the second is right.
    const int write = storesAt_[address]++;
    const QList<int> wrongAt = wrongStoresAt.value(address);
    if (write < wrongAt.size() && wrongAt[write] >= 0 && wrongAt[write] < stored.size())
        stored[wrongAt[write]] = Garbled(stored[wrongAt[write]]);
    if (corruptStores > 0 || corrupt) {
        // The fixed place applies only while the corruptStores counter runs and only if it lies
        // inside the block; otherwise the place is random.
        const int at = corruptStores > 0 && corruptStoreAt >= 0 && corruptStoreAt < stored.size()
                           ? corruptStoreAt
                           : Pick(int(stored.size()));
        corruptStores = std::max(0, corruptStores - 1);
        stored[at] = Garbled(stored[at]);
    }
    memory.replace(address, stored.size(), stored);
    // Done after the copy so that it wins, and taken from the data as sent: 0F sent leaves F0 in
    // memory.
    if (stuckAddress >= address && stuckAddress < address + stored.size())
        memory[stuckAddress] = char(~quint8(data[stuckAddress - address]));
    if (keptLastAddressField.size() == 2)
        memory.replace(46, 2, keptLastAddressField);
    ++blocksStored;
    lastStoredAt_ = address;
    for (int piece = 0; duplicateRightAnswers && piece < data.size(); piece += 8) {
        const int at = address + piece;
        const QByteArray meant = data.mid(piece, 8);
        const QByteArray answered = lastAnswers_.value(at);
        // Compares the last answer, past its class byte and two address bytes, with the data
        // meant. Only a piece that was answered right and is now wrong in memory is marked, so
        // this has to follow all the changes to memory above.
        if (answered.mid(3, meant.size()) == meant && memory.mid(at, meant.size()) != meant)
            duplicatesDue_[at] = answered;
    }
}

void SimulatedBoard::ReadBack(const QByteArray& address)
{
    const int at = quint8(address.at(0)) * 256 + quint8(address.at(1));
    const int number = readBacksHeard++;
    // The first read-back only fills keptAnswer_. It is not due until a load-mode command comes,
    // so the next block is skipped in this same call.
    if (at == keptAnswerAddress && keptAnswer_.isEmpty()) {
        keptAnswer_ = char(0xA0) + address + memory.mid(at, 8);
        keptAnswerAt_ = ClockMs();
        if (!keptAnswerSaid)
            return;
    }
    if (at == keptAnswerAddress && keptAnswerDue_) {
        const bool held = keptAnswerLifeMs <= 0 || ClockMs() - keptAnswerAt_ <= keptAnswerLifeMs;
        const QByteArray kept = std::exchange(keptAnswer_, {});
        keptAnswerDue_ = false;
        keptAnswerAddress = -1;
        if (held)
            Reply(kept);
        // An answer kept too long is dropped, and the board's own answer then goes out as usual,
        // though the knob is cleared either way.
        if (std::exchange(keptAnswerInPlace, false) && held)
            return;
    }
    // Answers lost here do not advance readsAt_, so they use up no place in a wrongReadsAt list.
    if (at == unansweredAddress || lostAnswers.contains(number))
        return;
    if (duplicatesDue_.contains(at))
        Reply(duplicatesDue_.take(at));
    QByteArray reply = char(0xA0) + address + memory.mid(at, 8);
    // Data begins at index 3, after the class byte and the address. For a read-back of 0x100 with
    // 0x102 as the wrong address, index 5 is inverted.
    if (wrongReadBackAt >= at && wrongReadBackAt < at + 8)
        reply[3 + wrongReadBackAt - at] = char(~quint8(reply[3 + wrongReadBackAt - at]));
    const int read = readsAt_[at]++;
    const QList<int> wrongRead = wrongReadsAt.value(at);
    if (read < wrongRead.size() && wrongRead[read] >= 0 && 3 + wrongRead[read] < reply.size())
        reply[3 + wrongRead[read]] = char(~quint8(reply[3 + wrongRead[read]]));
    // Ways 1 and 4 only raise a counter: the bad sum is then applied by Reply, the wrong byte just
    // below. Way 2 cuts one to seven of the eight data bytes, so at least one remains for that
    // step to garble.
    switch (Fault() ? Pick(5) : -1) {
    case 0:
        return; // lost
    case 1:
        ++corruptReplies;
        break;
    case 2:
        reply.chop(1 + Pick(7));
        break;
    case 3:
        reply[2] = Garbled(reply[2]);
        break;
    case 4:
        ++corruptReadBacks;
        break;
    default:
        break;
    }
    if (corruptReadBacks > 0) {
        --corruptReadBacks;
        const int byte = 3 + Pick(int(reply.size()) - 3);
        reply[byte] = Garbled(reply[byte]);
    }
    // Keeps the answer with its faults, so StoreBlock later judges what was really said.
    lastAnswers_[at] = reply;
    // An address that no block started at is looked up under its 128-byte page, as a CRC block is
    // read back in pieces: 424 is counted under 384.
    const int writes = storesAt_.contains(at) ? storesAt_.value(at) : storesAt_.value(at - at % 128);
    if (writes == 2 && secondWriteAnswersLate.contains(at)) {
        if (secondWriteAnswersLate[at] >= 0)
            Reply(reply, 0, secondWriteAnswersLate[at]);
        return;
    }
    Reply(reply);
    if (doubledAnswers.contains(number))
        Reply(reply);
    // With unaskedEveryReads at 4 the burst follows read-backs 3, 7, 11 and so on. It needs at
    // least one stored block to draw from.
    for (int i = 0; unaskedEveryReads > 0 && number % unaskedEveryReads == unaskedEveryReads - 1 && i < unaskedBurst &&
                    !storesAt_.isEmpty();
         ++i) {
        // In address order: the same pieces in every process, whatever the hash's order.
        QList<int> stored = storesAt_.keys();
        std::sort(stored.begin(), stored.end());
        const int piece = stored[unaskedSent % stored.size()];
        QByteArray unasked = char(0xA0) + QByteArray(1, char(piece / 256)) + char(piece % 256) + memory.mid(piece, 8);
        if (unaskedWrong)
            unasked[3 + unaskedSent % 8] = char(~quint8(unasked[3 + unaskedSent % 8]));
        ++unaskedSent;
        Reply(unasked);
    }
}

void SimulatedBoard::CrcBlock(QByteArray body)
{
    if (!loadMode || !BlockArrives())
        return;
    // Noise on the line, a byte stored wrong, or a fault of the acknowledgement.
    const int way = Fault() ? Pick(2 + AckFaults) : -1;
    if (way == 0) {
        // Picks places 2 to 133, so the noise falls on the address, the data or the CRC and the
        // check below then rejects the block.
        const int at = 2 + Pick(132);
        body[at] = Garbled(body[at]);
    }
    // The sum runs over the CRC bytes too, so an unharmed block gives 0. A damaged one gets no
    // reply, but its number has already been used.
    if (Crc16Modbus(body) != 0)
        return;
    StoreBlock(quint8(body[2]) * 256 + quint8(body[3]), body.mid(4, 128), way == 1);
    StartWrite();
    // Ways 2 to 6 map to the five acknowledgement faults; 0 and 1 were noise and a wrong store.
    AcknowledgeBlock(way > 1 ? AckFault(way - 1) : AckFault::None);
}

bool SimulatedBoard::BlockArrives()
{
    // Must run exactly once for each block: the number taken here indexes the block lists, and
    // later steps find it again as blocksHeard - 1.
    const int number = blocksHeard++;
    // Acknowledgements held back go out before the board's next words once their block is heard.
    for (qsizetype i = heldAcks_.size() - 1; i >= 0; --i) {
        // The walk goes from the end, so removing an entry leaves the indexes still to come valid.
        if (--heldAcks_[i] <= 0) {
            heldAcks_.removeAt(i);
            ++staleAcks_;
        }
    }
    if (number == resetAtBlock && !resetAfterStoring) {
        Restart();
        return false;
    }
    if (lostBlocks.contains(number))
        return false;
    // Random faults lose a block now and then too.
    return !(Fault() && Pick(4) == 0);
}

void SimulatedBoard::Restart()
{
    restarted = true;
    loadMode = false;
    // Each held late reply was counted in pending only on the real clock, so they are taken off
    // here before the list is cleared. Without this LineIdle would never be true again.
    if (!virtualClock)
        pending -= int(late_.size());
    late_.clear();
    inOrderLate_ = 0;
    if (resetErases == 1)
        memory.fill(char(0xFF));
    // Rounds down to the start of a 128-byte page: a last block at 300 erases 256 to 383.
    if (resetErases == 2 && lastStoredAt_ >= 0)
        memory.replace(lastStoredAt_ - lastStoredAt_ % 128, 128, QByteArray(128, char(0xFF)));
}

void SimulatedBoard::AcknowledgeBlock(AckFault fault)
{
    const QByteArray ack(1, char(0x20));
    if (withholdBlockAcks > 0 || fault == AckFault::Lost) {
        withholdBlockAcks = std::max(0, withholdBlockAcks - 1);
        return;
    }
    if (fault == AckFault::Garbled)
        ++corruptReplies;
    // A late acknowledgement waits 2 to 41 ms.
    Reply(ack, fault == AckFault::Late ? 2 + Pick(40) : 0);
    if (fault == AckFault::Doubled || doubledAcks.contains(blocksHeard - 1))
        Reply(ack);
    // Added after the normal acknowledgement has been handed over, so the extra copy cannot go out
    // in front of it. A count of 0 is released by the loop below and precedes the next reply; 1 to
    // 3 wait for that many further blocks.
    if (fault == AckFault::Stale)
        heldAcks_.append(Pick(4));
    if (lateDuplicateAcks.contains(blocksHeard - 1))
        heldAcks_.append(1);
    for (qsizetype i = heldAcks_.size() - 1; i >= 0; --i) {
        if (heldAcks_[i] <= 0) {
            heldAcks_.removeAt(i);
            ++staleAcks_;
        }
    }
}

// The block just handled is being written.
void SimulatedBoard::StartWrite()
{
    // Without a limit busyUntil_ stays at -1, so neither the filter for incoming frames nor Reply
    // ever waits for a write.
    if (roomWhileWriting < 0)
        return;
    busyUntil_ = (paceBaud > 0 ? commandHeardAt_ : NowMs()) + writeMs;
    roomLeft_ = roomWhileWriting;
    // The line is not idle before the write is done.
    ++pending;
    QTimer::singleShot(int(std::ceil(std::max(0.0, busyUntil_ - NowMs()))), Qt::PreciseTimer, this, [this] { --pending; });
}

bool SimulatedBoard::KeptWhileWriting(qsizetype wireBytes)
{
    if (roomWhileWriting < 0)
        return true;
    // Judged by when the frame's first byte arrived, as a frame that began during the write needs
    // room even if it ends afterwards.
    const double from = paceBaud > 0 ? commandHeardAt_ - WireMs(wireBytes) : NowMs();
    if (from >= busyUntil_)
        return true;
    // With room for 20 bytes, a 13-byte frame leaves 7. A second one is dropped and sets the room
    // to 0, so a 5-byte frame behind it is lost too.
    if (wireBytes > roomLeft_) {
        roomLeft_ = 0; // what follows finds no room either until the write is done
        return false;
    }
    roomLeft_ -= int(wireBytes);
    return true;
}

void SimulatedBoard::Reply(const QByteArray& message, int laterMs, int heldMs)
{
    // A silent board returns before any counter is touched, so corruptReplies and staleAcks_ keep
    // their values for later replies.
    if (silent)
        return;
    QByteArray wire = Encode(message, corruptReplies > 0);
    if (doubledReplies)
        wire += wire;
    // Follows the doubling, so stale acknowledgements go out once each and in front of both
    // copies.
    for (; staleAcks_ > 0; --staleAcks_)
        wire.prepend(Encode(QByteArray(1, char(0x20))));
    if (corruptReplies > 0)
        --corruptReplies;
    if (noiseBeforeReplies)
        wire.prepend(QByteArray("\x12\x34\x56", 3));
    bool overtaken = heldMs > 0;
    int copies = 1;
    const int late = std::max(heldMs, LateBy(message, &overtaken, &copies));
    // While an in-order reply is held, even a reply with no lateness of its own must join the
    // queue, or it would pass the held one. This path skips delayMs and the pacing.
    if (late > 0 || inOrderLate_ > 0) {
        HoldLate(wire.repeated(copies), late, !overtaken);
        return;
    }
    auto send = [this, wire] {
        if (!splitReplies) {
            Write(wire);
            return;
        }
        const qsizetype half = wire.size() / 2;
        Write(wire.left(half));
        // Keeps the line from counting as idle between the two halves.
        ++pending;
        QTimer::singleShot(30, this, [this, rest = wire.mid(half)] {
            --pending;
            Write(rest);
        });
    };
    int delay = delayMs + laterMs;
    // Nothing is said while a block is being written: its acknowledgement, and what the board
    // kept meanwhile, come in order when it is done.
    const double now = NowMs();
    if (paceBaud > 0) {
        // The reply starts once the command is in, the line is free and the write is done, and is
        // written when its last byte would have arrived. The stored time makes the next reply
        // queue behind it.
        replyLineFreeAt_ = std::max({commandHeardAt_, replyLineFreeAt_, busyUntil_}) + WireMs(wire.size());
        delay += int(std::lround(std::max(0.0, replyLineFreeAt_ - now)));
    } else if (busyUntil_ > now && delay == 0) {
        // The first reply held starts the timer and later ones join its list. The list is emptied
        // before its entries run, and they write in the order they were said.
        if (heldReplies_.isEmpty()) {
            ++pending;
            QTimer::singleShot(int(std::ceil(busyUntil_ - now)), Qt::PreciseTimer, this, [this] {
                --pending;
                const QList<std::function<void()>> held = std::exchange(heldReplies_, {});
                for (const auto& write : held)
                    write();
            });
        }
        heldReplies_.append(send);
        return;
    }
    if (delay <= 0) {
        send();
        return;
    }
    ++pending;
    QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, send] {
        --pending;
        send();
    });
}

int SimulatedBoard::LateBy(const QByteArray& message, bool* overtaken, int* copies)
{
    // Both ends are included: from 10 to 30 draws 10 to 30 ms.
    int late = lateToMs > 0 ? lateFromMs + int(random_.bounded(std::max(1, lateToMs - lateFromMs + 1))) : 0;
    if (quint8(message[0]) == 0xA0 && message.size() >= 3) {
        const int at = quint8(message[1]) * 256 + quint8(message[2]);
        // Only the first answer for an address since the load-mode command is delayed this way.
        // The two output arguments stay as the caller set them in every other case.
        if (lateFirstAnswers.contains(at) && !lateAnswered_.contains(at)) {
            lateAnswered_[at] = 1;
            late = std::max(late, lateFirstAnswers[at]);
            *overtaken = lateFirstOvertaken;
            *copies = std::max(1, lateFirstCopies);
        }
    }
    return late;
}

// A reply in order goes after every reply in order held before it; one that is overtaken goes at
// its time, whatever comes meanwhile.
void SimulatedBoard::HoldLate(const QByteArray& wire, int lateMs, bool inOrder)
{
    double at = ClockMs() + lateMs;
    // If an in-order reply is due at 50 and another comes at 20 with no lateness, the new one is
    // also set to 50.
    for (const HeldReply& held : late_)
        at = inOrder && held.inOrder ? std::max(at, held.at) : at;
    qsizetype place = late_.size();
    // Moves only past strictly later entries, so replies due at the same time keep the order they
    // were said in.
    while (place > 0 && late_[place - 1].at > at)
        --place;
    late_.insert(place, {at, wire, inOrder});
    inOrderLate_ += inOrder ? 1 : 0;
    // A wait on the virtual clock ends only through AdvanceClock, so it must not keep LineIdle
    // false.
    if (!virtualClock)
        ++pending;
    ReleaseLate();
}

// The late replies whose time has come go out, in order.
void SimulatedBoard::ReleaseLate()
{
    const double now = ClockMs();
    // The half millisecond lets a timer that fires slightly early still release its reply.
    while (!late_.isEmpty() && late_.first().at <= now + 0.5) {
        const HeldReply held = late_.takeFirst();
        inOrderLate_ -= held.inOrder ? 1 : 0;
        Write(held.wire);
        if (!virtualClock)
            --pending;
    }
    // Restarting the single-shot timer aims it at the earliest reply left, also when a new one was
    // put in front.
    if (!virtualClock && !late_.isEmpty())
        lateTimer_->start(int(std::ceil(late_.first().at - now)));
}

void SimulatedBoard::AdvanceClock(int ms)
{
    virtualMs_ += ms;
    if (virtualClock)
        ReleaseLate();
}

void SimulatedBoard::Send(const QByteArray& message)
{
    // Skips Reply, so no fault knob, delay or queue affects an unsolicited frame.
    Write(Encode(message));
}

void SimulatedBoard::SendRaw(const QByteArray& bytes)
{
    Write(bytes);
}

double SimulatedBoard::WireMs(qsizetype bytes) const
{
    // Needs paceBaud above 0, which the callers check first. Twelve bytes at 9600 take 12.5 ms.
    return double(bytes) * 10 * 1000 / paceBaud; // a start bit, 8 data bits and a stop bit each
}

void SimulatedBoard::Write(const QByteArray& bytes)
{
    // Timers may still deliver replies after Vanish; those are dropped here and not counted.
    if (master_ < 0)
        return;
    activity += bytes.size();
    bytesSent += bytes.size();
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

} // namespace morva::test
