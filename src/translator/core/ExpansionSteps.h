#pragma once
// The building blocks of the expanded instructions (the macro forms of the display and counter
// instructions and the Quick-lane forms): the bytes of each sub-instruction as the vocabulary of
// the dialect in force gives them, the device addresses, jumps into the line's own bytes, and
// the operand steps the expansions share. Every step shows its own message and returns false
// when it fails, so that an expansion reads as one chain of steps joined by &&.
#include "translator/core/PassTwoLine.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>

namespace morva {

class Expansion {
public:
    explicit Expansion(PassTwoLine& line) : line_(line) {}

    PassTwoLine& Line() { return line_; }
    QString Mnemonic() const { return line_.Mnemonic(); }

    // The byte string starts afresh (the part of the expansion that follows replaces whatever
    // the line held).
    bool Afresh();
    // The opcode bytes of the sub-instruction (its vocabulary name, upper case) followed by the
    // given operand bytes. A name that the vocabulary lacks fails the line: its bytes would fall
    // short of the length that pass 1 counted.
    bool Sub(const char* name, std::initializer_list<int> operands = {});
    // SETTIMER for timer t: the timer number added to the opcode byte, then the interval.
    bool SetTimer(int timer, qint32 interval);
    // A plug-in instruction: its opcode bytes, the command byte and the device address.
    bool Plq(const char* name, int command, const QByteArray& device);
    bool Word(qint32 value);
    // The address of the line's first byte plus the offset, high byte first.
    bool Own(qint32 offset);

    // The device addresses of the system symbols !RAZED, !OBCA and !CPU.
    const QByteArray& Display() const { return line_.Pass().DisplayDeviceBytes; }
    const QByteArray& Counter() const { return line_.Pass().CounterDeviceBytes; }
    const QByteArray& Processor() const { return line_.Pass().ProcessorDeviceBytes; }

    // The operand slot (element 4) holds something.
    bool HasOperand() const;
    // Fails with the message when the operand slot is empty.
    bool RequireOperand(const QString& message);

    // The operand as one byte value, the slot emptied; the member's message (which quotes the
    // operand as written) when it is empty, invalid or outside 0 to 255.
    bool TrappedByte(const QString& messageTail, int& value);
    // "a,b", both byte values.
    bool TwoBytes(int& first, int& second);
    // Three arguments taken with NextArgument, each a byte value.
    bool ThreeBytes(int& first, int& second, int& third);
    // The operand split at its first comma with the comma rule of TwoBytes; the slot emptied.
    bool SplitAtComma(QString& first, QString& second);
    // The memory-address step of the number displays: RECALL and the address byte.
    bool Recall();

    // A byte value read from text that the expansion took apart itself (an input number or a
    // memory address): refused with a message naming what it is.
    bool ByteOf(const QString& text, const char* what, int& value);
    // A time of 0 to 32767 (kind mask 159).
    bool TimeOf(const QString& text, qint32& value);
    // A line label for a jump: its form checked, then its address.
    bool LabelBytes(const QString& label);

    // The operand as a program label (or an NV pointer in pointer mode), then the listing step.
    bool LabelOperand() { return line_.LabelOperand(); }
    // The listing step.
    bool Emit() { return line_.EmitListingLine(); }
    bool Fail(const QString& message) { return line_.Fail(message); }

    // The board rule of the counter instructions: the program uses OBCA from here on.
    bool CounterBoardRule();

private:
    // The next argument of the slot up to its first comma.
    bool nextArgument(QString& argument);

    PassTwoLine& line_;
};

// The member that expands one upper-case mnemonic; null when the chain has none of that name.
using ExpansionRecipe = bool (*)(Expansion&);

struct ExpansionMember {
    const char* name; // upper case
    ExpansionRecipe recipe;
};

// The members of one chain, found by name.
class ExpansionChain {
public:
    ExpansionChain(std::initializer_list<ExpansionMember> members);
    // Null when the chain has no member of that name.
    ExpansionRecipe Find(const QString& upperMnemonic) const { return byName_.value(upperMnemonic, nullptr); }
    // The names in the chain's order.
    const QStringList& Names() const { return names_; }

private:
    QHash<QString, ExpansionRecipe> byName_;
    QStringList names_;
};

} // namespace morva
