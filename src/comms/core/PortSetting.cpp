/*
 * Resolves a saved port value: other text passes through trimmed, a whole number picks by
 * position, and one out of range gives an empty path.
 */
#include "comms/core/PortSetting.h"

namespace morva {

QString PortFromSetting(const QString& value, const QStringList& presentPorts)
{
    const QString text = value.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber)
        return text;
    return number >= 1 && number <= presentPorts.size() ? presentPorts[number - 1] : QString();
}

} // namespace morva
