#pragma once
// The panel hash commands: #HMI (and #HMI_DISP) for the panel's screen, buttons and events,
// #HMI_TRACE for its trace window and #HMI_LOG for its log files. Each walks the hash functions
// of its line, looks each up in its function table and runs the function's generator.
#include <QString>

namespace morva {

class HashCodeWriter;

// Each returns 0, or -1 after its message.
int doHashHMI(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace);
int doHashHMITrace(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace);
int doHashHMILog(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace);

} // namespace morva
