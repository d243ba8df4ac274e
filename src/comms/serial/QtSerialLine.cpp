// The link's serial device through QSerialPort, and the system's list of serial ports.
#include "comms/core/SerialLine.h"

#include <QMetaObject>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <utility>

namespace {

using morva::LineFailure;

class QtSerialLine : public morva::SerialLine {
public:
    explicit QtSerialLine(const morva::SerialLineEvents& events) : events_(events)
    {
        // QSerialPort does not signal again while a handler of its signal runs, and it keeps
        // every byte meanwhile: the bytes are taken here at once, and the owner told later.
        QObject::connect(&port_, &QSerialPort::readyRead, [this] { take(); });
        QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
            if (events_.failed)
                events_.failed(events_.context, failure(error));
        });
    }

    // The port closes as it goes: its owner, going too, hears nothing of that.
    ~QtSerialLine() override { QObject::disconnect(&port_, nullptr, nullptr, nullptr); }

    bool Open(const QString& path, const morva::LineSettings& settings) override
    {
        port_.setPortName(path);
        if (!port_.open(QIODevice::ReadWrite))
            return false;
        Apply(settings);
        port_.clearError();
        return true;
    }

    void Apply(const morva::LineSettings& s) override
    {
        port_.setBaudRate(s.baud);
        QSerialPort::Parity parity = QSerialPort::NoParity;
        switch (s.parity) {
        case 'e': parity = QSerialPort::EvenParity; break;
        case 'o': parity = QSerialPort::OddParity; break;
        case 'm': parity = QSerialPort::MarkParity; break;
        case 's': parity = QSerialPort::SpaceParity; break;
        default: break;
        }
        port_.setParity(parity);
        port_.setDataBits(QSerialPort::DataBits(s.dataBits));
        port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
    }

    bool IsOpen() const override { return port_.isOpen(); }
    void Close() override
    {
        held_.clear();
        dropped_ = 0;
        droppedAfterRead_ = 0;
        receiveOverflowTold_ = false;
        sendOverflowTold_ = false;
        if (port_.isOpen())
            port_.close();
    }
    qint64 BytesWaiting() const override { return port_.isOpen() ? held_.size() + port_.bytesAvailable() : 0; }
    QByteArray ReadAll() override
    {
        if (!port_.isOpen())
            return QByteArray();
        take();
        QByteArray all;
        all.swap(held_);
        droppedAfterRead_ = std::exchange(dropped_, 0);
        receiveOverflowTold_ = false;
        return all;
    }
    qint64 DroppedAfterRead() const override { return droppedAfterRead_; }
    void Write(const QByteArray& bytes) override
    {
        if (!port_.isOpen())
            return;
        if (port_.bytesToWrite() + bytes.size() > morva::LineSendBound) {
            if (!sendOverflowTold_) {
                sendOverflowTold_ = true;
                fail(LineFailure::SendOverflow);
            }
            return;
        }
        sendOverflowTold_ = false;
        port_.write(bytes);
    }
    qint64 BytesToSend() const override { return port_.isOpen() ? port_.bytesToWrite() : 0; }

private:
    // What the port read goes to the bytes held, up to the bound; the owner hears of them once
    // the device's signal has returned.
    void take()
    {
        QByteArray arrived = port_.readAll();
        if (arrived.isEmpty())
            return;
        const qint64 room = qMax<qint64>(0, morva::LineReceiveBound - held_.size());
        const bool over = arrived.size() > room;
        if (over) {
            dropped_ += arrived.size() - room;
            arrived.truncate(room);
        }
        held_ += arrived;
        if (!notifyPending_ && !held_.isEmpty()) {
            notifyPending_ = true;
            QMetaObject::invokeMethod(
                &port_,
                [this] {
                    notifyPending_ = false;
                    if (events_.received && BytesWaiting() != 0)
                        events_.received(events_.context);
                },
                Qt::QueuedConnection);
        }
        if (over && !receiveOverflowTold_) {
            receiveOverflowTold_ = true;
            fail(LineFailure::ReceiveOverflow);
        }
    }

    void fail(LineFailure failure)
    {
        if (events_.failed)
            events_.failed(events_.context, failure);
    }

    static LineFailure failure(QSerialPort::SerialPortError error)
    {
        switch (error) {
        case QSerialPort::NoError: return LineFailure::None;
        case QSerialPort::ReadError: return LineFailure::Read;
        case QSerialPort::ResourceError: return LineFailure::ResourceLost;
        case QSerialPort::WriteError: return LineFailure::Write;
        case QSerialPort::UnknownError: return LineFailure::Unknown;
        default: return LineFailure::Other;
        }
    }

    morva::SerialLineEvents events_;
    QSerialPort port_;
    QByteArray held_;
    // Dropped after the bytes held, and after the bytes the last read returned.
    qint64 dropped_ = 0;
    qint64 droppedAfterRead_ = 0;
    bool notifyPending_ = false;
    // An overflow is told once, until the bytes held are read or the queue to send takes a write.
    bool receiveOverflowTold_ = false;
    bool sendOverflowTold_ = false;
};

} // namespace

namespace morva {

std::unique_ptr<SerialLine> MakeSerialLine(const SerialLineEvents& events)
{
    return std::make_unique<QtSerialLine>(events);
}

QList<PresentPort> SystemSerialPorts()
{
    QList<PresentPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.description(), info.systemLocation()});
    return ports;
}

} // namespace morva
