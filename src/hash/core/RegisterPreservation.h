#pragma once
// Saving the user's registers around generated code. Within one hash line the first generator
// that disturbs X, Y or W stores it in its save variable ("__HashSaveX", "__HashSaveY",
// "__HashSaveW"); later uses recall the stored value, and the end of a panel line recalls X, and
// W when it was overwritten. Each operation writes complete lines (line type 3) and marks the save
// variables that the run must define. A line it writes also closes the open panel print line.
#include <QString>

namespace morva {

class HashCodeWriter;

// Stores X once per line.
void HashSaveX(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);
// Recalls X when it was stored in this line.
void HashRestoreX(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);
// Stores X once per line, then recalls it: X holds the user's value.
void HashUsesX(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);
// Stores X and Y once per line, then recalls Y and pushes it.
void HashUsesY(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);
// Stores W once per line.
void HashSaveW(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);
// Stores W once per line and asks for its recall at the end of the line.
void HashClobbersW(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);
// Recalls W when a recall was asked for since the last one.
void HashRestoreWIfNecessary(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);

} // namespace morva
