#pragma once
// The display instructions ("!RAZED_" macro entries, operand type 888): the arguments go into
// the board's U registers (from the operand, the register stack or data memory), then one
// plug-in command goes to the character display at !RAZED (C000); the backlight instruction
// RAZED_Dim talks to the processor at !CPU (C085). The four clock displays are with the counter
// instructions.
#include "translator/core/ExpansionSteps.h"

#include <QStringList>

namespace morva {

// The display member for the upper-case mnemonic; null when there is none.
ExpansionRecipe DisplayRecipe(const QString& upperMnemonic);
// The names of the members, upper case.
QStringList DisplayNames();

} // namespace morva
