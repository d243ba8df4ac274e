#pragma once
// The register window's model: what its boxes show, its display format, its remembered
// visibility, its settings section [VP] and every request of the window except instruction
// execution. The window is a view of it: it repaints from Texts() when told that the registers
// changed (at most once a frame), and carries out the placement and the row fitting.
#include "instructions/core/OperandSymbols.h"
#include "shell/core/windows/StoredPlacement.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

#include <QString>
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

// How many rows the window shows, from the top.
enum class RegisterRows {
    Stack,      // X, Y, Z, T and S
    UpToC,      // and C
    UpToIndex,  // and I with R
    All,        // and ST, TT, J and the clock frame
};

// The texts of the register boxes.
struct RegisterTexts {
    QString registers[RegisterCount]; // X, Y, Z, T in the display format; C, I, R decimal
    QString stack;                    // S: depth " / " size
    QString st;
    QString tt;
    QString j;
};

class RegisterView {
public:
    virtual ~RegisterView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // The registers changed: repaint from the model's Texts() at the next frame.
    virtual void RegistersChanged() = 0;
    // Cut the window's height after the given rows.
    virtual void FitRows(RegisterRows rows) = 0;
};

class RegisterWindowModel : public ToolWindowModel {
public:
    static constexpr int DefaultDisplayFormat = 4;

    RegisterWindowModel(ProcessorState& processor, RealTimeClock& clock, DocumentSymbolReset& symbols,
                        OperandSymbolSource& operands);
    RegisterWindowModel(const RegisterWindowModel&) = delete;
    RegisterWindowModel& operator=(const RegisterWindowModel&) = delete;

    // The window that shows the model; null when none is shown (its place and visibility are
    // then kept here).
    void AttachView(RegisterView* view);

    // Request 0: registers, depth, ticks, marks and instruction count to 0; the clock from the
    // PC; the clock frame and the registers redrawn.
    void ResetProcessor();
    // Requests 1 and 2: the [VP] section. Loading also clears the shadow
    // memory.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 4: 1 (board running) remembers the visibility and hides; 0 and 2 restore it.
    void LinkStateChanged(int linkState) override;
    // Request 5: a size that differs from the one in force is taken (at least 2) and the
    // return stack emptied.
    void SetSubStackSize(int n);
    // Request 6.
    void RememberVisibility() override;
    // Request 7: C counts down one rising edge of input 7, stopping at 0.
    void CountInput7Edge();
    // Request 8: the rows the dialect's boards have.
    void FitRegisterRows(int dialect);
    // Request 9.
    void SetCounterC(qint16 value);
    // Request 10.
    qint16 GetX() const { return processor_.Register(RegX); }
    // Request 11: the running task's J and time mark, shown in J and TT.
    void SetTaskContext(qint16 j, qint32 timeMark);
    // Request 12: X, then the stack pops.
    qint16 PopX();

    // The Format button: the next display radix of X to T.
    void ToggleDisplayFormat();

    // A value typed into register box index (RegisterIndex): a number in any of the display
    // radixes, T or F, or a symbol name of the current document, whose definitions are read
    // afresh first. A text that is no valid byte value gives 255 (the low byte of the refused
    // evaluation); a name stores what the evaluation gives. The box shows the value again.
    // Returns the message to show when a name cannot be looked up (no document; the register
    // becomes 0), else empty.
    QString CommitRegisterEdit(int index, const QString& text);

    // After every instruction that ends normally: S, and ST outside the task queue or TT
    // inside it, take their values; the view repaints.
    void RefreshRegisters();

    RegisterTexts Texts() const;
    int DisplayFormat() const { return displayFormat_; }
    RegisterRows Rows() const { return rows_; }
    bool RememberedVisible() const { return rememberedVisible_; }
    bool Visible() const;
    // The window's place; kept here while no window shows the model.
    PlaceableWindow& Placement() { return placement(); }

private:
    PlaceableWindow& placement();
    void changed();

    ProcessorState& processor_;
    RealTimeClock& clock_;
    DocumentSymbolReset& symbols_;
    OperandSymbolSource& operands_;
    RegisterView* view_ = nullptr;

    int displayFormat_ = DefaultDisplayFormat;
    bool rememberedVisible_ = true;
    RegisterRows rows_ = RegisterRows::All;

    // What ST, TT and J show: ST the ticks of the last refresh outside the task queue; TT and J
    // blank outside it.
    qint32 shownTicks_ = 0;
    bool taskBoxesShown_ = false;
    qint32 shownTimeMark_ = 0;
    qint16 shownJ_ = 0;
    bool jShown_ = false;

    // The place and visibility while no view is attached.
    StoredPlacement kept_;
};

} // namespace morva
