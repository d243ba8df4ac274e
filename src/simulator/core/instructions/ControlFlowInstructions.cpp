#include "simulator/core/instructions/ControlFlowInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

enum class Compare { EQ, NE, GT, GE, LT, LE };

bool holds(Compare op, int a, int b)
{
    switch (op) {
    case Compare::EQ: return a == b;
    case Compare::NE: return a != b;
    case Compare::GT: return a > b;
    case Compare::GE: return a >= b;
    case Compare::LT: return a < b;
    case Compare::LE: return a <= b;
    }
    return false;
}

// The comparison named by the last two letters of a mnemonic ("...EQ", "...LE").
Compare comparisonOf(const QString& upper)
{
    const QString op = upper.right(2);
    if (op == u"EQ")
        return Compare::EQ;
    if (op == u"NE")
        return Compare::NE;
    if (op == u"GT")
        return Compare::GT;
    if (op == u"GE")
        return Compare::GE;
    if (op == u"LT")
        return Compare::LT;
    return Compare::LE;
}

// TESTXEQY ... TESTXGEY: "XEQY" -> EQ.
Compare testComparisonOf(const QString& upper)
{
    return comparisonOf(upper.mid(5, 2));
}

// GOIFXxx v,label and GOSUBIFXxx v,label.
int compareWithX(InstructionCall& call, ProcessorState& p, bool subroutine)
{
    const std::optional<TwoArguments> args = SplitTwoArguments(call.operand());
    if (!args)
        return call.fail(TwoArgumentsMessage(call.mnemonic));
    const qint32 v = LineOperandValue(call, args->first, MaskByte);
    const QString refusal = CheckLineLabel(args->second);
    if (!refusal.isEmpty())
        return call.fail(refusal);
    if (v < 0)
        return call.fail(call.mnemonic
                         + QStringLiteral(" requires two arguments separated by comma. The first must be a value to "
                                          "compare with X. The second must be a target line label."));
    const bool test = holds(comparisonOf(call.upper), p.X(), v);
    if (subroutine)
        return CallSubroutine(call, p, test, args->second);
    p.PopStack();
    return JumpIfCondition(call, test, args->second);
}

int branchTo(InstructionCall& call, int n)
{
    call.record[FieldLine] = QString::number(n);
    return OutcomeBranch;
}

enum class Op { Jump, JumpIfX, CallIfX, ReturnIfX, Gosub, Return, GoIfX, GosubIfX, TestXY, Branch, BranchR,
                BranchJ, BranchM, Suspend, Resume };
struct Member {
    Op op;
    bool whenTrue = false; // the X tests: act when X is true (else when X is 0)
};

const MemberTable<Member>& members()
{
    static const MemberTable<Member> table = [] {
        MemberTable<Member> h;
        for (const char* name : {"GOTO", "TARGET", "GOIFSIM"})
            h.insert(QLatin1String(name), {Op::Jump});
        h.insert(QStringLiteral("GOIFZ"), {Op::JumpIfX, false});
        h.insert(QStringLiteral("GOIFF"), {Op::JumpIfX, false});
        h.insert(QStringLiteral("GOIFNZ"), {Op::JumpIfX, true});
        h.insert(QStringLiteral("GOIFT"), {Op::JumpIfX, true});
        h.insert(QStringLiteral("GOSUBIFZ"), {Op::CallIfX, false});
        h.insert(QStringLiteral("GOSUBIFF"), {Op::CallIfX, false});
        h.insert(QStringLiteral("GOSUBIFNZ"), {Op::CallIfX, true});
        h.insert(QStringLiteral("GOSUBIFT"), {Op::CallIfX, true});
        h.insert(QStringLiteral("RETIFZ"), {Op::ReturnIfX, false});
        h.insert(QStringLiteral("RETIFF"), {Op::ReturnIfX, false});
        h.insert(QStringLiteral("RETIFNZ"), {Op::ReturnIfX, true});
        h.insert(QStringLiteral("RETIFT"), {Op::ReturnIfX, true});
        h.insert(QStringLiteral("GOSUB"), {Op::Gosub});
        h.insert(QStringLiteral("RETURN"), {Op::Return});
        for (const char* op : {"EQ", "NE", "GT", "GE", "LT", "LE"}) {
            h.insert(QStringLiteral("GOIFX") + QLatin1String(op), {Op::GoIfX});
            h.insert(QStringLiteral("GOSUBIFX") + QLatin1String(op), {Op::GosubIfX});
            h.insert(QStringLiteral("TESTX") + QLatin1String(op) + u'Y', {Op::TestXY});
        }
        h.insert(QStringLiteral("BRANCH"), {Op::Branch});
        h.insert(QStringLiteral("BRANCHR"), {Op::BranchR});
        h.insert(QStringLiteral("BRANCHJ"), {Op::BranchJ});
        h.insert(QStringLiteral("BRANCHM"), {Op::BranchM});
        h.insert(QStringLiteral("SUSPEND"), {Op::Suspend});
        h.insert(QStringLiteral("RESUME"), {Op::Resume});
        return h;
    }();
    return table;
}

} // namespace

int ExecuteControlFlowInstruction(InstructionCall& call, ProcessorState& p, DataMemoryPort& memory)
{
    const Member* found = members().Find(call, call.upper);
    if (!found)
        return call.fail(QStringLiteral("Unknown instruction"));
    const Member member = *found;
    const QString operand = call.operand();
    // The X tests decide on X, then pop, then act.
    const auto xTest = [&] {
        const bool condition = (p.X() != 0) == member.whenTrue;
        p.PopStack();
        return condition;
    };

    switch (member.op) {
    case Op::Jump: // GOTO, TARGET, GOIFSIM label: always (the simulator is a simulator)
        return JumpIfCondition(call, true, operand);
    case Op::JumpIfX: // GOIFZ, GOIFF, GOIFNZ, GOIFT label
        return JumpIfCondition(call, xTest(), operand);
    case Op::CallIfX: // GOSUBIFZ, GOSUBIFF, GOSUBIFNZ, GOSUBIFT label
        return CallSubroutine(call, p, xTest(), operand);
    case Op::ReturnIfX: // RETIFZ, RETIFF, RETIFNZ, RETIFT
        return ReturnFromSubroutine(call, p, xTest());
    case Op::Gosub: // GOSUB label
        return CallSubroutine(call, p, true, operand);
    case Op::Return: // RETURN
        return ReturnFromSubroutine(call, p, true);
    case Op::GoIfX: // GOIFXxx v,label: compare X with v, pop, jump
        return compareWithX(call, p, false);
    case Op::GosubIfX: // GOSUBIFXxx v,label: compare X with v, call; X stays
        return compareWithX(call, p, true);
    case Op::TestXY: // TESTXxxY: push; X = 255 when the old X op the old Y, else 0
        p.PushStack();
        p.X() = holds(testComparisonOf(call.upper), p.Y(), p.Z()) ? 255 : 0;
        return OutcomeNext;
    case Op::Branch: { // BRANCH: the n-th TARGET after this line, n from X; pop
        const int n = p.X();
        p.PopStack();
        return branchTo(call, n);
    }
    case Op::BranchR: // BRANCHR: n from R
        return branchTo(call, p.R());
    case Op::BranchJ: // BRANCHJ: n from the task's J
        if (!p.InTaskQueue())
            return call.fail(QStringLiteral("BranchJ cannot be executed outside of a TaskWeaver task"));
        return branchTo(call, p.JRegister());
    case Op::BranchM: { // BRANCHM a: n from a data-memory byte
        const std::optional<int> a = ResolveAddress(call, operand, 1);
        if (!a)
            return OutcomeError;
        const MemoryAnswer byte = memory.RecallByte(*a);
        if (!byte.ok())
            return call.fail(byte.refusal);
        return branchTo(call, byte.value);
    }
    case Op::Suspend: { // SUSPEND a: this line's number into a and a+1, high byte first; return
        const std::optional<int> a = ResolveAddress(call, operand, 2);
        if (!a)
            return OutcomeError;
        const int line = call.line.toInt();
        QByteArray bytes;
        bytes.append(char((line >> 8) & 255));
        bytes.append(char(line & 255));
        const MemoryAnswer stored = memory.StoreBytes(*a, bytes);
        if (!stored.ok())
            return call.fail(stored.refusal);
        return ReturnFromSubroutine(call, p, true);
    }
    case Op::Resume: { // RESUME a: go on after the line kept at a and a+1; 0 means none
        const std::optional<int> a = ResolveAddress(call, operand, 2);
        if (!a)
            return OutcomeError;
        QByteArray bytes;
        const MemoryAnswer recalled = memory.RecallBytes(*a, *a + 1, bytes);
        if (!recalled.ok())
            return call.fail(recalled.refusal);
        const int w = quint8(bytes.at(0)) * 256 + quint8(bytes.at(1));
        if (w < 1)
            return OutcomeNext;
        call.record[FieldLine] = QString::number(w);
        return OutcomeReturn;
    }
    }
    return OutcomeNext;
}

DecodedMember DecodeControlFlowMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva
