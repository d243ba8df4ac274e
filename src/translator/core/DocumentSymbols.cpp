/*
 * Joins one document's definition table, label search and NVEM0 table over a single view of its
 * lines. The view reads the preprocessed program while one is set and the editor's text otherwise,
 * so the services run the same code in both cases. The operand source is given this document's own
 * requests, which lead back into the same tables.
 */
#include "translator/core/DocumentSymbols.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/windows/CallArgs.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/PreprocessedProgram.h"
#include "translator/core/TranslatorState.h"

namespace morva {

int DocumentSymbols::View::LineCount() const
{
    return program ? program->size() : host_.LineCount();
}

QString DocumentSymbols::View::LineText(int index) const
{
    // An index outside the program yields an empty string here; for the document's own text the
    // index goes to the host unchecked.
    if (program)
        return index >= 0 && index < program->size() ? program->TaggedLine(index) : QString();
    return host_.LineText(index);
}

QString DocumentSymbols::View::CodeText(int index) const
{
    if (program)
        return index >= 0 && index < program->size() ? program->CodeText(index) : QString();
    return StripTaggedComment(host_.LineText(index));
}

bool DocumentSymbols::View::MayDefine(int index) const
{
    // Without a program nothing is known about the line beforehand, so it must count as a possible
    // definition and be read.
    return !program || program->MayDefine(index);
}

bool DocumentSymbols::View::MayNameNvem0(int index) const
{
    return !program || program->MayNameNvem0(index);
}

DocumentSymbols::DocumentSymbols(DocumentServiceHost& host, MemoryLabels& labels, TranslatorState& translator)
    : host_(host)
    , equSymbols_(labels.EquSymbols())
    , translator_(translator)
    , view_(host)
    , operands_(own_, labels.EquSymbols(), translator)
    , definitions_(view_, host, operands_, labels, translator)
    , labels_(view_, translator)
    , nvem0_(view_, definitions_, operands_)
{
}

int DocumentSymbols::SymbolValueRequest(CallArgs& args, NameUse use)
{
    QString name = args.at(1);
    const qint32 r = definitions_.EqualsTable(name, use);
    // EqualsTable has replaced the name by its "#EQU" resolution, which the caller reads back from
    // the same slot.
    args[1] = name;
    return r;
}

qint32 DocumentSymbols::OwnRequests::SymbolValue(const QString& name, NameUse use)
{
    CallArgs args(2);
    args[1] = name;
    return symbols_.SymbolValueRequest(args, use);
}

qint32 DocumentSymbols::OwnRequests::Nvem0LabelAddress(const QString& name)
{
    CallArgs args(2);
    args[1] = name;
    return symbols_.Nvem0LabelAddressRequest(args);
}

QString DocumentSymbols::FetchLine(int index)
{
    const QString text = view_.LineText(index);
    translator_.CurrentLineText = text;
    translator_.ErrorLineIndex = index;
    return text;
}

void DocumentSymbols::ResetContext()
{
    labels_.Clear();
    definitions_.Clear();
    // Clearing the table removes just the names it entered itself; this drops the remaining ones.
    translator_.EditorSymbolNames.clear();
    nvem0_.MarkNotBuilt();
}

} // namespace morva
