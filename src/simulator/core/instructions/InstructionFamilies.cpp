/*
 * Sorts upper-case mnemonics into the families that execute them. ClassifyMnemonic goes through
 * four stages: names of the first table, early prefix rules, names of the second table, late
 * prefix rules. Both tables live in one hash, built on first use and only read afterwards, and a
 * flag in each entry tells them apart. The stage a name is entered for matters as much as its
 * family, because an early prefix rule overrides the second table but not the first. The last
 * functions put a family into words for messages.
 */
#include "simulator/core/instructions/InstructionFamilies.h"

#include <QHash>
#include <initializer_list>
#include <optional>

namespace morva {

namespace {

using F = InstructionFamily;

struct Entry {
    FamilyMatch match;
    // True: the entry counts only if no early prefix rule takes the name first.
    bool secondTable = false;
};

// Filled by its constructor and not changed afterwards, so the pointers that find() gives out stay
// valid.
class FamilyTable {
public:
    // Names are written in upper case, as the search is case-sensitive. The first entry of a name
    // wins, so the order of the lists would decide between duplicates.
    FamilyTable()
    {
        first(F::ControlFlow,
              {"RETURN", "RETIFZ", "RETIFF", "RETIFNZ", "RETIFT", "GOSUB", "GOSUBIFNZ", "GOSUBIFT", "GOSUBIFZ",
               "GOSUBIFF", "GOIFXEQ", "GOIFXNE", "GOIFXGT", "GOIFXGE", "GOIFXLT", "GOIFXLE", "GOSUBIFXEQ",
               "GOSUBIFXNE", "GOSUBIFXGT", "GOSUBIFXGE", "GOSUBIFXLT", "GOSUBIFXLE", "SUSPEND"});
        // FEQU has to be in the first table: it begins with F, and the floating-point rule would
        // otherwise take it.
        first(F::DataMemory,
              {"RECALL",     "EQU",        "SEQU",       "EQUALS",     "DEFSEM",      "DEFBLOCK",    "FEQU",
               "IEQU",       "OEQU",       "AIEQU",      "AOEQU",      "MEQU",       "DEFBYTE",    "DEFWORD",     "DEFLONG",     "DEFFLOAT",
               "DEFTIME24",  "DEFADDR",    "SETMEM",     "DECMGOIFNZ", "DMGNZ",       "GOIFMGT",     "GOIFMGE",
               "GOIFMEQ",    "GOIFMNE",    "GOIFMLE",    "GOIFMLT",    "GOIFMZ",      "GOIFMF",      "GOSUBIFMZ",
               "GOSUBIFMF",  "GOIFMNZ",    "GOIFMT",     "GOSUBIFMNZ", "GOSUBIFMT",   "RETIFMZ",     "RETIFMF",
               "RETIFMNZ",   "RETIFMT",    "INCM",       "DECM",       "SHADOWWRITE", "SHADOWREAD",  "SHADOWCLEAR",
               "DECMRETIFZ", "DECMRETIFNZ", "KBEEPON",   "KBEEPOFF"});
        first(F::SimulatedTime, {"GETTICK10", "GETTICK100", "WAITFORTICK100", "WAITFORRTCEVENT"});
        first(F::DigitalIo,
              {"OUTPUT", "OUTPUTB", "ON", "BLINK", "OFF", "START", "STOP", "TEST", "PULSE0", "WAITON", "WAITONK",
               "WAITOFF", "WAITONT", "WAITONKT", "WAITOFFT", "GOIFINON", "GOIFINOFF", "GOIFINK"});
        first(F::Semaphores,
              {"GOIFST", "GOIFSF", "GOSUBIFST", "GOSUBIFSF", "RETIFST", "RETIFSF", "STORES", "RECALLS", "NOTS", "SETS",
               "CLRS", "WAITFORST", "WAITFORSF"});
        first(F::UVRegisters, {"SETU", "STRINGTOUV", "MEMTOUV", "UVTOMEM", "GOIFUT", "GOIFUF", "CLRU", "UVTONV"});
        first(F::RealTimeClock, {"GOIFRTCEVENT"});
        // The floating-point prefix rule would give these names the same family; the entries
        // settle them one stage earlier. FloatStep::run matches the three by name.
        first(F::FloatingPoint, {"FIXTOU", "FLOATFROMU", "FSTSINCEMARK"});
        first(F::NonVolatile,
              {"NVFGETPTRW",   "NVEM0",         "NVSETPAGE",     "NVPOPPAGE",    "NVPUSHPAGE",   "NVSETPTR",
               "NVFPUTPTRW",   "NVADDPTR",      "NVSUBPTR",      "NVREADTOPTR",  "NVSETRECNUM",  "NVPOPRECNUM",
               "NVPUSHRECNUM", "NVFPUTRECNUMW", "NVFGETRECNUMW", "NVINCRECNUM",  "NVDECRECNUM",  "NVSETRECLEN",
               "NVPOPRECLEN",  "NVPUSHRECLEN",  "NVADVPTR",      "NVREADREC",    "NVWRITEREC",   "NVFGETENDW",
               "NVPUSHBYTE",   "NVPOPBYTE",     "NVFREADW",      "NVFREADQ",     "NVFWRITEW"});
        first(F::Analog, {"ANIN", "ANOUT"});
        // Adds ANINA to ANINJ, ten names; the next loop adds ANOUTA to ANOUTN, fourteen.
        for (char c = 'A'; c <= 'J'; ++c)
            add(QStringLiteral("ANIN") + QChar(c), {F::Analog, RegisterOp::None}, false);
        for (char c = 'A'; c <= 'N'; ++c)
            add(QStringLiteral("ANOUT") + QChar(c), {F::Analog, RegisterOp::None}, false);
        first(F::PermanentMemory, {"PERMSTORE", "PERMRECALL"});
        first(F::PanelOutput,
              {"IIPRINTFILL", "IIPRINTNVTEXT", "IIPRINTTEXT", "IIFPRINTWFW", "IIFPRINTWVW", "IICHRPRINTX",
               "IISPRINTXFW", "IISPRINTXVW", "IIUPRINTXFW", "IIUPRINTXVW", "IIHEXPRINTX"});
        first(F::SerialPort,
              {"COMTX_SPACE", "COMRX_FINDXINBUF", "IFINDXINBUF", "COMRX_DELXCHARS", "COMRX_BUFLEN", "COMRX_READONE",
               "COMRX_PEEK", "IIFGETNUM", "COMRX_FGETNUM", "IIGETHEX", "COMRX_GETHEX", "COMRX_TRIM", "COM_FLAGS",
               "COMRX_STRFIND", "IISTRFIND",
               // the addressed forms, with the port first
               "ACOMTX_SPACE", "ACOMRX_FINDXINBUF", "ACOMRX_DELXCHARS", "ACOMRX_BUFLEN", "ACOMRX_READONE",
               "ACOMRX_PEEK", "ACOMRX_FGETNUM", "ACOMRX_GETHEX", "ACOMRX_TRIM", "ACOM_FLAGS", "ACOMRX_STRFIND",
               // not simulated on any port
               "ACOMDEVADDR", "ACOMRX_STRFIND2"});
        // The three NEXLO names are listed here because the late prefix rule would send them to
        // Network.
        first(F::Devices, {"WARMBOOT", "NEXLOGETPOLLCNTR", "NEXLOSTOP", "NEXLOIDLEPOLL"});
        // Entered by add() directly, since first() gives its names no register operation.
        add(QStringLiteral("LOADI"), {F::Registers, RegisterOp::LoadI}, false);

        // From here on an entry yields to the early prefix rules. A name that begins with F
        // belongs here only if floatingPointRule excludes it.
        second(F::Executor, {"CLRINSTCOUNT"});
        second(F::ControlFlow,
               {"TESTXEQY", "TESTXNEY", "TESTXLTY", "TESTXGTY", "TESTXLEY", "TESTXGEY", "GOTO", "TARGET", "GOIFSIM",
                "GOIFZ", "GOIFF", "GOIFNZ", "GOIFT", "BRANCHR", "BRANCHJ", "BRANCH", "BRANCHM", "RESUME"});
        // The register family is the one whose entries carry an operation: the executor passes it
        // on, so the register routine is told what to do without a name lookup of its own.
        const std::initializer_list<std::pair<const char*, RegisterOp>> registers = {
            {"ADD", RegisterOp::Add},     {"ADC", RegisterOp::Adc},         {"SUB", RegisterOp::Sub},
            {"SBC", RegisterOp::Sbc},     {"RTOX", RegisterOp::RToX},       {"PUSH", RegisterOp::Push},
            {"POP", RegisterOp::Pop},     {"SWAP", RegisterOp::Swap},       {"AND", RegisterOp::And},
            {"OR", RegisterOp::Or},       {"NOT", RegisterOp::Not},         {"XOR", RegisterOp::Xor},
            {"INCX", RegisterOp::IncX},   {"DECX", RegisterOp::DecX},       {"COMPARE", RegisterOp::Compare},
            {"ITOX", RegisterOp::IToX},   {"XTOI", RegisterOp::XToI},       {"INCI", RegisterOp::IncI},
            {"DECI", RegisterOp::DecI},   {"ANDM", RegisterOp::AndM},       {"ORM", RegisterOp::OrM},
            {"XORM", RegisterOp::XorM},   {"NOTM", RegisterOp::NotM},       {"RORM", RegisterOp::RorM},
            {"ROLM", RegisterOp::RolM},   {"COMPARER", RegisterOp::CompareR}, {"LOADX", RegisterOp::LoadX},
        };
        for (const auto& [name, op] : registers)
            add(QLatin1String(name), {F::Registers, op}, true);
        second(F::DataMemory, {"STORE"});
        // FSTTIMESINCE begins with F but reaches this entry because floatingPointRule names it as
        // an exception.
        second(F::SimulatedTime, {"PAUSE", "STSTART", "STTEST", "FSTTIMESINCE", "LOOPIFTIMING", "STSCALE", "MARKTIME"});
        second(F::DigitalIo,
               {"GOIFINZ", "GOIFIZ", "INPUTOM", "OUTPUTM", "INPUTFM", "SETCOUNT7", "GETCOUNT7", "RESETK", "INPUT",
                "INPUTF", "INPUTR", "INPUTO", "INPUTK", "SETTIMER", "BLINKMASK"});
        second(F::UVRegisters, {"PUSHU", "POPU", "WTOU", "UTOW", "QTOU", "UTOQ", "SETV", "PUSHV", "POPV", "NVTOUV"});
        // These are the same names as in the W test table of FloatInstructions.cpp, and the two
        // must be kept in step. A test listed only there is classified as Unknown, since the
        // prefix rule skips FTESTW and GOIF names. One listed only here goes to the floating-point
        // unit as an ordinary instruction.
        second(F::FloatingPoint,
               {"FTESTWEQQ", "FTESTWLTQ", "FTESTWLEQ", "FTESTWNEQ", "FTESTWGTQ", "FTESTWGEQ", "FGOIFWLTQ",
                "FGOIFWLEQ", "FGOIFWGEQ", "FGOIFWGTQ", "FTESTWEQZ", "FTESTWNEZ", "FTESTWGEZ", "FTESTWLTZ", "FGOIFZ",
                "FGOIFNZ", "FGOIFPOS", "FGOIFNEG"});
        second(F::Display, {"WAITFORLCD"});
        second(F::Devices,
               {"OBQC_CLR",   "OBQC_FSET",  "OBQC_FGET",  "OBQC_STATUS", "KBEEP",
                // the serial script group, accepted without simulation
                "COMTESTSTARTTIMER", "COMSETCCB", "COMPTRCCB", "COMRUNSCRIPT", "COMBRANCHSCRIPTSTATUS", "COMDEVADDR",
                "COMHALTSCRIPT", "COMRESUMESCRIPT", "COMGETSCRIPTPTR", "COMPUTSCRIPTPTR", "COMBRANCHTXSTATUS",
                "COMTXCOUNT", "COMBRANCHRXSTATUS", "COMERRCODE", "COMERRADDR", "COMERRDATA", "COMSLAVEID",
                "BYTE", "ADDRESS",
                // the panel link group
                "PLQCMD0", "PLQCMD1", "PLQCMD2", "PLQCMD4", "PLQCHOUT", "PLQPOLL1", "PLQPOLL2", "PLQPOLL4", "PLQCHIN",
                "PLQTXFRU", "PLUXOCONFIGU", "PLQMODE"});
    }

    // Null when the name is in neither table. Which table it came from is left to the caller to
    // check.
    const Entry* find(const QString& name) const
    {
        const auto it = entries_.constFind(name);
        return it == entries_.cend() ? nullptr : &*it;
    }

private:
    void add(const QString& name, FamilyMatch match, bool secondTable)
    {
        // A name keeps the table it was first entered in.
        if (!entries_.contains(name))
            entries_.insert(name, Entry{match, secondTable});
    }
    // For names that must win over the prefix rules. They carry RegisterOp::None.
    void first(F family, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            add(QLatin1String(name), {family, RegisterOp::None}, false);
    }
    // For names that are tried only after the early prefix rules.
    void second(F family, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            add(QLatin1String(name), {family, RegisterOp::None}, true);
    }

    QHash<QString, Entry> entries_;
};

const FamilyTable& table()
{
    // Built on the first call; the language guarantees that this happens once, even with several
    // threads.
    static const FamilyTable t;
    return t;
}

// The prefix rules that come before the second table.
bool floatingPointRule(const QString& m)
{
    // Takes names that begin with F, such as FANIN, apart from two whole names and those
    // containing GOIF or FTESTW. The excluded ones go on to the second table.
    return m.startsWith(u'F') && m != QLatin1String("FSTTIMESINCE") && m != QLatin1String("FPAUSE")
        && !m.contains(QLatin1String("GOIF")) && !m.contains(QLatin1String("FTESTW"));
}

// The three prefixes begin with different letters, so at most one rule can match and their order
// does not matter.
std::optional<F> earlyPrefixRule(const QString& m)
{
    if (m.startsWith(QLatin1String("OBCA_")))
        return F::AnalogBoardRule;
    if (floatingPointRule(m))
        return F::FloatingPoint;
    if (m.startsWith(QLatin1String("TSP")))
        return F::Tsp;
    return std::nullopt;
}

F latePrefixRule(const QString& m)
{
    // Sought anywhere in the name, unlike the prefixes below, and tested first, so it wins over
    // them.
    if (m.contains(QLatin1String("RAZED_")))
        return F::Display;
    if (m.startsWith(QLatin1String("VADA_")))
        return F::Ignored;
    if (m.startsWith(QLatin1String("NEXLO")))
        return F::Network;
    if (m.startsWith(QLatin1String("RTC")))
        return F::RealTimeClock;
    return F::Unknown;
}

} // namespace

// Expects an upper-case name without its prefix and index letter, as the executor's lookUp
// prepares it. FEQU stops at the first table as DataMemory. FANIN has no entry and becomes
// FloatingPoint by the early rule. FGOIFZ has a second-table entry, is passed over by the early
// rule and then takes that entry. NEXLOSTOP is Devices by the first table, while a NEXLO name
// without an entry falls through to Network.
FamilyMatch ClassifyMnemonic(const QString& m)
{
    // Searched once; the same entry serves the first and the third stage.
    const Entry* entry = table().find(m);
    if (entry && !entry->secondTable)
        return entry->match;
    if (const std::optional<F> early = earlyPrefixRule(m))
        return {*early, RegisterOp::None};
    if (entry)
        return entry->match;
    // Nothing is refused here: a name that no stage knows comes back as Unknown, and the executor
    // turns that into a failure.
    return {latePrefixRule(m), RegisterOp::None};
}

QString FamilyName(InstructionFamily family)
{
    // There is no default label, so a compiler that warns about incomplete switches will point out
    // a family added without a name.
    switch (family) {
    case F::Executor: return QStringLiteral("executor");
    case F::ControlFlow: return QStringLiteral("control-flow");
    case F::Registers: return QStringLiteral("register");
    case F::DataMemory: return QStringLiteral("data-memory");
    case F::SimulatedTime: return QStringLiteral("simulated-time");
    case F::DigitalIo: return QStringLiteral("digital I/O and timer");
    case F::Semaphores: return QStringLiteral("semaphore");
    case F::UVRegisters: return QStringLiteral("U and V register");
    case F::RealTimeClock: return QStringLiteral("real-time clock");
    case F::FloatingPoint: return QStringLiteral("floating-point");
    case F::NonVolatile: return QStringLiteral("non-volatile memory");
    case F::Analog: return QStringLiteral("analog");
    case F::AnalogBoardRule: return QStringLiteral("counter");
    case F::PermanentMemory: return QStringLiteral("permanent memory");
    case F::PanelOutput: return QStringLiteral("panel output");
    case F::SerialPort: return QStringLiteral("serial-port");
    case F::Display: return QStringLiteral("display");
    case F::Devices: return QStringLiteral("device");
    case F::Tsp: return QStringLiteral("serial-device");
    case F::Network: return QStringLiteral("network");
    case F::Ignored: return QStringLiteral("ignored");
    case F::Unknown: break;
    }
    return QStringLiteral("unknown");
}

// For F::Network the text begins "The network instructions are not simulated yet", followed by the
// mnemonic in brackets. The names above are therefore lower-case words that fit before
// "instructions". The executor uses it for a family that its dispatch has no case for.
QString NotSimulatedYetMessage(InstructionFamily family, const QString& mnemonic)
{
    return QStringLiteral("The ") + FamilyName(family) + QStringLiteral(" instructions are not simulated yet (")
        + mnemonic + QStringLiteral(").");
}

} // namespace morva
