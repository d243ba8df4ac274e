#include "comms/core/SerialPortControl.h"

#include <QHash>
#include <QSerialPort>
#include <QStringList>

namespace morva {

bool ParseLineSettings(const QString& text, LineSettings& settings)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    LineSettings read;
    read.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || read.baud <= 0)
        return false;
    const QString parity = parts[1].trimmed().toLower();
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

SerialPortControl::SerialPortControl(QObject* parent)
    : QObject(parent)
    , port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, [this] { emit PortEvent(PortReceived); });
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { OnError(int(e)); });
}

SerialPortControl::~SerialPortControl() = default;

bool SerialPortControl::SetPortName(const QString& path)
{
    if (port_->isOpen())
        return false;
    portName_ = path;
    port_->setPortName(path);
    return true;
}

bool SerialPortControl::SetSettings(const QString& text)
{
    LineSettings parsed;
    if (!ParseLineSettings(text, parsed))
        return false;
    settings_ = text;
    if (port_->isOpen())
        Apply();
    return true;
}

void SerialPortControl::Apply()
{
    LineSettings s;
    ParseLineSettings(settings_, s);
    port_->setBaudRate(s.baud);
    static const QHash<char, QSerialPort::Parity> parities{{'n', QSerialPort::NoParity},
                                                           {'e', QSerialPort::EvenParity},
                                                           {'o', QSerialPort::OddParity},
                                                           {'m', QSerialPort::MarkParity},
                                                           {'s', QSerialPort::SpaceParity}};
    port_->setParity(parities.value(s.parity));
    port_->setDataBits(QSerialPort::DataBits(s.dataBits));
    port_->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialPortControl::IsOpen() const
{
    return port_->isOpen();
}

bool SerialPortControl::Open()
{
    if (port_->isOpen())
        return true;
    if (portName_.isEmpty())
        return false;
    if (!port_->open(QIODevice::ReadWrite))
        return false;
    Apply();
    port_->clearError();
    return true;
}

void SerialPortControl::Close()
{
    if (port_->isOpen())
        port_->close();
}

qint64 SerialPortControl::BytesWaiting() const
{
    return port_->isOpen() ? port_->bytesAvailable() : 0;
}

QByteArray SerialPortControl::ReadInput()
{
    return port_->isOpen() ? port_->readAll() : QByteArray();
}

void SerialPortControl::Write(const QByteArray& bytes)
{
    if (port_->isOpen())
        port_->write(bytes);
}

void SerialPortControl::OnError(int error)
{
    int code = 0;
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::ReadError:
        code = PortReadFailed;
        break;
    case QSerialPort::ResourceError:
        code = PortResourceLost;
        break;
    case QSerialPort::WriteError:
        code = PortWriteFailed;
        break;
    case QSerialPort::UnknownError:
        code = PortUnknownFailure;
        break;
    default:
        // Open failures are Open()'s answer; line signals a pty cannot give are no fault.
        return;
    }
    if (!port_->isOpen())
        return;
    // Closed before anyone hears of it: an open port that lost its line repeats the error.
    port_->close();
    emit PortEvent(code);
}

} // namespace morva
