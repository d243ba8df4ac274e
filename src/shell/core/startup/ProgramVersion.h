#pragma once
// The program's version text: "V", the major version, "." and the revision in three digits
// (revision 16 of version 7 gives "V7.016").
#include <QString>

namespace morva {

QString MakeVersionText(int major, int revision);
// The version text of this build of the program.
QString ProgramVersionText();

} // namespace morva
