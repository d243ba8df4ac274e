#pragma once
// The lines that a document's symbol services (its definition table, its NVEM0 table and its
// line-label search) read: the document's own text, or its preprocessed program while it is
// translated.
#include <QString>

namespace morva {

class SymbolLines {
public:
    virtual ~SymbolLines() = default;
    virtual int LineCount() const = 0;
    // The line as the error box reads it: with its tag, where it has one.
    virtual QString LineText(int index) const = 0;
    // The line without its comment (StripTaggedComment of LineText).
    virtual QString CodeText(int index) const = 0;
    // False only for a line that holds neither "EQU" nor "DEF" (in any case): it defines nothing.
    virtual bool MayDefine(int index) const = 0;
    // False only for a line that does not hold "NVEM0" (in any case).
    virtual bool MayNameNvem0(int index) const = 0;
    // The line that a translation is reading; -1 when none is.
    virtual int LineBeingTranslated() const = 0;
};

} // namespace morva
