#pragma once
// The symbol look-ups that operand reading needs from other subsystems: the hash-command "#EQU"
// table, the active document's definition table (its symbol service), the NVEM0 labels of the
// active document and the translator's label table. The callers of operand reading hand the
// source in; the translator implements the full one, the source below answers through the
// active document's symbol requests alone.
#include <QString>

namespace morva {

// Where a name is read: in an operand, or as an item of a byte list. A definition table built
// for an item of a byte list lets a name that the document already defines stand again.
enum class NameUse { Operand, DataListItem };

class OperandSymbolSource {
public:
    virtual ~OperandSymbolSource() = default;
    // The value text of a "#EQU" symbol, or the text itself when it names none.
    virtual QString ResolveSymbol(const QString& text) = 0;
    // The symbol service of the active document: the symbol's value; -1 undefined and -3 bad
    // definition (the service reports both itself). "!" builds the definition table and FEquList.
    virtual qint32 SymbolValue(const QString& name, NameUse use) = 0;
    // The NVEM0 address of a label of the active document; -1 when it is none, -2 when the NVEM0
    // table cannot be built.
    virtual qint32 Nvem0LabelAddress(const QString& name) = 0;
    // The address of a label ("!" and its name) in the translator's label table; -2 undefined.
    virtual qint32 LabelValue(const QString& name) = 0;
    // True when the last SymbolValue answered -1 for a name it does not know and has shown its
    // box for; false when -1 was the name's own value or when no box was shown.
    virtual bool UndefinedNameReported() { return false; }
};

// The active editor document's symbol requests 5 (SymbolValue) and 7 (Nvem0LabelAddress). The
// editor sits above operand reading: it answers these, and app/ hands them over. With no document open a name is undefined (-1).
class ActiveDocumentSymbols {
public:
    virtual ~ActiveDocumentSymbols() = default;
    virtual qint32 SymbolValue(const QString& name, NameUse use) = 0;
    virtual qint32 Nvem0LabelAddress(const QString& name) = 0;
    // As OperandSymbolSource::UndefinedNameReported.
    virtual bool UndefinedNameReported() { return false; }
};

// The source for callers that have no translator: no "#EQU" symbols and no labels; names go
// to the active document's requests.
class DocumentSymbolSource : public OperandSymbolSource {
public:
    explicit DocumentSymbolSource(ActiveDocumentSymbols& document) : document_(document) {}

    QString ResolveSymbol(const QString& text) override;
    qint32 SymbolValue(const QString& name, NameUse use) override;
    qint32 Nvem0LabelAddress(const QString& name) override;
    qint32 LabelValue(const QString& name) override;
    bool UndefinedNameReported() override { return document_.UndefinedNameReported(); }

private:
    ActiveDocumentSymbols& document_;
};

} // namespace morva
