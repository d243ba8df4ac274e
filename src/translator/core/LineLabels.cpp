/*
 * Answers label questions from a map that one pass over the document fills on first need. A found
 * label is cached and its name entered in the translator's EditorSymbolNames. The cache must be
 * asked before that set: a repeated question would otherwise meet its own name there and give -2.
 */
#include "translator/core/LineLabels.h"
#include "instructions/core/LineText.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

// Lines whose word is one of these define a symbol, not a line label.
bool definesSymbol(const QString& word)
{
    static const QStringList words = {
        QStringLiteral("EQU"),   QStringLiteral("IEQU"),  QStringLiteral("OEQU"),  QStringLiteral("MEQU"),
        QStringLiteral("SEQU"),  QStringLiteral("EQUALS"), QStringLiteral("AIEQU"), QStringLiteral("AOEQU"),
        QStringLiteral("FEQU"),
    };
    return words.contains(word);
}

} // namespace

LineLabels::LineLabels(const SymbolLines& lines, TranslatorState& translator)
    : lines_(lines)
    , translator_(translator)
{
}

void LineLabels::Clear()
{
    cache_.clear();
    labels_.clear();
    indexed_ = false;
}

void LineLabels::index()
{
    labels_.clear();
    const int count = lines_.LineCount();
    for (int i = 0; i < count; ++i) {
        QString text = lines_.CodeText(i);
        QString label = SplitFirstToken(text);
        if (label.endsWith(u':'))
            label.chop(1);
        if (label.isEmpty())
            continue;
        // The first split took the label off the text, so this split yields the second word.
        if (definesSymbol(SplitFirstToken(text).toUpper()))
            continue;
        Place& place = labels_[label.toUpper()];
        // A fresh entry has line -1; a second line with the same label only sets the flag.
        if (place.line < 0)
            place.line = i;
        else
            place.several = true;
    }
    indexed_ = true;
}

qint32 LineLabels::LineOfLabel(const QString& name)
{
    if (name.isEmpty()) {
        Clear();
        return 0;
    }
    const QString key = name.toUpper();
    const auto cached = cache_.constFind(key);
    if (cached != cache_.cend())
        return *cached;
    if (!indexed_)
        index();
    const auto it = labels_.constFind(key);
    // An unknown name is neither cached nor entered in the symbol names.
    if (it == labels_.cend())
        return -1;
    QSet<QString>& names = translator_.EditorSymbolNames;
    if (names.contains(key))
        return -2; // a definition of the same name
    names.insert(key);
    // Several lines also give -2, and that answer is cached like a line number.
    const qint32 answer = it->several ? -2 : it->line;
    cache_.insert(key, answer);
    return answer;
}

} // namespace morva
