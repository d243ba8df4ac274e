#pragma once
// The symbol source of operand reading once the translator is present: "#EQU" names resolve
// through the hash-command symbol table; names of the active document go to its requests; "!"
// names are the translator's labels (LabelValue).
#include "instructions/core/OperandSymbols.h"

namespace morva {

class TranslatorSymbolSource : public DocumentSymbolSource {
public:
    QString ResolveSymbol(const QString& text) override;
    qint32 LabelValue(const QString& name) override;
};

// Installs the translator's source in place of the stand-in; a source that someone else
// installed (a test's) stays.
void InstallTranslatorSymbols();

} // namespace morva
