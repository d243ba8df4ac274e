#pragma once
// Panel messages as generated code: print items of "iiPrintText <port>" lines. Consecutive items
// for the same port share one print line, whatever messages they belong to; any other output
// line ends it, and the next item opens a new one. One print line carries at most 255 bytes,
// estimated in PanelByteCount.
#include <QString>

namespace morva {

class HashCodeWriter;
struct GenerationState;

// The most bytes one print instruction carries.
inline constexpr int MaxPrintLineBytes = 255;

// Writes one print item (without its leading comma) for the port `address`, joining the open
// print line when the last output was an item for that port.
void doiiHMIPrintText(HashCodeWriter& out, const QString& address, const QString& item, qint32 sourceLine,
                      const QString& fileTrace);

// Opens a print line for the panel port unless one is open, so that the caller can append items
// (each beginning with a comma) through EmitCode.
void doiiHMIPrintTextIfRequired(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace);

// The item of one byte: "'" and the byte in upper-case hexadecimal without leading zeros.
QString HexByteItem(int byte);

// The estimated bytes of one item: a quoted text its characters, anything else its length.
int PrintItemBytes(const QString& item);

// 0 while the open print line stays within the budget; otherwise shows the limit message and
// returns -1.
int CheckPanelByteCount(const GenerationState& state);

} // namespace morva
