#include "simulator/core/instructions/RegisterInstructions.h"
#include "simulator/core/instructions/InstructionRoutines.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

namespace {

constexpr qint16 True = 255;
constexpr qint16 False = 0;

void setCarry(qint16& r, bool carry)
{
    r = carry ? qint16(r | 1) : qint16(r & 254);
}

qint16 truth(bool value)
{
    return value ? True : False;
}

// An operand read as a byte number (decimal, 'hex, T/F, a defined name, %binary, a quoted
// character); negative when it is none.
qint32 byteNumber(InstructionCall& call)
{
    return LineOperandValue(call, call.operand(), MaskByte);
}

} // namespace

int ExecuteRegisterInstruction(RegisterOp op, InstructionCall& call, ProcessorState& p)
{
    qint16& x = p.X();
    qint16& y = p.Y();
    qint16& r = p.R();
    qint16& i = p.I();
    switch (op) {
    case RegisterOp::LoadI: { // LOADI n: I = n
        const qint32 n = byteNumber(call);
        if (n < 0)
            return call.fail(QStringLiteral("Invalid argument!"));
        i = qint16(n);
        break;
    }
    case RegisterOp::LoadX: { // LOADX n: push, X = n
        p.PushStack();
        const qint32 n = byteNumber(call);
        if (n < 0) {
            // Shown here, so that the step routine shows nothing more.
            ErrorBox(call.operand() + QStringLiteral(" is not a valid argument"));
            call.record[FieldLine].clear();
            return OutcomeError;
        }
        x = qint16(n);
        break;
    }
    case RegisterOp::Push: // PUSH: X stays, so X and Y are equal
        p.PushStack();
        break;
    case RegisterOp::Pop: // POP
        p.PopStack();
        break;
    case RegisterOp::Swap: // SWAP: X and Y exchange
        std::swap(x, y);
        break;
    case RegisterOp::RToX: // RTOX: push, X = R
        p.PushStack();
        x = r;
        break;
    case RegisterOp::IToX: // ITOX: push, X = I
        p.PushStack();
        x = i;
        break;
    case RegisterOp::XToI: // XTOI: I = X, pop
        i = x;
        p.PopStack();
        break;
    case RegisterOp::IncI: // INCI
        i = qint16((i + 1) & 255);
        break;
    case RegisterOp::DecI: // DECI
        i = qint16((i - 1) & 255);
        break;
    case RegisterOp::IncX: // INCX: the carry is not changed
        x = qint16((x + 1) & 255);
        break;
    case RegisterOp::DecX: // DECX: the carry is not changed
        x = qint16((x - 1) & 255);
        break;
    case RegisterOp::Add:   // ADD: X = Y + X, carry on overflow past 255
    case RegisterOp::Adc: { // ADC: X = Y + X + carry
        const int s = y + x + (op == RegisterOp::Adc ? (r & 1) : 0);
        setCarry(r, s > 255);
        p.PopStack();
        x = qint16(s & 255);
        break;
    }
    case RegisterOp::Sub:   // SUB: X = Y - X, carry on borrow
    case RegisterOp::Sbc: { // SBC: X = Y - X - carry
        const int d = y - x - (op == RegisterOp::Sbc ? (r & 1) : 0);
        setCarry(r, d < 0);
        p.PopStack();
        x = qint16(d & 255);
        break;
    }
    case RegisterOp::And: // AND: Boolean, result into Y, pop
        y = truth(x != 0 && y != 0);
        p.PopStack();
        break;
    case RegisterOp::Or: // OR: Boolean
        y = truth(x != 0 || y != 0);
        p.PopStack();
        break;
    case RegisterOp::Xor: // XOR: Boolean, true when exactly one is true
        y = truth((x != 0) != (y != 0));
        p.PopStack();
        break;
    case RegisterOp::Not: // NOT: Boolean, X alone
        x = truth(x == 0);
        break;
    case RegisterOp::AndM: // ANDM: bitwise, into Y, pop
        y = qint16(y & x);
        p.PopStack();
        break;
    case RegisterOp::OrM: // ORM
        y = qint16(y | x);
        p.PopStack();
        break;
    case RegisterOp::XorM: // XORM
        y = qint16(y ^ x);
        p.PopStack();
        break;
    case RegisterOp::NotM: // NOTM: bitwise complement within 8 bits
        x = qint16(~x & 255);
        break;
    case RegisterOp::RorM: // RORM: rotate right within 8 bits, without the carry
        x = qint16(((x & 1) ? 128 : 0) | ((x & 255) >> 1));
        break;
    case RegisterOp::RolM: // ROLM: rotate left within 8 bits, without the carry
        x = qint16(((x << 1) | ((x & 128) ? 1 : 0)) & 255);
        break;
    case RegisterOp::Compare:    // COMPARE: X = 0 equal, 1 X > Y, 2 X < Y; pop first
    case RegisterOp::CompareR: { // COMPARER: the same code into the whole of R
        const qint16 c = x == y ? 0 : (x > y ? 1 : 2);
        if (op == RegisterOp::Compare) {
            p.PopStack();
            x = c;
        } else {
            r = c;
        }
        break;
    }
    case RegisterOp::None:
        break;
    }
    return OutcomeNext;
}

} // namespace morva
