#pragma once
// The name of the board the program is written for ("KEX732" ...): chosen in the I/O window's
// settings, by the Board Type window or by a linked board's identification, and checked by the
// board rules when a program is translated and run.
#include <QString>

namespace morva {

QString CurrentBoardName();
void SetCurrentBoardName(const QString& name);
// No board named, as the program starts (tests).
void ResetCurrentBoardName();

} // namespace morva
