#pragma once
// The symbol names that definitions attach to data-memory addresses and to the simulated inputs
// and outputs.
#include <QString>

namespace morva {

// Labels the data-memory addresses of a definition: one label per element ("POS(0)", "POS(1)"
// for arrays), on the first byte of each element. "DEFSEM" and addresses outside the data
// memory label nothing; an unknown definition type is reported as internal error 111123-1.
void SetMemLabel(int address, const QString& name, const QString& defType, int count);

// Empties the input and output symbol names and the data-memory labels, and counts the clear in
// DataMemoryLabelsCleared, which has the data-memory window redraw its row labels.
void ClearSymbolLabels();

// Called together with ClearSymbolLabels wherever the program's symbols are reset; nothing reads
// what it clears.
void ClearSpareArrays();

} // namespace morva
