/*
 * Formats the version from the build's two numbers; a revision above 999 keeps all its digits.
 */
#include "shell/core/startup/ProgramVersion.h"

namespace morva {

QString MakeVersionText(int major, int revision)
{
    return u'V' + QString::number(major) + u'.' + QStringLiteral("%1").arg(revision, 3, 10, QLatin1Char('0'));
}

QString ProgramVersionText()
{
    return MakeVersionText(MORVA_VERSION_MAJOR, MORVA_VERSION_REVISION);
}

} // namespace morva
