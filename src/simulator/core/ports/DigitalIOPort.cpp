/*
 * Maps a mode word to the test that input waits apply.
 */
#include "simulator/core/ports/DigitalIOPort.h"

namespace morva {

InputTest InputTestFromText(const QString& mode)
{
    // The match is exact and case-sensitive, so "on" or "ON " falls through to Never.
    if (mode == u"ON")
        return InputTest::On;
    if (mode == u"OFF")
        return InputTest::Off;
    if (mode == u"KON")
        return InputTest::KeyOn;
    return InputTest::Never;
}

} // namespace morva
