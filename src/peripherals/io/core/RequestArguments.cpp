/*
 * Reads a request argument as a number and rounds it; when no rounded value fits the type, the
 * sign picks the nearer limit, so 40000 becomes 32767 as a 16-bit argument.
 */
#include "peripherals/io/core/RequestArguments.h"
#include "shell/core/text/NumberConversions.h"

#include <limits>

namespace morva {

int Int16Argument(const CallArgs& args, int i)
{
    const double v = Val(args.at(i));
    if (const std::optional<qint16> n = RoundToInteger(v))
        return *n;
    return v < 0 ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint16>::max();
}

qint32 Int32Argument(const CallArgs& args, int i)
{
    const double v = Val(args.at(i));
    if (const std::optional<qint32> n = RoundToLong(v))
        return *n;
    return v < 0 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

} // namespace morva
