#pragma once
// What the executor needs of the simulated data memory: bytes by address, runs of bytes, the
// semaphore bits, the relabelling of its rows and the text-buffer reads. The data-memory model
// implements it (peripherals/io/core/DataMemory) and checks every address against the last one
// that exists, so the instructions never touch the bytes themselves.
#include <QByteArray>
#include <QString>

namespace morva {

// A value, or the memory's refusal with the message to show.
struct MemoryAnswer {
    int value = 0;
    QString refusal;

    bool ok() const { return refusal.isEmpty(); }
    static MemoryAnswer Value(int v) { return MemoryAnswer{v, QString()}; }
    static MemoryAnswer Refused(const QString& message) { return MemoryAnswer{0, message}; }
};

class DataMemoryPort {
public:
    virtual ~DataMemoryPort() = default;

    // The last address that exists; -1 when the memory has no bytes.
    virtual int LastAddress() const = 0;

    // The byte; refused for an address that does not exist.
    virtual MemoryAnswer RecallByte(int address) = 0;
    // Refused for an address that does not exist (checked first) or a value outside 0 to 255.
    virtual MemoryAnswer StoreByte(int address, int value) = 0;
    // The bytes from first to last into bytes (those that exist, in order); refused when any of
    // them does not exist.
    virtual MemoryAnswer RecallBytes(int first, int last, QByteArray& bytes) = 0;
    // Stores the bytes from first upward; the first address that does not exist stops it with a
    // refusal, the bytes before it staying written. The value is the number of bytes stored.
    virtual MemoryAnswer StoreBytes(int first, const QByteArray& bytes) = 0;

    // Semaphore number at base: bit (number And 7) of byte base + number \ 8. The value is the
    // byte And the bit's mask; refused when the byte does not exist.
    virtual MemoryAnswer TestSemaphore(int base, int number) = 0;
    virtual MemoryAnswer SetSemaphore(int base, int number, bool set) = 0;

    // The row labels are written again from the data-memory labels (after MEQU).
    virtual void LabelRows() = 0;

    // The text-buffer reads, with register I as the read position inside the buffer.
    // A decimal number read from start + I, at most the smaller of length - I and most bytes;
    // "NaN" when it has no digit. I moves past the blanks and the characters taken.
    virtual QString iifGetNum(int start, int length, int most, qint16& i) = 0;
    // One or two hexadecimal digits after blanks, from start + I to start + length - 1; -1 when
    // the first is no digit. I moves past the blanks and the digits.
    virtual int iiGetHex(int start, int length, qint16& i) = 0;
    // The offset from start + I of the first byte with the code among the next length bytes;
    // 255 when there is none.
    virtual int iFindXInBuf(int code, int start, int length, qint16 i) = 0;
    // The bytes start to start + length - 1; empty, and start -1, when they would reach address
    // 255 or past it.
    virtual QByteArray GetBuffer(int& start, int length) = 0;
};

} // namespace morva
