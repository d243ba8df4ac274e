#pragma once
// The U and V registers of the simulated controller: U, 20 bytes, and V, one byte, with
// everything the U and V window shows and answers: its requests, U as hex digits and as
// characters, V as hex digits, the overwrite editing of both (the caret always on one hex
// digit; U keeps its 20 bytes whatever is typed), and its settings section [UV]. The window
// is a view of it.
#include "peripherals/devices/core/UVRequests.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/UVRegistersPort.h"

#include <array>
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

class UVView {
public:
    virtual ~UVView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // U or V changed: their texts are to be shown again.
    virtual void RegistersChanged() = 0;
};

class UVRegisters : public UVRegistersPort, public CallFormTarget, public HasPlacement, public ToolWindowModel {
public:
    static constexpr int USize = 20;
    // The hex text of U: 20 groups of two digits with single blanks between them.
    static constexpr int UTextLength = USize * 3 - 1;
    static constexpr int LastUCaret = UTextLength - 1;

    UVRegisters();
    UVRegisters(const UVRegisters&) = delete;
    UVRegisters& operator=(const UVRegisters&) = delete;

    // The window that shows the model; null when none does (its place is then kept here).
    void AttachView(UVView* view);

    // The requests (UVRequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 0: U 20 zero bytes, V 0.
    void ResetPeripheral();
    // Requests 1 and 2: the [UV] section, only the six placement lines; the window keeps its size.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 3: 1 (board running) remembers the visibility and hides; 0 and 2 restore it.
    void LinkStateChanged(int linkState) override;
    // Request 4.
    void RememberVisibility() override;

    // UVRegistersPort (requests 6 to 11).
    QString WriteU(int index, const QByteArray& bytes) override;
    QString WriteUSetV(int index, const QByteArray& bytes) override;
    QByteArray ReadU(int index, int length) const override;
    void ClearU() override;
    void SetV(int value) override;
    int GetV() const override { return v_; }

    // The texts shown: U as hex ("00 00 ... 00", 59 characters), U as 20 characters (codes 0
    // to 31 as "."), V as two hex digits.
    QString UHexText() const;
    QString UAsText() const;
    QString VHexText() const;

    // Editing U's hex text. The caret always stands on a digit: past the last digit it goes back
    // to it, on a separator blank it moves right. The index of the byte under a caret is caret / 3.
    static int PlaceUCaret(int caret);
    // Left steps over a separator into the previous byte's second digit.
    static int PlaceUCaretAfterLeft(int caret);
    // A typed character at the caret: a hex digit (either case) replaces the digit there and
    // the caret moves on to the next digit; anything else changes nothing. The new caret.
    int TypeU(int caret, QChar typed);
    // Editing V's two digits: the caret on digit 0 or 1; a typed hex digit replaces the digit
    // at the caret and the caret moves to digit 1.
    static int PlaceVCaret(int caret);
    int TypeV(int caret, QChar typed);

    bool RememberedVisible() const { return visibility_.Visible(); }

private:
    PlaceableWindow& placement();
    void changed();

    UVView* view_ = nullptr;
    std::array<quint8, USize> u_ = {};
    int v_ = 0;
    RememberedVisibility visibility_;
    StoredPlacement kept_;
};

} // namespace morva
