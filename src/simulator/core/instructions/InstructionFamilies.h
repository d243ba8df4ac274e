#pragma once
// Which family of handlers executes a mnemonic: exact names first (the first table), then the
// prefix rules for "OBCA_", floating point ("F...") and "TSP", then the exact names of the
// second table, then the rules for "RAZED_", "VADA_", "NEXLO" and "RTC". The first match wins.
#include <QString>

namespace morva {

enum class InstructionFamily {
    Executor,        // the dispatch frame's own: CLRINSTCOUNT
    ControlFlow,
    Registers,
    DataMemory,
    SimulatedTime,
    DigitalIo,
    Semaphores,
    UVRegisters,
    RealTimeClock,
    FloatingPoint,
    NonVolatile,
    Analog,
    AnalogBoardRule, // "OBCA_...": the board rule of the counter instructions
    PermanentMemory,
    PanelOutput,
    SerialPort,
    Display,
    Devices,
    Tsp,
    Network,
    Ignored,         // "VADA_...": accepted, no effect
    Unknown,
};

// The members of the register family.
enum class RegisterOp : int {
    None = 0,
    LoadI, LoadX, Push, Pop, Swap, RToX, IToX, XToI, IncI, DecI, IncX, DecX,
    Add, Adc, Sub, Sbc, And, Or, Xor, Not, AndM, OrM, XorM, NotM, RorM, RolM, Compare, CompareR,
};

struct FamilyMatch {
    InstructionFamily family = InstructionFamily::Unknown;
    RegisterOp registerOp = RegisterOp::None;
};

// The family of an upper-case mnemonic (the leading I of an indexed form already dropped).
FamilyMatch ClassifyMnemonic(const QString& upperMnemonic);

// How messages name a family ("control-flow", "data-memory" ...).
QString FamilyName(InstructionFamily family);
// The message of an instruction whose family, or whose part of a family, is not simulated yet.
QString NotSimulatedYetMessage(InstructionFamily family, const QString& mnemonic);

} // namespace morva
