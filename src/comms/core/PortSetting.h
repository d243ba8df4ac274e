#pragma once
// The link's port as the settings keep it: a device path. A value written by an older version
// is a port number n, read as the n-th port of the present list (none when the list is shorter).
#include <QString>
#include <QStringList>

namespace morva {

QString PortFromSetting(const QString& value, const QStringList& presentPorts);

} // namespace morva
