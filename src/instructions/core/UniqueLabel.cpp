/*
 * Numbers generated labels from a counter kept in the shared instruction values; at the qint32
 * maximum it stays put and the label repeats.
 */
#include "instructions/core/UniqueLabel.h"
#include "instructions/core/InstructionState.h"

#include <limits>

namespace morva {

QString UniqueLabel(bool reset)
{
    qint32& counter = InstructionValues().UniqueLabelCounter;
    if (reset)
        counter = -1;
    const QString label = QStringLiteral("__") + QString::number(counter);
    if (counter < std::numeric_limits<qint32>::max())
        ++counter;
    return label;
}

} // namespace morva
