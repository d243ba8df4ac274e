#pragma once
// The serial ports present on the PC, as the port choice lists them. A port is a device path;
// an entry of the list reads "description (ttyUSB0)". Pseudo-terminals are never present, so a
// typed device path is accepted as well.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

struct PresentPort {
    QString description; // what the system calls the device; may be empty
    QString path;        // the device path, e.g. /dev/ttyUSB0
};

// The present ports, in the system's order.
class PortLister {
public:
    virtual ~PortLister() = default;
    virtual QList<PresentPort> PresentPorts() const = 0;
};

// The system's own list of serial ports.
class SystemPortLister : public PortLister {
public:
    QList<PresentPort> PresentPorts() const override;
};

inline const QString SelectComPortText = QStringLiteral("(Select COM port)");

// One fill of a port box: the entries in list order with their paths, and the entry to select
// (-1: none, the box then shows SelectComPortText).
struct PortListFill {
    QStringList names;
    QStringList paths;
    int selected = -1;
};

// "description (ttyUSB0)".
QString PortEntryName(const PresentPort& port);
// True for the platform's Bluetooth serial devices (rfcomm).
bool IsBluetoothPort(const QString& path);
// The list of ports: Bluetooth ports left out when asked; the entry of the port in use selected
// (a later match wins), or the only entry whatever it is.
PortListFill ComPortListFill(const QList<PresentPort>& present, const QString& portInUse, bool hideBluetooth);
// The port that a box's text names: a listed entry's path, a typed device path, an entry text
// ending in "(name)" or a bare device name as /dev/name; empty (none chosen) for anything else.
QString PortFromChoiceText(const QString& text, const PortListFill& fill);
// The short names ports are shown by. Each holder (the board link, the terminal) remembers the
// devices the links it named led to.
class PortNames {
public:
    // The device's path under /dev, links followed (a link under /dev/serial/by-id/ gives the
    // device it leads to, such as ttyUSB0; a pseudo-terminal pts/3). While the device is absent:
    // the device the link led to when this holder last named it, a device's path under /dev as
    // given, or else the last part of the path.
    QString DeviceName(const QString& path);
    // The port button's caption: "COM:" and the device's name, NoPortCaption when none is chosen.
    QString ButtonCaption(const QString& path);

private:
    // The device each link led to when last seen: an unplugged adapter's link is gone, and the
    // port is still shown by the device it was.
    QHash<QString, QString> lastLedTo_;
};

inline const QString NoPortCaption = QStringLiteral("COM:?");
// The warning shown when the list is empty, with the maker's address.
QString NoComPortMessage();

} // namespace morva
