#pragma once
// What the link's serial port asks of its serial line: one serial device, opened and closed, its
// settings, its input and output; and the system's list of serial ports.
#include "comms/core/ComPortList.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace morva {

struct LineSettings {
    qint32 baud = 9600;
    char parity = 'n'; // n, e, o, m, s
    int dataBits = 8;
    int stopBits = 1;
};

// The line's failures as the device tells them, for the port to decide which lose the line.
// The two overflows lose bytes, not the line: each is told once until the line has room again.
enum class LineFailure : int { None, Read, ResourceLost, Write, Unknown, Other, ReceiveOverflow, SendOverflow };

// The most bytes a line keeps received and not yet read, and the most it holds to send: a board
// that sends without end while nothing reads (a box is open) or never reads what it is sent must
// not grow the program. The first bytes up to the bound are kept, those that come after them are
// dropped until the kept ones are read, so the one gap lies right after the bytes a read returns;
// so is a write dropped that would take the bytes to send past the bound.
inline constexpr qint64 LineReceiveBound = qint64(1) << 20;
inline constexpr qint64 LineSendBound = qint64(1) << 20;

// What the line tells its owner, called on the owner's thread from the event loop. Received
// bytes are told from an event of their own, never from inside the device's signal, so that an
// owner that lets the event loop run while it handles them (a box) does not stop the line from
// being read and kept within its bound meanwhile.
struct SerialLineEvents {
    void (*received)(void* context) = nullptr;
    void (*failed)(void* context, LineFailure failure) = nullptr;
    void* context = nullptr;
};

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Opens the device for reading and writing with the settings; false when it cannot be opened.
    virtual bool Open(const QString& path, const LineSettings& settings) = 0;
    virtual void Apply(const LineSettings& settings) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual qint64 BytesWaiting() const = 0;
    virtual QByteArray ReadAll() = 0;
    // The bytes dropped right after what the last ReadAll returned: the gap that follows them.
    virtual qint64 DroppedAfterRead() const = 0;
    virtual void Write(const QByteArray& bytes) = 0;
    // Written and not yet gone to the device.
    virtual qint64 BytesToSend() const = 0;
};

// The line through QSerialPort: closed, reporting through the events.
std::unique_ptr<SerialLine> MakeSerialLine(const SerialLineEvents& events);
// The system's serial ports, in its order.
QList<PresentPort> SystemSerialPorts();

} // namespace morva
