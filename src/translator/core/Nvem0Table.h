#pragma once
// The NVEM0 section of a program: the NVEM0 directive followed only by the page-0 data
// directives (NV0BYTE, NV0FNUM, NV0PTR, NV0SPACE, NV0TEXT). The table holds the bytes of
// non-volatile memory page 0 and the page-0 address of every label of the section.
#include "shell/core/windows/CallArgs.h"
#include "translator/core/SymbolLines.h"

#include <QHash>
#include <QList>
#include <QString>

namespace morva {

class DefinitionTable;
class OperandSymbolSource;

// Page 0 of the simulated non-volatile memory, which a built table loads with its bytes (one
// character per byte). False when they do not fit the page.
class Nvem0PageZero {
public:
    virtual ~Nvem0PageZero() = default;
    virtual bool LoadPageZero(const QString& bytes) = 0;
};

class Nvem0Table {
public:
    // The operands of the section's lines are read through `symbols`.
    Nvem0Table(const SymbolLines& lines, DefinitionTable& definitions, OperandSymbolSource& symbols);

    // Where a build loads the bytes; with none, nothing is loaded and the bytes fit.
    void SetPageZero(Nvem0PageZero* page) { pageZero_ = page; }

    // 1 the table is built (now or before), 0 the program has no NVEM0 directive, -2 an error
    // was shown. A built table, and a program found without the directive, are kept until
    // MarkNotBuilt.
    qint16 BuildNvem0Table();
    // The page-0 address of the label (any case); -1 when it is none.
    qint32 FindNvem0Label(const QString& name) const;
    void MarkNotBuilt();

    // The editor's requests 7 (Nvem0LabelAddress: args(1) the name) and 8 (GetNvem0Data).
    int Nvem0LabelAddressRequest(CallArgs& args);
    int GetNvem0DataRequest(CallArgs& args);

    bool IsBuilt() const { return built_; }
    // The line that failed the last build; -1 when none has failed since MarkNotBuilt.
    int FailedLine() const { return failedLine_; }
    // The 1-based line of the directive; 999999 when there is none.
    qint32 Nvem0Line() const { return nvem0Line_; }
    // The page-0 bytes, one character per byte.
    const QString& Bytes() const { return bytes_; }
    const QStringList& LabelNames() const { return labelNames_; }
    const QList<qint32>& LabelAddresses() const { return labelAddresses_; }

private:
    int findDirective() const;
    int fail(const QString& message, int line);
    bool loadPageZero() const;

    const SymbolLines& lines_;
    DefinitionTable& definitions_;
    OperandSymbolSource& symbols_;
    Nvem0PageZero* pageZero_ = nullptr;
    bool built_ = false;
    int failedLine_ = -1;
    bool noDirective_ = false;
    qint32 nvem0Line_ = 999999;
    QString bytes_;
    QStringList labelNames_;
    QList<qint32> labelAddresses_;
    QHash<QString, qint32> labelIndex_;
};

} // namespace morva
