#pragma once
// A translation that failed, as a value: the message for the error box, and the line it names,
// as the preprocessed program numbers it and as the user finds it (the line within its own
// file and the include part of that file's trace).
#include <QString>

namespace morva {

class PreprocessedProgram;

struct TranslationFailure {
    // The error box's text, shown with the line's information; empty when the failure was shown
    // where it happened (a definition, the NVEM0 table or the preprocessor reported it).
    QString message;
    int lineIndex = -1;     // the failing line of the preprocessed program; -1 when there is none
    qint32 sourceLine = 0;  // its line within its own file (0-based)
    QString includeTrace;   // the include files that lead to it; empty for a line of the program
};

// The failure at a line of the program (its file and line taken from the program).
TranslationFailure FailureAt(const PreprocessedProgram& program, int lineIndex, const QString& message = QString());

} // namespace morva
