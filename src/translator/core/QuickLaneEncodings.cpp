#include "translator/core/QuickLaneEncodings.h"

namespace morva {

namespace {

// The working timer of the expansions that wait.
constexpr int WorkTimer = 7;

// SETMEM address,value: LOADX value; STORE address.
bool setMem(Expansion& x)
{
    int address = 0, value = 0;
    return x.TwoBytes(address, value) && x.Sub("LOADX", {value}) && x.Sub("STORE", {address}) && x.Emit();
}

// DECMGOIFNZ address,label (also DMGNZ): the memory byte is counted down and stored back, and
// the jump is taken while it is not zero.
bool decMGoIfNZ(Expansion& x)
{
    QString addressText, label;
    int address = 0;
    return x.SplitAtComma(addressText, label) && x.ByteOf(addressText, "memory address", address)
        && x.Sub("RECALL", {address}) && x.Sub("DECX") && x.Sub("PUSH") && x.Sub("STORE", {address})
        && x.Sub("GOIFNZ") && x.LabelBytes(label) && x.Emit();
}

// WAITON n / WAITOFF n: read the input and jump back to the line's first byte while it reads
// zero (WAITON) or non-zero (WAITOFF).
bool waitOnOff(Expansion& x, const char* jump)
{
    int input = 0;
    return x.Afresh()
        && x.RequireOperand(QStringLiteral("The program instruction ") + x.Mnemonic() + QStringLiteral(" requires an operand"))
        && x.TrappedByte(QStringLiteral("You must use a value between 0 and 255."), input) && x.Sub("INPUT", {input})
        && x.Sub(jump) && x.Own(0) && x.Emit();
}

// WAITONT n,t / WAITOFFT n,t: timer 7 loaded with t; leave past the last byte once the input
// reads on (off), else go back to the INPUT at a+3 while timer 7 still runs.
bool waitTimed(Expansion& x, bool invert)
{
    QString inputText, timeText;
    int input = 0;
    qint32 time = 0;
    const int end = invert ? 16 : 15;
    return x.SplitAtComma(inputText, timeText) && x.ByteOf(inputText, "input number", input) && x.TimeOf(timeText, time)
        && x.Afresh() && x.SetTimer(WorkTimer, time) && x.Sub("INPUT", {input}) && (!invert || x.Sub("NOT"))
        && x.Sub("PUSH") && x.Sub("GOIFNZ") && x.Own(end) && x.Sub("TEST", {WorkTimer}) && x.Sub("PUSH")
        && x.Sub("GOIFNZ") && x.Own(3) && x.Emit();
}

// PAUSE t: timer 7 loaded with t, then back to its TEST at a+3 while it runs.
bool pause(Expansion& x)
{
    qint32 time = 0;
    return x.TimeOf(x.Line().TakeOperand(), time) && x.Afresh() && x.SetTimer(WorkTimer, time)
        && x.Sub("TEST", {WorkTimer}) && x.Sub("GOIFNZ") && x.Own(3) && x.Emit();
}

// GOIFINON n,label / GOIFINOFF n,label: jump when the input reads on (off).
bool goIfIn(Expansion& x, const char* jump)
{
    QString inputText, label;
    int input = 0;
    return x.Afresh() && x.SplitAtComma(inputText, label) && x.ByteOf(inputText, "input number", input)
        && x.Sub("INPUT", {input}) && x.Sub(jump) && x.LabelBytes(label) && x.Emit();
}

const ExpansionChain& chain()
{
    static const ExpansionChain members = {
        {"SETMEM", setMem},
        {"DECMGOIFNZ", decMGoIfNZ},
        {"DMGNZ", decMGoIfNZ},
        {"WAITON", [](Expansion& x) { return waitOnOff(x, "GOIFZ"); }},
        {"WAITOFF", [](Expansion& x) { return waitOnOff(x, "GOIFNZ"); }},
        {"WAITONT", [](Expansion& x) { return waitTimed(x, false); }},
        {"WAITOFFT", [](Expansion& x) { return waitTimed(x, true); }},
        {"PAUSE", pause},
        {"GOIFINON", [](Expansion& x) { return goIfIn(x, "GOIFNZ"); }},
        {"GOIFINOFF", [](Expansion& x) { return goIfIn(x, "GOIFZ"); }},
    };
    return members;
}

} // namespace

ExpansionRecipe QuickLaneRecipe(const QString& upperMnemonic)
{
    return chain().Find(upperMnemonic);
}

QStringList QuickLaneNames()
{
    return chain().Names();
}

} // namespace morva
