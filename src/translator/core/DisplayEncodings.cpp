#include "translator/core/DisplayEncodings.h"
#include "instructions/core/OperandParsing.h"

namespace morva {

namespace {

// Plug-in command bytes of the display.
enum DisplayCommand : int {
    Status = 0,      // PLQCMD0: busy status into U0
    Clear = 1,       // PLQCMD0
    CursorOff = 2,   // PLQCMD0
    CursorOn = 3,    // PLQCMD0
    CursorBlink = 4, // PLQCMD0
    ReadUntil = 127, // PLQCMD0: RUT
};

constexpr int MaxTextBytes = 20;
constexpr int MaxBacklight = 8;

// RAZED_GCRAM p: NVSETPTR p is listed and emitted on its own, then NVFGETPTRW; WTOU 0;
// PLQCMD4 1 d as a second listing entry of the same line.
bool gcRam(Expansion& x)
{
    PassState& pass = x.Line().Pass();
    pass.NvPointerMode = true;
    const bool first = x.Afresh() && x.Sub("NVSETPTR") && x.LabelOperand();
    pass.NvPointerMode = false;
    return first && x.Afresh() && x.Sub("NVFGETPTRW") && x.Sub("WTOU", {0}) && x.Plq("PLQCMD4", 1, x.Display()) && x.Emit();
}

// RAZED_NVText o: NVTOUV o,0; PLQCHOUT 0 d.
bool nvText(Expansion& x)
{
    int offset = 0;
    return x.RequireOperand(QStringLiteral("You need to include the NVEM offset as an argument in ") + x.Mnemonic() + u'.')
        && x.TrappedByte(QStringLiteral("You must use a valid value for NVEM offset."), offset)
        && x.Sub("NVTOUV", {offset, 0}) && x.Plq("PLQCHOUT", 0, x.Display()) && x.Emit();
}

// RAZED_GoIfBusy label / RAZED_GoIfIdle label: the status command, then GOIFUT (GOIFUF) 0,255.
bool goIfStatus(Expansion& x, const char* jump)
{
    return x.Plq("PLQCMD0", Status, x.Display()) && x.Sub(jump, {0, 255}) && x.LabelOperand();
}

// A command without arguments.
bool command(Expansion& x, const char* plq, int cmd)
{
    return x.Plq(plq, cmd, x.Display()) && x.Emit();
}

// A command whose byte argument goes into U0: SETU 0,v; PLQCMD1 cmd d.
bool byteArgument(Expansion& x, int cmd, const QString& missing, const QString& invalidTail)
{
    int v = 0;
    return x.RequireOperand(missing + x.Mnemonic() + u'.') && x.TrappedByte(invalidTail, v) && x.Sub("SETU", {0, v})
        && x.Plq("PLQCMD1", cmd, x.Display()) && x.Emit();
}

// The number displays: X from the register stack (POPU 0), or first RECALL m for an M variant.
bool numberFromStack(Expansion& x, int cmd)
{
    return x.Sub("POPU", {0}) && x.Plq("PLQCMD1", cmd, x.Display()) && x.Emit();
}
bool numberFromMemory(Expansion& x, int cmd)
{
    return x.Recall() && numberFromStack(x, cmd);
}

// Two byte arguments into U0 and U1, then PLQCMD2 cmd d.
bool twoArguments(Expansion& x, int cmd)
{
    int a = 0, b = 0;
    return x.TwoBytes(a, b) && x.Sub("SETU", {0, a}) && x.Sub("SETU", {1, b}) && x.Plq("PLQCMD2", cmd, x.Display());
}

// RAZED_Text list: STRINGTOUV 0,n and the n bytes of the data list; PLQCHOUT 0 d.
bool text(Expansion& x)
{
    PassTwoLine& line = x.Line();
    line.TakeOperand();
    QString data;
    const int n = ParseDataList(line.Symbols(), data, line.OperandText());
    if (const std::optional<QString> fault = DataListFault(
            n, data, MaxTextBytes, QStringLiteral("RAZED_Text instruction error: String is either empty or too long.")))
        return fault->isEmpty() ? false : x.Fail(*fault); // empty: reported already
    if (!x.Sub("STRINGTOUV", {0, n}))
        return false;
    line.AppendText(data);
    line.AddLength(n);
    return x.Plq("PLQCHOUT", 0, x.Display()) && x.Emit();
}

// RAZED_Dim A,B,C: two backlight levels (B into U0, A into U1) to the processor with PLQCMD2 1,
// then C with PLQCMD1 4.
bool dim(Expansion& x)
{
    int a = 0, b = 0, c = 0;
    if (!x.ThreeBytes(a, b, c))
        return false;
    if (a > MaxBacklight || b > MaxBacklight)
        return x.Fail(QStringLiteral("Backlight levels must be 0 to 8 in ") + x.Mnemonic() + u'.');
    return x.Sub("SETU", {0, b}) && x.Sub("SETU", {1, a}) && x.Plq("PLQCMD2", 1, x.Processor()) && x.Sub("SETU", {0, c})
        && x.Plq("PLQCMD1", 4, x.Processor()) && x.Emit();
}

const ExpansionChain& chain()
{
    static const ExpansionChain members = {
        {"RAZED_GCRAM", gcRam},
        {"RAZED_CHARX",
         [](Expansion& x) { return x.Sub("POPU", {0}) && x.Sub("SETV", {1}) && x.Plq("PLQCHOUT", 0, x.Display()) && x.Emit(); }},
        {"RAZED_NVTEXT", nvText},
        {"RAZED_GOIFBUSY", [](Expansion& x) { return goIfStatus(x, "GOIFUT"); }},
        {"RAZED_GOIFIDLE", [](Expansion& x) { return goIfStatus(x, "GOIFUF"); }},
        {"RAZED_WAITIDLE",
         [](Expansion& x) { return x.Plq("PLQCMD0", Status, x.Display()) && x.Sub("GOIFUT", {0, 255}) && x.Own(0) && x.Emit(); }},
        {"RAZED_CLS", [](Expansion& x) { return command(x, "PLQCMD0", Clear); }},
        {"RAZED_CURON", [](Expansion& x) { return command(x, "PLQCMD0", CursorOn); }},
        {"RAZED_CUROFF", [](Expansion& x) { return command(x, "PLQCMD0", CursorOff); }},
        {"RAZED_CURBLINK", [](Expansion& x) { return command(x, "PLQCMD0", CursorBlink); }},
        {"RAZED_RUT",
         [](Expansion& x) { return x.Plq("PLQCMD0", ReadUntil, x.Display()) && x.Sub("PUSHU", {0}) && x.Emit(); }},
        {"RAZED_TYPE",
         [](Expansion& x) {
             return byteArgument(x, 0, QStringLiteral("Please include the LCD type as an argumentin "),
                                 QStringLiteral("You must use a valid value for the LCD display type."));
         }},
        {"RAZED_UDECDISPXVW", [](Expansion& x) { return numberFromStack(x, 1); }},
        {"RAZED_UDECDISPMVW", [](Expansion& x) { return numberFromMemory(x, 1); }},
        {"RAZED_UDECDISPXFW", [](Expansion& x) { return numberFromStack(x, 2); }},
        {"RAZED_UDECDISPMFW", [](Expansion& x) { return numberFromMemory(x, 2); }},
        {"RAZED_SDECDISPXVW", [](Expansion& x) { return numberFromStack(x, 3); }},
        {"RAZED_SDECDISPMVW", [](Expansion& x) { return numberFromMemory(x, 3); }},
        {"RAZED_SDECDISPXFW", [](Expansion& x) { return numberFromStack(x, 4); }},
        {"RAZED_SDECDISPMFW", [](Expansion& x) { return numberFromMemory(x, 4); }},
        {"RAZED_HEXDISPX", [](Expansion& x) { return numberFromStack(x, 5); }},
        {"RAZED_SPCLCHAR",
         [](Expansion& x) {
             return byteArgument(x, 6, QStringLiteral("Please include the special character code as an argument in "),
                                 QStringLiteral("You must use a valid value for the required special character."));
         }},
        {"RAZED_SETCUR", [](Expansion& x) { return twoArguments(x, 0) && x.Emit(); }},
        {"RAZED_SETCURYX",
         [](Expansion& x) {
             return x.Sub("POPU", {1}) && x.Sub("POPU", {0}) && x.Plq("PLQCMD2", 0, x.Display()) && x.Emit();
         }},
        {"RAZED_GETCURYX",
         [](Expansion& x) {
             return x.Plq("PLQPOLL4", 0, x.Display()) && x.Sub("PUSHU", {0}) && x.Sub("PUSHU", {1}) && x.Emit();
         }},
        {"RAZED_TEXT", text},
        {"RAZED_FDISPW",
         [](Expansion& x) {
             return twoArguments(x, 1) && x.Sub("WTOU", {0}) && x.Plq("PLQCMD4", 0, x.Display()) && x.Emit();
         }},
        {"RAZED_HGRAPH",
         [](Expansion& x) {
             return x.Sub("POPU", {0}) && x.Sub("POPU", {1}) && x.Plq("PLQCMD2", 3, x.Display()) && x.Emit();
         }},
        {"RAZED_DIM", dim},
    };
    return members;
}

} // namespace

ExpansionRecipe DisplayRecipe(const QString& upperMnemonic)
{
    return chain().Find(upperMnemonic);
}

QStringList DisplayNames()
{
    return chain().Names();
}

} // namespace morva
