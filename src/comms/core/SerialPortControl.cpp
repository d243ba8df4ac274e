/*
 * Wraps one serial line as a Qt object, checks its settings text and turns what the line tells
 * into PortEvent codes. The line is made on the first Open and then reused, while name and
 * settings are kept here and handed over at each opening. Calls on a closed port do nothing or
 * return empty results. Failures come in through OnFailure, which closes the port before reporting
 * those that lose the line and leaves it open for an overflow.
 */
#include "comms/core/SerialPortControl.h"

#include "comms/core/SerialLine.h"

#include <QStringList>

namespace morva {

bool ParseLineSettings(const QString& text, LineSettings& settings)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    // Filled apart from the caller's settings, which are replaced only once all four parts have
    // passed.
    LineSettings read;
    read.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || read.baud <= 0)
        return false;
    const QString parity = parts[1].trimmed().toLower();
    // The length test matters, since contains would also accept an empty text or "ne".
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity))
        return false;
    read.parity = parity[0].toLatin1();
    read.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || read.dataBits < 5 || read.dataBits > 8)
        return false;
    read.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok || (read.stopBits != 1 && read.stopBits != 2))
        return false;
    settings = read;
    return true;
}

QString PortOverflowText(int code)
{
    if (code == PortReceiveOverflow)
        return QStringLiteral("The board sent more than ") + QString::number(LineReceiveBound)
               + QStringLiteral(" bytes while they could not be read (a box was open): the first ")
               + QString::number(LineReceiveBound) + QStringLiteral(" were kept, what came after them was dropped.");
    return QStringLiteral("The board does not read what is sent: bytes beyond ") + QString::number(LineSendBound)
           + QStringLiteral(" waiting to go were dropped");
}

SerialPortControl::SerialPortControl(QObject* parent) : QObject(parent) {}

SerialPortControl::~SerialPortControl() = default;

// The events carry a plain pointer to this object, which owns the line, so the line must not
// outlive it.
SerialLine* SerialPortControl::line()
{
    if (!line_) {
        SerialLineEvents events;
        events.context = this;
        events.received = [](void* context) { emit static_cast<SerialPortControl*>(context)->PortEvent(PortReceived); };
        events.failed = [](void* context, LineFailure failure) {
            static_cast<SerialPortControl*>(context)->OnFailure(failure);
        };
        line_ = MakeSerialLine(events);
    }
    return line_.get();
}

bool SerialPortControl::SetPortName(const QString& path)
{
    if (IsOpen())
        return false;
    portName_ = path;
    return true;
}

bool SerialPortControl::SetSettings(const QString& text)
{
    LineSettings parsed;
    if (!ParseLineSettings(text, parsed))
        return false;
    // Stored only after it has parsed, which is why Open can parse it again without looking at the
    // result. A closed port takes the new settings at its next Open.
    settings_ = text;
    if (IsOpen())
        line_->Apply(parsed);
    return true;
}

bool SerialPortControl::IsOpen() const
{
    return line_ && line_->IsOpen();
}

bool SerialPortControl::Open()
{
    if (IsOpen())
        return true;
    if (portName_.isEmpty())
        return false;
    SerialLine* device = line();
    if (!device)
        return false;
    LineSettings s;
    ParseLineSettings(settings_, s);
    return device->Open(portName_, s);
}

void SerialPortControl::Close()
{
    if (IsOpen())
        line_->Close();
}

qint64 SerialPortControl::BytesWaiting() const
{
    return IsOpen() ? line_->BytesWaiting() : 0;
}

QByteArray SerialPortControl::ReadInput()
{
    return IsOpen() ? line_->ReadAll() : QByteArray();
}

qint64 SerialPortControl::DroppedAfterInput() const
{
    return line_ ? line_->DroppedAfterRead() : 0;
}

qint64 SerialPortControl::BytesToSend() const
{
    return IsOpen() ? line_->BytesToSend() : 0;
}

void SerialPortControl::Write(const QByteArray& bytes)
{
    if (IsOpen())
        line_->Write(bytes);
}

// Sorts the failures into three kinds: an overflow is reported with the port left open, a lost
// line closes it, and the rest are dropped.
void SerialPortControl::OnFailure(LineFailure failure)
{
    int code = 0;
    switch (failure) {
    case LineFailure::Read:
        code = PortReadFailed;
        break;
    case LineFailure::ResourceLost:
        code = PortResourceLost;
        break;
    case LineFailure::Write:
        code = PortWriteFailed;
        break;
    case LineFailure::Unknown:
        code = PortUnknownFailure;
        break;
    case LineFailure::ReceiveOverflow:
    case LineFailure::SendOverflow:
        // Bytes were dropped; the line itself is sound.
        if (IsOpen())
            emit PortEvent(failure == LineFailure::ReceiveOverflow ? PortReceiveOverflow : PortSendOverflow);
        return;
    default:
        // Open failures are Open()'s answer; line signals a pty cannot give are no fault.
        return;
    }
    // Once the first failure has closed the port, its repeats end here, so the loss is told once.
    if (!IsOpen())
        return;
    // Closed before anyone hears of it: an open port that lost its line repeats the error.
    line_->Close();
    // Comes last, so a handler already finds the port closed and may set another name or open it
    // again.
    emit PortEvent(code);
}

} // namespace morva
