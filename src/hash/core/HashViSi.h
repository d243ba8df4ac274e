#pragma once
// #4D_VISI: writes to a serial 4D display's objects, form and contrast in place, and registers
// the object-report and NACK handlers that the display driver's receiver task calls.
#include <QString>

namespace morva {

class HashCodeWriter;

// 0 when the line was handled; -1 after its message has been shown.
int doHash4DVisi(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace);

} // namespace morva
