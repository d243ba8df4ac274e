#pragma once
// A board of the family on the far side of a pseudo-terminal pair, answering the link as a board
// does: status answers with its identity, control acknowledgements, program blocks and read-back,
// the permanent-memory dump and data memory. It has its own small frame reader and writer, so a
// fault in the program's codec does not hide itself. It answers only at the speed it runs at, as
// a real board hears nothing but noise at another. Knobs make it misbehave.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace morva::test {

class SimulatedBoard : public QObject {
    Q_OBJECT
public:
    SimulatedBoard();
    ~SimulatedBoard() override;

    // The device path the program opens.
    QString DevicePath() const { return path_; }
    // The speed the PC's end of the line is set to now.
    int LineSpeed() const;

    // What it is and how it behaves.
    int speed = 9600;      // the speed it answers at
    QByteArray identity;   // the record of its status answers (22 bytes, speed capability byte 19)
    bool silent = false;   // answers nothing
    bool wrongAnswer = false;
    // When set, the answer byte of its status answers: a function of the challenge of its own.
    std::function<quint8(quint8)> answerFunction;
    bool withholdRunAck = false;
    int corruptReplies = 0; // the next n replies go out with a bad sum
    bool splitReplies = false; // each reply written in two parts, 30 ms apart
    int delayMs = 0;           // each reply written this long after the command
    // When set, the line carries its bytes at this speed, one after another each way, as a real
    // line does: a command is heard once its last byte is in, after the commands before it, and
    // its reply goes out once the command is heard and the replies before it have gone.
    int paceBaud = 0;
    bool noiseBeforeReplies = false;
    bool running = false;
    QByteArray memory = QByteArray(0x10000, char(0xFF));
    // Its data memory: read with E0 04 (answered E0 03 start bytes), written with E0 03.
    QByteArray dataMemory = QByteArray(256, char(0));

    // Downloads. Blocks are stored only in load mode (entered by 80 01, left when the program
    // starts). Each fault counter fires on the next blocks or read-backs and counts down.
    bool loadMode = false;
    int blocksStored = 0;
    int withholdBlockAcks = 0;  // 8-byte and CRC blocks stored but not acknowledged
    int corruptStores = 0;      // a block stored with one wrong byte
    int corruptStoreAt = -1;    // that byte's place in the block's data; -1: anywhere
    int corruptReadBacks = 0;   // a read-back with one wrong byte (memory is right)
    int wrongReadBackAt = -1;   // every read-back answers this address's byte wrong (memory is right)
    int stuckAddress = -1;      // a memory byte that keeps the complement of what is written
    // Blocks by their number among the blocks heard (0 first, counting resends): lost ones are
    // neither stored nor acknowledged; doubled ones are acknowledged twice.
    QList<int> lostBlocks;
    QList<int> doubledAcks;
    // Blocks by their number among the blocks heard that are acknowledged but not stored.
    QList<int> unstoredBlocks;
    // Blocks whose acknowledgement goes out once more, late: just after the next block is heard,
    // before anything else the board says (in the next block's window).
    QList<int> lateDuplicateAcks;
    // A board that cannot take a second message while it writes a block: from the moment it has
    // heard a block it is busy for writeMs, keeps only this many bytes of what comes meanwhile
    // (-1: it keeps everything), and acknowledges the block when the write is done.
    int roomWhileWriting = -1;
    int writeMs = 15;
    int droppedWhileWriting = 0; // messages it lost so
    int blocksHeard = 0;
    QByteArray keptLastAddressField; // when set, addresses 46 and 47 keep these two bytes
    // Read-backs of this address are never answered; the answers by these numbers among the
    // read-backs heard (0 first) are lost.
    int unansweredAddress = -1;
    QList<int> lostAnswers;
    // The answers by these numbers among the read-backs heard go out twice, one copy right behind
    // the other.
    QList<int> doubledAnswers;
    int readBacksHeard = 0;
    // The answer to the next read-back of this address is kept back, not said (as by a board that
    // finds it late); it goes out, as it was then, right before the board's own answer to the
    // first read-back of the address after a later load-mode command: across a download that was
    // cut meanwhile. Then the knob is -1 again.
    int keptAnswerAddress = -1;
    // When set, that read-back is answered at the time all the same: what is kept is a second copy.
    bool keptAnswerSaid = false;
    // When set, the kept answer goes out in place of the board's own answer, which is lost.
    bool keptAnswerInPlace = false;
    // When above 0, a kept answer that would go out later than this after its read-back was heard
    // (on the clock of late replies) is lost instead, as by a board or line that holds an answer
    // no longer than that.
    int keptAnswerLifeMs = 0;
    bool AnswerKept() const { return !keptAnswer_.isEmpty(); }
    void DropKeptAnswer()
    {
        keptAnswerAddress = -1;
        keptAnswerSaid = false;
        keptAnswerInPlace = false;
        keptAnswer_.clear();
        keptAnswerDue_ = false;
    }
    // Counted from the load-mode command: the n-th write of the block at an address stores the byte at the n-th place of its list
    // wrong (-1: right); writes beyond the list are right.
    QHash<int, QList<int>> wrongStoresAt;
    // Counted from the load-mode command too: the n-th answer to a read-back of an address reads
    // the byte at the n-th place of its list wrong, memory being right (-1: right); answers beyond
    // the list are right.
    QHash<int, QList<int>> wrongReadsAt;
    // A piece whose answer was right before a rewrite stored it wrong: a late copy of that right
    // answer goes out just before its next answer.
    bool duplicateRightAnswers = false;
    // The block by this number among the blocks heard resets the board (power cycled): the block
    // is lost, load mode left, memory kept (0), erased (1) or the page of the block stored last
    // erased (2); from then on it answers no block and no read-back, as a board that started
    // again into its program does.
    int resetAtBlock = -1;
    int resetErases = 0;
    bool restarted = false;
    // When set, a board that reset still answers read-backs from its memory (it refuses blocks
    // only, as it is no longer in load mode).
    bool readsBackAfterReset = false;
    // When set, the reset comes right after that block has been stored and acknowledged.
    bool resetAfterStoring = false;
    // After every this many read-backs heard, this many answers nobody asked for go out, of blocks
    // stored in this download (their first pieces), as memory holds them or with one byte read wrong.
    int unaskedEveryReads = 0;
    int unaskedBurst = 1;
    bool unaskedWrong = false;
    int unaskedSent = 0;
    // Every reply goes out twice.
    bool doubledReplies = false;
    // Runs when a status poll is heard, before it is answered; what it sends goes out first.
    std::function<void()> onStatusPoll;
    // The last status answer it gave (class byte, answer byte, identity).
    QByteArray lastStatusAnswer;
    // Late answers: each reply from now on goes out a random time between these two late (when
    // lateToMs is above 0), and the first answer to the read-back of an address in this table as
    // late as it says (since the load-mode command); the replies after a late one wait behind it, as a line keeps its order.
    int lateFromMs = 0;
    int lateToMs = 0;
    QHash<int, int> lateFirstAnswers;
    // Unless set: then what the board says after such a first answer goes before it, as from a
    // board that finds a read-back late and goes on with the next messages meanwhile.
    bool lateFirstOvertaken = false;
    // That late first answer goes out this many times, one copy right behind the other.
    int lateFirstCopies = 1;
    // Read-back address, ms: the answers to its read-backs while its block has been written
    // exactly twice (counted from the load-mode command) go out this late, overtaken by what
    // follows; -1: they are lost.
    QHash<int, int> secondWriteAnswersLate;
    // The clock of late replies: real time, or when set, the time that AdvanceClock gives.
    bool virtualClock = false;
    void AdvanceClock(int ms);
    // Random faults: each block and each read-back goes wrong with this chance, in one of the
    // ways the line or the board can fail (a wrong byte stored or read, a lost block, a lost,
    // garbled, doubled or late acknowledgement, a stale one that goes out before the next reply,
    // a short read-back or one of another address, noise on a CRC block, a CRC block stored with
    // a wrong byte). A stale acknowledgement goes out before the reply to one of the next few
    // blocks.
    double faultChance = 0;
    void SeedFaults(quint32 seed);

    // Every command heard (class byte and payload), oldest first; CRC blocks as "CRC" + bytes.
    QList<QByteArray> heard;
    // Commands that came at a speed other than its own.
    int heardAtWrongSpeed = 0;
    // Bytes that passed either way, and each way; pending: replies still waiting to be written
    // and writes of blocks not yet done.
    qint64 activity = 0;
    qint64 bytesHeard = 0;
    qint64 bytesSent = 0;
    qint64 blockBytesHeard = 0; // of them, the program blocks' (8-byte and CRC)
    int pending = 0;
    // Nothing on the way: no byte waits to be read at either end of the line, no block is being
    // written and no reply is still to be written. Asking the line also hands on what the
    // terminal layer still holds.
    bool LineIdle() const;
    // Every byte the program wrote has been read here.
    bool HeardAll() const;

    // An unsolicited frame: the class byte and payload.
    void Send(const QByteArray& message);
    // Bytes exactly as given.
    void SendRaw(const QByteArray& bytes);
    // Unplugged: the master closed; the link's end sees the line hang up.
    void Vanish();

    // The frame codec of the board.
    static QByteArray Encode(const QByteArray& message, bool badSum = false);

private:
    void OnReadable();
    void Handle(const QByteArray& body);
    // laterMs: on the real clock, in line; heldMs: on the clock of late replies, overtaken.
    void Reply(const QByteArray& message, int laterMs = 0, int heldMs = 0);
    void Write(const QByteArray& bytes);
    double WireMs(qsizetype bytes) const;
    void StoreBlock(int address, const QByteArray& data, bool corrupt);
    void ReadBack(const QByteArray& address);
    void CrcBlock(QByteArray body);
    // How a block's acknowledgement goes wrong, if it does.
    enum class AckFault { None, Lost, Garbled, Doubled, Late, Stale };
    static constexpr int AckFaults = 5;
    // A block heard: false when it is lost.
    bool BlockArrives();
    // A message heard while a block is written: false when it does not fit what is kept.
    bool KeptWhileWriting(qsizetype wireBytes);
    void StartWrite();
    double NowMs() const { return lineClock_.nsecsElapsed() / 1e6; }
    void AcknowledgeBlock(AckFault fault);
    void Restart();
    // Late replies.
    double ClockMs() const { return virtualClock ? virtualMs_ : NowMs(); }
    int LateBy(const QByteArray& message, bool* overtaken, int* copies);
    void HoldLate(const QByteArray& wire, int lateMs, bool inOrder);
    void ReleaseLate();
    bool Fault() { return faultChance > 0 && random_.generateDouble() < faultChance; }
    int Pick(int ways) { return int(random_.bounded(ways)); }
    char Garbled(char c) { return char(quint8(c) ^ quint8(1 + random_.bounded(255))); }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
    int heldSlave_ = -1;
    QByteArray buffer_;
    qsizetype commandWireBytes_ = 0;
    // The paced line: when the command being handled was heard in full, and when the line to the
    // PC is free again, in milliseconds of lineClock_.
    QElapsedTimer lineClock_;
    double commandHeardAt_ = 0;
    double replyLineFreeAt_ = 0;
    int staleAcks_ = 0; // acknowledgements held back, sent before the next reply
    QList<int> heldAcks_; // acknowledgements held back for this many more blocks heard
    // The write of the last block heard ends at busyUntil_ (lineClock_ ms); bytes it still keeps.
    double busyUntil_ = -1;
    int roomLeft_ = 0;
    QList<std::function<void()>> heldReplies_; // said when the write is done
    QRandomGenerator random_{1};
    // Late replies held, in the order said, with the clock time each goes out.
    struct HeldReply {
        double at;
        QByteArray wire;
        bool inOrder;
    };
    QList<HeldReply> late_;
    int inOrderLate_ = 0; // of them, those that the next replies wait behind
    double virtualMs_ = 0;
    QTimer* lateTimer_ = nullptr;
    // What the board answered last for each address, and the writes of each block's address.
    QHash<int, QByteArray> lastAnswers_;
    QHash<int, QByteArray> duplicatesDue_;
    QHash<int, int> storesAt_;
    QHash<int, int> readsAt_;
    QHash<int, int> lateAnswered_;
    int lastStoredAt_ = -1;
    QByteArray keptAnswer_;
    double keptAnswerAt_ = 0;
    bool keptAnswerDue_ = false; // a load-mode command came since it was kept
};

// An identity record of 22 bytes; highSpeed is byte 19.
QByteArray BoardIdentityRecord(int highSpeed);

} // namespace morva::test
