#include "translator/core/CounterEncodings.h"

namespace morva {

namespace {

// Plug-in command bytes of the counter.
enum CounterCommand : int {
    Status = 0,      // PLQCMD0: whether a reading is held, into U0
    Clear = 1,       // PLQCMD0
    ReadUntil = 127, // PLQCMD0: RUT
};

// The status command, after the board rule.
bool status(Expansion& x)
{
    return x.CounterBoardRule() && x.Plq("PLQCMD0", Status, x.Counter());
}

// OBCA_Mode m: SETU 0,m; PLQCMD1 0 c.
bool mode(Expansion& x)
{
    int m = 0;
    return x.CounterBoardRule()
        && x.RequireOperand(QStringLiteral("Please include the counter mode as an argument in ") + x.Mnemonic() + u'.')
        && x.TrappedByte(QStringLiteral("You must use a valid value for the onboard counter A mode."), m)
        && x.Sub("SETU", {0, m}) && x.Plq("PLQCMD1", 0, x.Counter()) && x.Emit();
}

// A reading into W: PLQPOLL4 cmd c; UTOW 0.
bool read(Expansion& x, int cmd)
{
    return x.CounterBoardRule() && x.Plq("PLQPOLL4", cmd, x.Counter()) && x.Sub("UTOW", {0}) && x.Emit();
}

// A clock conversion into U and V, then the display command.
bool clock(Expansion& x, const char* conversion, const char* plq, int cmd)
{
    return x.Sub(conversion) && x.Plq(plq, cmd, x.Display()) && x.Emit();
}

const ExpansionChain& chain()
{
    static const ExpansionChain members = {
        {"OBCA_GOIFRDG", [](Expansion& x) { return status(x) && x.Sub("GOIFUT", {0, 255}) && x.LabelOperand(); }},
        // Skips its GOSUB (to its own end, a+14) when no reading is held.
        {"OBCA_GOSUBIFRDG",
         [](Expansion& x) {
             return status(x) && x.Sub("GOIFUF", {0, 255}) && x.Own(14) && x.Sub("GOSUB") && x.LabelOperand();
         }},
        // Skips its RETURN (to its own end, a+12) when a reading is held.
        {"OBCA_RETIFNORDG",
         [](Expansion& x) { return status(x) && x.Sub("GOIFUT", {0, 255}) && x.Own(12) && x.Sub("RETURN") && x.Emit(); }},
        {"OBCA_GOIFNORDG", [](Expansion& x) { return status(x) && x.Sub("GOIFUF", {0, 255}) && x.LabelOperand(); }},
        // Back to its own first byte while no reading is held.
        {"OBCA_WAITRDG", [](Expansion& x) { return status(x) && x.Sub("GOIFUF", {0, 255}) && x.Own(0) && x.Emit(); }},
        {"OBCA_RUT",
         [](Expansion& x) {
             return x.CounterBoardRule() && x.Plq("PLQCMD0", ReadUntil, x.Counter()) && x.Sub("PUSHU", {0}) && x.Emit();
         }},
        {"OBCA_CLR", [](Expansion& x) { return x.CounterBoardRule() && x.Plq("PLQCMD0", Clear, x.Counter()) && x.Emit(); }},
        {"OBCA_MODE", mode},
        {"OBCA_FREAD", [](Expansion& x) { return read(x, 0); }},
        {"OBCA_FRDCLR", [](Expansion& x) { return read(x, 1); }},
        {"RAZED_HHMM", [](Expansion& x) { return clock(x, "RTCHHMMTOUV", "PLQCHOUT", 0); }},
        {"RAZED_HHMMSS", [](Expansion& x) { return clock(x, "RTCHHMMSSTOUV", "PLQCHOUT", 0); }},
        {"RAZED_DM", [](Expansion& x) { return clock(x, "RTCDMTOUV", "PLQCMD2", 2); }},
        {"RAZED_DATE", [](Expansion& x) { return clock(x, "RTCDATETOUV", "PLQCHOUT", 0); }},
    };
    return members;
}

} // namespace

ExpansionRecipe CounterRecipe(const QString& upperMnemonic)
{
    return chain().Find(upperMnemonic);
}

QStringList CounterNames()
{
    return chain().Names();
}

} // namespace morva
