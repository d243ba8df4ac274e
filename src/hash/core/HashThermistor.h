#pragma once
// #THERMISTOR: the reading of a thermistor divider turned into a temperature on the board by a
// fitted polynomial. The line gets the call of the shared calculator, the run's NVEM0 data a
// coefficient table, and the first command of a run the calculator itself.
#include <QString>

namespace morva {

class HashCodeWriter;
class ThermistorFitter;

// 0 when expanded; -1 after a refusal (its message shown) or when the fit says stop.
int doHashThermistor(HashCodeWriter& out, ThermistorFitter& fitter, QString& theText, const QString& sourceLineText,
                     qint32 sourceLine, const QString& fileTrace);

} // namespace morva
