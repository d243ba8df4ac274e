#include "translator/core/DocumentSymbols.h"
#include "shell/core/AppState.h"
#include "translator/core/TranslationText.h"

namespace morva {

int DocumentSymbols::View::LineCount() const
{
    if (const QStringList* copy = TranslatedText(host_.Slot()))
        return int(copy->size());
    return host_.LineCount();
}

QString DocumentSymbols::View::LineText(int index) const
{
    if (const QStringList* copy = TranslatedText(host_.Slot()))
        return copy->value(index);
    return host_.LineText(index);
}

DocumentSymbols::DocumentSymbols(DocumentServiceHost& host)
    : host_(host)
    , view_(host)
    , definitions_(view_, host)
    , labels_(view_)
    , nvem0_(view_, definitions_)
{
}

int DocumentSymbols::SymbolValueRequest(CallArgs& args)
{
    QString name = args.at(1);
    const qint32 r = definitions_.EqualsTable(name);
    args[1] = name;
    return r;
}

QString DocumentSymbols::FetchLine(int index)
{
    const QString text = view_.LineText(index);
    State().simulator.CurrentLineText = text;
    State().translator.ErrorLineIndex = index;
    return text;
}

void DocumentSymbols::ResetContext()
{
    labels_.Clear();
    definitions_.Clear();
    State().translator.EditorSymbolNames.clear();
    nvem0_.MarkNotBuilt();
}

} // namespace morva
