/*
 * Packs a message and line index into a failure value, adding where the line came from.
 */
#include "translator/core/TranslationFailure.h"
#include "translator/core/PreprocessedProgram.h"

namespace morva {

TranslationFailure FailureAt(const PreprocessedProgram& program, int lineIndex, const QString& message)
{
    TranslationFailure failure;
    failure.message = message;
    failure.lineIndex = lineIndex;
    // An index outside the program, such as -1, is still kept, with sourceLine 0 and an empty
    // trace.
    if (lineIndex >= 0 && lineIndex < program.size()) {
        failure.sourceLine = qMax(0, program.SourceLine(lineIndex));
        failure.includeTrace = program.IncludeTrace(lineIndex);
    }
    return failure;
}

} // namespace morva
