#pragma once
// The simulated floating-point unit and everything its window (frmFPoint, "FP processor") shows
// and answers: the registers W and Q, held as texts; the list of the data memory read as 4-byte
// float variables, scrolled by one or four bytes; the editing of W, Q and the rows; the requests
// 0 to 15; and the settings section [FPOINT]. The window is a view of it.
#include "peripherals/devices/core/FloatExecutor.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/io/core/FloatVariableRefresh.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/FloatUnitPort.h"
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

class FloatView {
public:
    virtual ~FloatView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // W or Q changed.
    virtual void RegistersChanged() = 0;
    // Row texts changed (first to last), or the whole list moved.
    virtual void RowsChanged(int first, int last) = 0;
};

class FloatUnit : public FloatUnitPort, public FloatVariableRefresh, public CallFormTarget, public HasPlacement, public ToolWindowModel {
public:
    explicit FloatUnit(const FloatExecutorPorts& ports);
    FloatUnit(const FloatUnit&) = delete;
    FloatUnit& operator=(const FloatUnit&) = delete;

    void AttachView(FloatView* view);

    // The requests (FPointRequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 0: W and Q "0", the list shown again.
    void ResetPeripheral();
    // Requests 1 and 2: the six placement lines of [FPOINT]; the width stays the window's own.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 5: 1 remembers the visibility and hides; 0 and 2 restore it.
    void LinkStateChanged(int linkState) override;
    // Request 7.
    void RememberVisibility() override;

    // FloatUnitPort (requests 4, 6, 8 to 15).
    int ClassifyW() const override;
    QString WText() const override { return w_; }
    QString QText() const { return q_; }
    QByteArray GetWBytes() const override;
    QByteArray GetQBytes() const override;
    void SetWBytes(const QByteArray& bytes) override;
    void SetQBytes(const QByteArray& bytes) override;
    void SetWText(const QString& text) override;
    void SetQText(const QString& text);
    QByteArray GetWInteger() const override;
    void SetWInteger(const QByteArray& bytes) override;
    int CompareWQ() const override;
    int ExecuteFloatInstruction(FloatInstruction& instruction) override;

    // FloatVariableRefresh (request 3): the shown rows holding any of the bytes (for count 0,
    // the row holding address).
    void RefreshFloatVariables(int address, int count) override;
    QString FormatOne(int b1, int b2, int b3, int b4) const override;

    // The list: rows 0 to LastRow, row i at FirstRowAddress + 4 i.
    int LastRow() const { return lastRow_; }
    int FirstRowAddress() const { return firstRowAddress_; }
    int RowAddress(int row) const { return firstRowAddress_ + 4 * row; }
    // Whether the row's four bytes all exist.
    bool RowShown(int row) const;
    // The row's float as text ("" for a hidden row).
    QString RowText(int row) const;
    // The address labels are red while the list does not start on a multiple of 4.
    bool LabelsRed() const { return firstRowAddress_ % 4 != 0; }
    // The whole list shown again (ShowFloatVariables).
    void ShowFloatVariables();

    // The spinners: ±1 up adds 1, down subtracts 1; ±4 down adds 4, up subtracts 4. False at a
    // limit (nothing moves).
    bool ByteUp();
    bool ByteDown();
    bool WordUp();
    bool WordDown();

    // Editing. W or Q: the text normalised. A row: the text normalised and its four bytes
    // stored, unless the text is what the row showed when it got the focus, or it is no number;
    // the row's text afterwards.
    void CommitW(const QString& text) { SetWText(NormaliseText(text)); }
    void CommitQ(const QString& text) { SetQText(NormaliseText(text)); }
    QString CommitRow(int row, const QString& text, const QString& textAtFocus);
    static QString NormaliseText(const QString& text);

    // Window captions on hover: over W or Q, and over a row.
    static QString RegisterCaption() { return QStringLiteral("FP processor"); }
    QString RowCaption(int row) const;

    bool RememberedVisible() const { return visibility_.Visible(); }

private:
    PlaceableWindow& placement();
    void registersChanged();
    void rowsChanged(int first, int last);
    bool moveTo(int address);
    int lastAddress() const;

    FloatExecutorPorts ports_;
    FloatView* view_ = nullptr;
    QString w_ = QStringLiteral("0");
    QString q_ = QStringLiteral("0");
    int lastRow_ = 4;
    int firstRowAddress_ = 0;
    RememberedVisibility visibility_;
    StoredPlacement kept_;
};

} // namespace morva
