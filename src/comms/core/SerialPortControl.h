#pragma once
// The link's serial port: a device path, a settings text such as "9600,n,8,1", open and closed,
// the bytes waiting, input and output. The port reports what happens to it as event codes:
// received bytes as PortReceived, and the failures that lose the line (the far end vanished, an
// unplugged adapter) as codes above 1010, each once: the port is closed at the first one, since
// Qt repeats such errors without end while the port stays open. The line keeps what it received
// and what it has to send within bounds (LineReceiveBound, LineSendBound): bytes dropped at a
// bound are told as an overflow code, once until the line has room again; the port stays open.
#include "comms/core/SerialLine.h"

#include <QObject>
#include <QString>

#include <memory>

namespace morva {

enum PortEventCode : int {
    PortReceived = 2,
    PortReadFailed = 1011,
    PortResourceLost = 1012,
    PortWriteFailed = 1013,
    PortUnknownFailure = 1014,
    PortReceiveOverflow = 1015,
    PortSendOverflow = 1016,
};

// What an overflow code tells the user: the board sent more than the port keeps waiting to be
// read, or it does not read what is sent.
QString PortOverflowText(int code);
// The title of the box that tells of received bytes dropped.
inline const QString ReceiveDroppedTitle = QStringLiteral("Received data dropped");

// "9600,n,8,1" read; nothing when the text is not such a setting.
bool ParseLineSettings(const QString& text, LineSettings& settings);

class SerialPortControl : public QObject {
    Q_OBJECT
public:
    // The settings text that a port has before anyone sets it.
    static inline const QString InitialSettings = QStringLiteral("9600,N,8,1");

    explicit SerialPortControl(QObject* parent = nullptr);
    ~SerialPortControl() override;

    QString PortName() const { return portName_; }
    // Only while closed; false when the port is open.
    bool SetPortName(const QString& path);
    QString Settings() const { return settings_; }
    // False (and nothing changes) for a text that is no line setting. Applied at once when open.
    bool SetSettings(const QString& text);

    bool IsOpen() const;
    // Opens the named port with the settings; false when it cannot be opened.
    bool Open();
    void Close();

    qint64 BytesWaiting() const;
    QByteArray ReadInput();
    // The bytes dropped at the bound right after what the last ReadInput returned: a message cut
    // there has lost its end, and what comes next starts in the middle of another.
    qint64 DroppedAfterInput() const;
    // Sends the bytes unchanged; lost when the port is closed, or when they would take what
    // waits to go past LineSendBound.
    void Write(const QByteArray& bytes);
    qint64 BytesToSend() const;

signals:
    void PortEvent(int code);

private:
    void OnFailure(LineFailure failure);
    // The device, made at the first open.
    SerialLine* line();

    std::unique_ptr<SerialLine> line_;
    QString portName_;
    QString settings_ = InitialSettings;
};

} // namespace morva
