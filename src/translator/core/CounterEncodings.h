#pragma once
// The counter instructions ("!OBCA_" macro entries) that drive on-board counter A, a plug-in
// device at !OBCA (C002), and the clock displays RAZED_HHMM, RAZED_HHMMSS, RAZED_DM and
// RAZED_Date, which convert the real-time clock into U and V and send it to the display. Every
// counter instruction marks the program as using OBCA and runs the board rule first.
#include "translator/core/ExpansionSteps.h"

#include <QStringList>

namespace morva {

// The counter or clock-display member for the upper-case mnemonic; null when there is none.
ExpansionRecipe CounterRecipe(const QString& upperMnemonic);
// The names of the members, upper case.
QStringList CounterNames();

} // namespace morva
