#pragma once
// The translator's values that the parts around it read and change, through the translator's
// answer that app/ makes and hands over: the simulator notes what the program uses (AnOutA and
// AnOutB, the OBCA instructions: the board rule) and the line it reads last (the failing line's
// index and the text an error box names), and a rebuilt simulation context forgets the uses and the current document's names;
// the editor shows the memory top and NVPOPBYTE of the last translation; the timers set how many
// timers a program may name.
#include <QString>

namespace morva {

struct TranslatorState;

class TranslatorFlags {
public:
    virtual ~TranslatorFlags() = default;
    virtual bool UsesAnOut() const = 0;
    virtual bool UsesOBCA() const = 0;
    virtual void NoteUsesAnOut() = 0;
    virtual void NoteUsesOBCA() = 0;
    // Both uses forgotten.
    virtual void ForgetProgramUses() = 0;
    virtual void SetErrorLineIndex(qint32 index) = 0;
    // The line read last, whose tag names the line and file in an error box about it.
    virtual void SetCurrentLineText(const QString& text) = 0;
    // The current document's names are forgotten.
    virtual void ClearEditorSymbolNames() = 0;
    // The last usable program-memory address.
    virtual qint32 ProgramMemoryTop() const = 0;
    // Whether the last translation met NVPOPBYTE.
    virtual bool UsesNvPopByte() const = 0;
};

// The number of timers a program may name (TIMER and the other timer instructions): the
// translator's TimerLimit.
class TimerLimitSetting {
public:
    virtual ~TimerLimitSetting() = default;
    virtual void SetTimerLimit(int timers) = 0;
};

// The translator's answer: its own values.
class TranslatorStateFlags : public TranslatorFlags, public TimerLimitSetting {
public:
    explicit TranslatorStateFlags(TranslatorState& state) : state_(state) {}

    bool UsesAnOut() const override;
    bool UsesOBCA() const override;
    void NoteUsesAnOut() override;
    void NoteUsesOBCA() override;
    void ForgetProgramUses() override;
    void SetErrorLineIndex(qint32 index) override;
    void SetCurrentLineText(const QString& text) override;
    void ClearEditorSymbolNames() override;
    qint32 ProgramMemoryTop() const override;
    bool UsesNvPopByte() const override;
    void SetTimerLimit(int timers) override;

private:
    TranslatorState& state_;
};

} // namespace morva
