#pragma once
// What the link's serial port asks of the serial-line module (morva_serial beside the program):
// one serial device, opened and closed, its settings, its input and output, and the system's list
// of serial ports. The module is loaded when a port is first opened or the ports are first listed,
// so that start-up does not load the serial-port library.
#include "comms/core/ComPortList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace morva {

struct LineSettings {
    qint32 baud = 9600;
    char parity = 'n'; // n, e, o, m, s
    int dataBits = 8;
    int stopBits = 1;
};

// The line's failures as the module tells them, for the port to decide which lose the line.
enum class LineFailure : int { None, Read, ResourceLost, Write, Unknown, Other };

// What the line tells its owner, called on the owner's thread from the event loop.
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
    virtual void Write(const QByteArray& bytes) = 0;
};

// The module's entry "MorvaSerialLine": a closed line that reports through the events.
using SerialLineEntry = SerialLine* (*)(const SerialLineEvents& events);
// The module's entry "MorvaSerialPorts": the present ports, in the system's order.
using SerialPortsEntry = QList<PresentPort> (*)();

// The module's entries, loaded from the program's folder; null when the module cannot be loaded
// (the start-up log then says so).
SerialLineEntry SerialLineModule();
SerialPortsEntry SerialPortsModule();

} // namespace morva
