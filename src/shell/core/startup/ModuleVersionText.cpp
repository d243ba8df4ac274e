/*
 * Joins the two numbers unpadded: 7 and 5 give "7.5".
 */
#include "shell/core/startup/ModuleVersionText.h"

namespace morva {

QString ModuleVersionText(int major, int minor)
{
    return QString::number(major) + u'.' + QString::number(minor);
}

} // namespace morva
