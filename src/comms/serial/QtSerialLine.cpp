// The link's serial device through QSerialPort, and the system's list of serial ports.
#include "comms/core/SerialLine.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

using morva::LineFailure;

class QtSerialLine : public morva::SerialLine {
public:
    explicit QtSerialLine(const morva::SerialLineEvents& events) : events_(events)
    {
        QObject::connect(&port_, &QSerialPort::readyRead, [this] {
            if (events_.received)
                events_.received(events_.context);
        });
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
        if (port_.isOpen())
            port_.close();
    }
    qint64 BytesWaiting() const override { return port_.isOpen() ? port_.bytesAvailable() : 0; }
    QByteArray ReadAll() override { return port_.isOpen() ? port_.readAll() : QByteArray(); }
    void Write(const QByteArray& bytes) override
    {
        if (port_.isOpen())
            port_.write(bytes);
    }

private:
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
