/*
 * Turns the serial ports present into the entries of a port box, and turns a box's text back into
 * a device path. The fill keeps names and paths as parallel lists, so an entry's index finds its
 * path. PortNames goes the other way, from a path to a short name, and keeps state: it must have
 * named a link while the device was present to name it the same way after unplugging.
 */
#include "comms/core/ComPortList.h"

#include "comms/core/SerialLine.h"
#include "shell/core/services/MakerSite.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace morva {

QList<PresentPort> SystemPortLister::PresentPorts() const
{
    return SystemSerialPorts();
}

QString PortEntryName(const PresentPort& port)
{
    const QString description = port.description.trimmed().isEmpty() ? QStringLiteral("Serial port") : port.description.trimmed();
    return description + QStringLiteral(" (") + QFileInfo(port.path).fileName() + u')';
}

bool IsBluetoothPort(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1String("rfcomm"));
}

PortListFill ComPortListFill(const QList<PresentPort>& present, const QString& portInUse, bool hideBluetooth)
{
    PortListFill fill;
    // Counts positions in the fill, not in the given list, since skipped ports would shift the
    // index.
    int remembered = -1;
    for (const PresentPort& port : present) {
        if (port.path.isEmpty() || (hideBluetooth && IsBluetoothPort(port.path)))
            continue;
        fill.names.append(PortEntryName(port));
        fill.paths.append(port.path);
        if (!portInUse.isEmpty() && port.path == portInUse)
            remembered = int(fill.paths.size()) - 1;
    }
    fill.selected = fill.names.size() == 1 ? 0 : remembered;
    return fill;
}

QString PortFromChoiceText(const QString& text, const PortListFill& fill)
{
    const QString choice = text.trimmed();
    // Two entries with equal text resolve to the first one's path.
    const qsizetype listed = fill.names.indexOf(choice);
    if (listed >= 0 && listed < fill.paths.size())
        return fill.paths[listed];
    if (choice.startsWith(u'/'))
        return choice;
    QString name = choice;
    if (choice.endsWith(u')')) {
        const qsizetype open = choice.lastIndexOf(u'(');
        // For "USB Serial (ttyUSB0)", 20 characters with the bracket at 11, this takes 7
        // characters from 12: ttyUSB0. Without an opening bracket the name is empty and refused
        // below.
        name = open < 0 ? QString() : choice.mid(open + 1, choice.size() - open - 2);
    }
    // This also turns the placeholder "(Select COM port)" into no port, because its inner text
    // contains spaces.
    if (name.isEmpty() || name.contains(u' ') || name.contains(u'/') || name.contains(u'('))
        return QString();
    return QStringLiteral("/dev/") + name;
}

QString PortNames::DeviceName(const QString& path)
{
    const QFileInfo info(path);
    const QString devices = QStringLiteral("/dev/");
    const QString device = info.canonicalFilePath(); // links followed; empty when absent
    if (device.startsWith(devices)) {
        const QString name = device.mid(devices.size());
        if (info.isSymLink())
            lastLedTo_.insert(path, name);
        return name;
    }
    if (device.isEmpty() && lastLedTo_.contains(path))
        return lastLedTo_.value(path);
    // A device named directly keeps its name while it is absent: /dev/ttyUSB0, /dev/pts/3.
    const QString given = QDir::cleanPath(path);
    // At most three slashes admits /dev/pts/3 as pts/3, while a path under /dev/serial/by-id/ has
    // four and falls through to its last part.
    if (given.startsWith(devices) && given.count(u'/') <= 3)
        return given.mid(devices.size());
    return info.fileName().isEmpty() ? path : info.fileName();
}

QString PortNames::ButtonCaption(const QString& path)
{
    return path.isEmpty() ? NoPortCaption : QStringLiteral("COM:") + DeviceName(path);
}

QString NoComPortMessage()
{
    return QStringLiteral("No valid serial (COM) ports detected. You need a COM port to connect to the Morva board.") +
           QStringLiteral(" Usually this will be a USB to serial device. Please check our website ") + MakerSiteBase() +
           u'.';
}

} // namespace morva
