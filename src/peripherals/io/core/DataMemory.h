#pragma once
// The simulated controller's data memory: 256 byte cells, of which addresses 0 to
// DataMemoryEnd exist for the program, the semaphore bits in them, the labels the program's
// definitions give the addresses, and everything the data-memory window shows and answers: its
// requests, its display radix, its row texts, its cell editing and its settings section
// [DATAMEM]. The window is a view of it.
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandSymbols.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/DataMemoryTextBuffer.h"
#include "peripherals/io/core/DocumentSymbolReset.h"
#include "peripherals/io/core/FloatVariableRefresh.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/DataMemoryPort.h"
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

class DataMemoryView {
public:
    virtual ~DataMemoryView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // The values of rows first to last changed: repaint them at the next frame.
    virtual void ValuesChanged(int first, int last) = 0;
    // The number of rows changed (DataMemoryEnd + 1).
    virtual void RowCountChanged() = 0;
    // The row labels are to be written again (LabelRows).
    virtual void LabelsChanged() = 0;
    // The width of the label column in characters (its width in twips / 120, rounded).
    virtual int LabelColumnChars() const = 0;
};

// What committing a typed cell value did.
struct CellCommit {
    int value = 0;               // the value stored
    bool undefinedSymbol = false; // a name with no document to define it: 0 stored
    bool illegalValue = false;   // outside 0 to 255 or not a value: 0 stored
};

// The cell editor's starting text and cursor: the text is selected from the cursor to its end.
struct CellEditStart {
    QString text;
    int cursor = 0;
};

class DataMemory : public DataMemoryPort, public CallFormTarget, public HasPlacement, public ToolWindowModel {
public:
    static constexpr int CellCount = 256;
    static constexpr int LoadLastAddress = 249;

    // A value typed into a cell is read through `operands` (the simulator's symbol source); the
    // rows show the labels of `labels`, which also keeps the last address.
    DataMemory(FloatVariableRefresh& floats, DocumentSymbolReset& symbols, OperandSymbolSource& operands,
               MemoryLabels& labels);
    DataMemory(const DataMemory&) = delete;
    DataMemory& operator=(const DataMemory&) = delete;

    // The window that shows the model; null when none does (its place is then kept here).
    void AttachView(DataMemoryView* view);

    // The requests (DataMemoryRequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 0: every cell, also past DataMemoryEnd, becomes 0.
    void ResetPeripheral();
    // Requests 1 and 2: the [DATAMEM] section. A MEMEND outside 0 to 255 is an
    // invalid item.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 5: 1 (board running) remembers the visibility and hides; 0 and 2 restore it.
    void LinkStateChanged(int linkState) override;
    // Request 6: DataMemoryEnd = size - 1 (size 0: no byte exists); the labels made anew.
    void SetMemorySize(int size);
    // Request 7.
    void RememberVisibility() override;

    // DataMemoryPort (requests 3, 4, 8 to 11 and the text-buffer reads).
    int LastAddress() const override;
    MemoryAnswer RecallByte(int address) override;
    MemoryAnswer StoreByte(int address, int value) override;
    MemoryAnswer RecallBytes(int first, int last, QByteArray& bytes) override;
    MemoryAnswer StoreBytes(int first, const QByteArray& bytes) override;
    MemoryAnswer TestSemaphore(int base, int number) override;
    MemoryAnswer SetSemaphore(int base, int number, bool set) override;
    void LabelRows() override;
    QString iifGetNum(int start, int length, int most, qint16& i) override;
    int iiGetHex(int start, int length, qint16& i) override;
    int iFindXInBuf(int code, int start, int length, qint16 i) override;
    QByteArray GetBuffer(int& start, int length) override;

    // The cell at any address 0 to 255.
    int Cell(int address) const { return cells_[size_t(address & 255)]; }
    int DataMemoryEndCopy() const { return endCopy_; }

    // The display: the radix of the value column, the Format button and its caption.
    int DisplayRadix() const { return displayRadix_; }
    void ToggleDisplayRadix();
    QString FormatButtonCaption() const { return formatCaption_; }
    // Column 1 of a row: the value in the display radix (with the float of a DEFFLOAT row in
    // decimal and the character in hexadecimal).
    QString CellText(int address) const;
    // Column 0 of a row: "  " address " " and its label, cut to the label column's width.
    QString RowLabel(int address, int columnChars) const;
    // The window caption while the pointer rests on a row.
    QString HoverCaption(int row) const;

    // The cell editor: the text it opens with, and the commit of a typed text at an address.
    static CellEditStart EditStart(const QString& cellText);
    CellCommit CommitCellText(int address, const QString& text);

    bool RememberedVisible() const { return rememberedVisible_; }

private:
    PlaceableWindow& placement();
    bool exists(qint64 address) const { return address >= 0 && address <= LastAddress(); }
    void resize(int lastAddress);
    void valuesChanged(int first, int last);
    void allValuesChanged();
    QString labelType(int address) const;
    QString labelName(int address) const;

    FloatVariableRefresh& floats_;
    DocumentSymbolReset& symbols_;
    OperandSymbolSource& operands_;
    MemoryLabels& labels_;
    DataMemoryView* view_ = nullptr;
    DataMemoryCells cells_ = {};
    // The board's last data-memory address for the live memory panel: 127 (as the communications
    // window sets it when it loads) until a board reports its size.
    int endCopy_ = 127;
    int displayRadix_ = 4;
    QString formatCaption_ = QStringLiteral("Format");
    bool rememberedVisible_ = true;
    StoredPlacement kept_;
};

// The messages of the data memory.
QString MemoryLocationMessage(qint64 address);
QString IllegalDataValueText();

} // namespace morva
