#pragma once
// The symbol services of one editor document: its definition table, its line-label search and
// its NVEM0 table, with the editor's requests that reach them (codes 5, 7 and 8). The editor
// window owns one and implements the host. While the document is translated, every service
// reads the preprocessed program in place of the document's own text.
#include "instructions/core/EquSymbols.h"
#include "instructions/core/LineSearch.h"
#include "shell/core/windows/CallArgs.h"
#include "translator/core/DefinitionTable.h"
#include "translator/core/LineLabels.h"
#include "translator/core/Nvem0Table.h"
#include "translator/core/SymbolLines.h"
#include "translator/core/TranslatorSymbols.h"

namespace morva {

class PreprocessedProgram;

// The editor document as its symbol services need it. LineSource gives its own text and caret.
class DocumentServiceHost : public LineSource, public DefinitionTableHost {
public:
    // The document's slot in the document list.
    virtual int Slot() const = 0;
    int CaretLine() const override = 0;
};

class DocumentSymbols {
public:
    // The definitions label the data memory and the inputs and outputs in labels; the services
    // read and write the translator's values (the names the document defines, the line read).
    DocumentSymbols(DocumentServiceHost& host, MemoryLabels& labels, TranslatorState& translator);
    DocumentSymbols(const DocumentSymbols&) = delete;
    DocumentSymbols& operator=(const DocumentSymbols&) = delete;

    // The lines the services read.
    const SymbolLines& Lines() const { return view_; }

    // From now on, until EndTranslation, the services read the preprocessed program (which the
    // caller keeps alive) in place of the document's own text.
    void BeginTranslation(const PreprocessedProgram& program) { view_.program = &program; }
    void EndTranslation()
    {
        view_.program = nullptr;
        view_.lineBeingTranslated = -1;
    }
    // The line of the program that the translation reads now (-1: none), which an error box of
    // the services names.
    void SetLineBeingTranslated(int index) { view_.lineBeingTranslated = index; }
    // The program being translated; null when the document's own text is read.
    const PreprocessedProgram* TranslatedProgram() const { return view_.program; }

    DefinitionTable& Definitions() { return definitions_; }
    // The program's "#EQU" symbols, which the preprocessor fills.
    EquSymbolTable& EquSymbols() { return equSymbols_; }
    // The translator's values that the document's translations and services use.
    TranslatorState& Translator() { return translator_; }
    LineLabels& Labels() { return labels_; }
    Nvem0Table& Nvem0() { return nvem0_; }
    // The symbol source through which the document's tables, and a translation of the
    // document, read operands: the names of the program are this document's own.
    OperandSymbolSource& Operands() { return operands_; }
    // The document's requests 5 and 7 as typed calls: a name's value and an NVEM0 label's address.
    ActiveDocumentSymbols& Requests() { return own_; }

    qint32 EqualsTable(QString& request, NameUse use = NameUse::Operand)
    {
        return definitions_.EqualsTable(request, use);
    }
    qint32 LineOfLabel(const QString& name) { return labels_.LineOfLabel(name); }
    qint16 BuildNvem0Table() { return nvem0_.BuildNvem0Table(); }
    qint32 FindNvem0Label(const QString& name) const { return nvem0_.FindNvem0Label(name); }

    // Request 5 (SymbolValue): the value of the name in args(1), which becomes its "#EQU"
    // resolution; `use` says where the name stands. Requests 7 (Nvem0LabelAddress) and 8
    // (GetNvem0Data).
    int SymbolValueRequest(CallArgs& args, NameUse use = NameUse::Operand);
    int Nvem0LabelAddressRequest(CallArgs& args) { return nvem0_.Nvem0LabelAddressRequest(args); }
    int GetNvem0DataRequest(CallArgs& args) { return nvem0_.GetNvem0DataRequest(args); }

    // The line service's read of a line: the text the services read (the preprocessed program
    // while the document is translated), which becomes CurrentLineText, so that the error box
    // names the line's own file and line, with its index as ErrorLineIndex.
    QString FetchLine(int index);

    // The symbol part of the rebuild of the simulation context: the label cache and the
    // definition table cleared, the symbol names emptied, the NVEM0 table marked not built.
    void ResetContext();

private:
    // The document's own requests 5 and 7, for its operands.
    class OwnRequests : public ActiveDocumentSymbols {
    public:
        explicit OwnRequests(DocumentSymbols& symbols) : symbols_(symbols) {}
        qint32 SymbolValue(const QString& name, NameUse use) override;
        qint32 Nvem0LabelAddress(const QString& name) override;
        bool UndefinedNameReported() override { return symbols_.definitions_.UndefinedNameReported(); }

    private:
        DocumentSymbols& symbols_;
    };

    class View : public SymbolLines {
    public:
        explicit View(DocumentServiceHost& host) : host_(host) {}
        int LineCount() const override;
        QString LineText(int index) const override;
        QString CodeText(int index) const override;
        bool MayDefine(int index) const override;
        bool MayNameNvem0(int index) const override;
        int LineBeingTranslated() const override { return program ? lineBeingTranslated : -1; }

        const PreprocessedProgram* program = nullptr;
        int lineBeingTranslated = -1;

    private:
        DocumentServiceHost& host_;
    };

    DocumentServiceHost& host_;
    EquSymbolTable& equSymbols_;
    TranslatorState& translator_;
    View view_;
    OwnRequests own_{*this};
    TranslatorSymbolSource operands_;
    DefinitionTable definitions_;
    LineLabels labels_;
    Nvem0Table nvem0_;
};

} // namespace morva
