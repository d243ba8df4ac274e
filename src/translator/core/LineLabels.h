#pragma once
// The line that carries a line label, for the simulator's jumps. The first question reads the
// document once and keeps every label with its line; answers are kept until the cache is
// cleared (LineOfLabel with an empty name), which the rebuild of the simulation context does.
#include "translator/core/SymbolLines.h"

#include <QHash>
#include <QString>

namespace morva {

struct TranslatorState;

class LineLabels {
public:
    // The answers enter the translator's EditorSymbolNames.
    LineLabels(const SymbolLines& lines, TranslatorState& translator);

    // The 0-based line of the label (any case, a trailing ":" ignored); -1 when no line carries
    // it; -2 when several lines carry it or a definition has the same name. An answer enters the
    // name into the document's symbol names. An empty name clears the cache and gives 0.
    qint32 LineOfLabel(const QString& name);
    void Clear();

private:
    struct Place {
        qint32 line = -1;
        bool several = false;
    };
    void index();

    const SymbolLines& lines_;
    TranslatorState& translator_;
    QHash<QString, qint32> cache_;
    QHash<QString, Place> labels_;
    bool indexed_ = false;
};

} // namespace morva
