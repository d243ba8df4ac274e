#pragma once
// The translator's values and label table of the running test, as app/ makes one for the
// program: the tests hand it to the parts they make (documents, translator window, flags).
// ResetSubsystemState() makes it fresh before every test. Header-only, so that the benchmarks
// that use the stand-ins need no test library.
#include "translator/core/TranslatorState.h"

namespace morva::test {

inline TranslatorState& SessionTranslator()
{
    static TranslatorState translator;
    return translator;
}

} // namespace morva::test
