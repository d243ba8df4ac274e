#pragma once
// The name of the board the program is written for ("KEX732" ...): chosen in the I/O window's
// settings, by the Board Type window or by a linked board's identification, and checked by the
// board rules when a program is translated and run. With it, the dialect the linked board
// reported and the dialect in force, as the other subsystems reach them.
#include <QString>

namespace morva {

class InstructionSet;

// The board and its dialects as the board link, the I/O window, the board types, the editor and
// the simulator reach them: app/ hands the instruction set's CurrentBoard over.
class TargetBoard {
public:
    virtual ~TargetBoard() = default;
    virtual QString CurrentBoardName() const = 0;
    virtual void SetCurrentBoardName(const QString& name) = 0;
    // The dialect the connected board reported (0 when it reported none it knows).
    virtual int BoardDialect() const = 0;
    virtual void SetBoardDialect(int dialect) = 0;
    // The dialect in force (-1 "anything goes"; 0 until the first selection).
    virtual int CurrentDialect() const = 0;
};

// The instruction set's answer: the board name it holds (none named as the program starts) and
// the dialects of the instruction set it is made with. app/ makes the one the program uses.
class CurrentBoard final : public TargetBoard {
public:
    explicit CurrentBoard(InstructionSet& instructions) : instructions_(&instructions) {}
    QString CurrentBoardName() const override { return name_; }
    void SetCurrentBoardName(const QString& name) override { name_ = name; }
    int BoardDialect() const override;
    void SetBoardDialect(int dialect) override;
    int CurrentDialect() const override;

private:
    InstructionSet* instructions_;
    QString name_;
};

} // namespace morva
