#pragma once
// The Quick-lane forms ("$" entries, operand type 999): instructions that a dialect below 7 lacks
// natively, rebuilt from simpler instructions with timer 7 and the register stack as working
// storage. Jumps inside an expansion are relative to the line's own address.
#include "translator/core/ExpansionSteps.h"

#include <QStringList>

namespace morva {

// The member of the Quick-lane chain for the upper-case mnemonic; null when there is none.
ExpansionRecipe QuickLaneRecipe(const QString& upperMnemonic);
// The names of the chain, upper case, in the order it tests them.
QStringList QuickLaneNames();

} // namespace morva
