#pragma once
// The instruction keypad ("CommandPad"): sixteen keys, each one instruction of the vocabulary
// (its keypad position), that execute that instruction at once on the simulated controller,
// outside the program, through the executor's own entry. An instruction with an operand asks
// for it first, again and again until it is a byte value or the user gives up. The outcome of
// the instruction is ignored but for its error: the editor's line does not move. The window is a
// view of it.
#include "instructions/core/InstructionSet.h"
#include "instructions/core/OperandSymbols.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/ToolWindowModel.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/document/DocumentSymbolReset.h"
#include "simulator/core/instructions/InstructionExecutor.h"

#include <QString>
#include <QStringList>
#include <array>

namespace morva {

// The keypad writes no section of its own; older files hold one under either name.
inline const QString CommandPadWindowName = QStringLiteral("frmCommandPad");
inline const QStringList CommandPadOldSettingsSections = {QStringLiteral("[CommandPad]"), QStringLiteral("[KeyPad]")};

enum CommandPadRequest : int {
    PadLoadSettings = RequestLoadSettings, // the keypad keeps no settings
    PadSaveSettings = RequestSaveSettings,
    PadLinkStateChanged = 3, // args(1) the link state
    PadRememberVisibility = 4,
};

class CommandPadView {
public:
    virtual ~CommandPadView() = default;
    virtual PlaceableWindow& Placement() = 0;
};

class CommandPad : public CallFormTarget, public HasPlacement, public ToolWindowModel {
public:
    static constexpr int KeyCount = 16;

    // The keys are the vocabulary's entries (in `instructions`) that have a keypad place.
    CommandPad(const InstructionSet& instructions, InstructionRunner& runner, OperandSymbolSource& symbols,
               DocumentSymbolReset& documentSymbols);
    CommandPad(const CommandPad&) = delete;
    CommandPad& operator=(const CommandPad&) = delete;

    void AttachView(CommandPadView* view) { view_ = view; }

    // The requests (CommandPadRequest); always 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }
    void LinkStateChanged(int linkState) override;
    void RememberVisibility() override;
    // The keypad keeps no settings: the sections of older files ([CommandPad], [KeyPad]) are read
    // and ignored, and none is written.
    void LoadSettings(SettingsReader&) override {}
    void SaveSettings(SettingsWriter&) override {}
    // The window became active: it is to be restored after a board link.
    void Activated() { remembered_ = true; }
    bool RememberedVisible() const { return remembered_; }

    // The captions of the keys by index (row - 1) x 4 + (column - 1) from the vocabulary in
    // force; empty for a key without an instruction. A later entry at a position wins.
    std::array<QString, KeyCount> KeyCaptions() const;
    // "INPUT" -> "Input".
    static QString Caption(const QString& name);
    // The question for an instruction's operand, with the I/O note where it belongs.
    static QString OperandPrompt(const QString& caption);

    // A key pressed: the instruction of the caption is executed, after asking for its operand.
    void Press(const QString& caption);

private:
    PlaceableWindow& placement() { return view_ ? view_->Placement() : kept_; }
    // The operand typed, accepted; empty when the user gave up.
    QString askOperand(const QString& caption);

    const InstructionSet& instructions_;
    InstructionRunner& runner_;
    OperandSymbolSource& symbols_;
    DocumentSymbolReset& documentSymbols_;
    CommandPadView* view_ = nullptr;
    StoredPlacement kept_;
    bool remembered_ = false;
};

} // namespace morva
