#pragma once
// Stand-ins for the models the simulator reaches that are not built yet: each counts what it is
// asked, so that tests and the stand-in windows can show it. The time step advances the
// quadrature stand-in by one instruction's time, as the real time step will. The I/O point
// names are recorded and written to the shared symbol-name arrays that the I/O window reads.
// The digital I/O stand-in answers every read with 0, takes every write and ends every wait at
// once, matched. The data memory is a model of its own and is handed in; so are the U and V
// registers and the non-volatile memory where a test runs their instructions, and otherwise inert
// stand-ins answer (writes accepted and dropped, reads empty, registers 0), counting the calls.
// The clock texts go to the U and V window and the display by their requests, which the
// registered stand-in windows record; the real-time clock is the real one.
#include "simulator/core/RtcClock.h"
// Operand names go to the active document alone (no "#EQU" symbols, no labels).
#include "simulator/core/SimulatorPorts.h"

#include <QList>
#include <QPair>

namespace morva {

class StandInDigitalIO : public DigitalIOPort {
public:
    IoAnswer ReadInput(int input) override { return record(QStringLiteral("ReadInput"), input); }
    IoAnswer ReadKeyInput(int input) override { return record(QStringLiteral("ReadKeyInput"), input); }
    IoAnswer WriteOutput(int output, bool) override { return record(QStringLiteral("WriteOutput"), output); }
    IoAnswer ReadOutput(int output) override { return record(QStringLiteral("ReadOutput"), output); }
    IoAnswer ReadInputByte(int first) override { return record(QStringLiteral("ReadInputByte"), first); }
    IoAnswer ReadOutputByte(int first) override { return record(QStringLiteral("ReadOutputByte"), first); }
    IoAnswer WriteOutputByte(int first, int, int) override { return record(QStringLiteral("WriteOutputByte"), first); }
    void StartPulse(int output, qint32) override { record(QStringLiteral("StartPulse"), output); }
    void ResetKeyLatches() override { record(QStringLiteral("ResetKeyLatches"), 0); }
    IoAnswer WaitInput(int input, InputTest, int& periods) override;
    IoAnswer TimedWaitInput(int input, qint32, InputTest, int& elapsed) override;
    void EndWait() override { record(QStringLiteral("EndWait"), 0); }

    // Every call as its name and point, oldest first.
    QList<QPair<QString, int>> calls;

private:
    IoAnswer record(const QString& name, int point)
    {
        calls.append({name, point});
        return IoAnswer::Value(0);
    }
};

class StandInUVRegisters : public UVRegistersPort {
public:
    QString WriteU(int, const QByteArray&) override { return count(QString()); }
    QString WriteUSetV(int, const QByteArray&) override { return count(QString()); }
    QByteArray ReadU(int, int) const override { return count(QByteArray()); }
    void ClearU() override { count(0); }
    void SetV(int) override { count(0); }
    int GetV() const override { return count(0); }

    mutable int calls = 0;

private:
    template <typename T> T count(T answer) const
    {
        ++calls;
        return answer;
    }
};

class StandInNvMemory : public NvMemoryPort {
public:
    NvAnswer SelectPage(int) override { return count(NvAnswer()); }
    NvAnswer SetPointer(double) override { return count(NvAnswer()); }
    NvAnswer SetRecLen(double) override { return count(NvAnswer()); }
    NvAnswer SetRecNum(double) override { return count(NvAnswer()); }
    NvAnswer AddToRecNum(int) override { return count(NvAnswer()); }
    int Page() const override { return count(0); }
    int Pointer() const override { return count(0); }
    int RecLen() const override { return count(0); }
    int RecNum() const override { return count(0); }
    int PageSize() const override { return count(0); }
    NvAnswer ReadRecord(int, QByteArray& bytes) override
    {
        bytes.clear();
        return count(NvAnswer());
    }
    NvAnswer ReadNvAtPointer(int, int, QByteArray& bytes) override
    {
        bytes.clear();
        return count(NvAnswer());
    }
    NvAnswer WriteNvAtPointer(int, const QByteArray&) override { return count(NvAnswer()); }
    int COMRX_StrFind(const QByteArray&, bool, int& consumed) override
    {
        consumed = 0;
        return count(0);
    }
    QByteArray GetNullTerminatedString() override { return count(QByteArray()); }

    mutable int calls = 0;

private:
    template <typename T> T count(T answer) const
    {
        ++calls;
        return answer;
    }
};

// W and Q held as texts, "0" at first; the texts are not interpreted: W's class is 0, its bytes
// and integer are zero, W and Q compare unordered.
class StandInFloatUnit : public FloatUnitPort {
public:
    int ClassifyW() const override { return 0; }
    QString WText() const override { return w; }
    QByteArray GetWBytes() const override { return QByteArray(4, '\0'); }
    QByteArray GetQBytes() const override { return QByteArray(4, '\0'); }
    void SetWBytes(const QByteArray&) override { ++byteWrites; }
    void SetQBytes(const QByteArray&) override { ++byteWrites; }
    void SetWText(const QString& text) override { w = text; }
    QByteArray GetWInteger() const override { return QByteArray(4, '\0'); }
    void SetWInteger(const QByteArray&) override { ++byteWrites; }
    int CompareWQ() const override { return 0; }
    // Every F-prefix instruction is unknown to it.
    int ExecuteFloatInstruction(FloatInstruction& instruction) override
    {
        instruction.text.clear();
        return FloatFailed;
    }

    QString w = QStringLiteral("0");
    int byteWrites = 0;
};

// Timers that all read "0" and take every value.
class StandInTimerValues : public TimerValuesPort {
public:
    QString SetTimer(int timer, qint32 value) override
    {
        loads.append({timer, value});
        return QString();
    }
    QString GetTimerText(int, QString& text) override
    {
        text = QStringLiteral("0");
        return QString();
    }

    QList<QPair<int, qint32>> loads; // timer and value, oldest first
};

class StandInPorts : public TimerTicks,
                     public PulseTicks,
                     public QuadratureCounterAdvance,
                     public SimulatedTime,
                     public SerialPortReset,
                     public IoPointNames,
                     public ClockTextOutput {
public:
    void TickTimers() override { ++timerTicks; }
    void TickPulse() override { ++pulseTicks; }
    void AdvanceQuadrature(double seconds) override
    {
        ++quadratureSteps;
        quadratureSeconds += seconds;
    }
    void TimeStep() override;
    void Reset() override { ++serialResets; }
    void NameInput(int point, const QString& name) override;
    void NameOutput(int point, const QString& name) override;
    void WriteUSetV(const QByteArray& bytes) override;
    void WriteDisplayText(const QString& text) override;
    void WriteDisplayDayMask(int dayMask, int dayNumber) override;

    // The ports, every one of them this object or its stand-ins but those handed in.
    SimulatorPorts Ports(DataMemoryPort& memory) { return Ports(memory, uv, nv); }
    SimulatorPorts Ports(DataMemoryPort& memory, UVRegistersPort& uvRegisters, NvMemoryPort& nvMemory)
    {
        return Ports(memory, uvRegisters, nvMemory, floats);
    }
    SimulatorPorts Ports(DataMemoryPort& memory, UVRegistersPort& uvRegisters, NvMemoryPort& nvMemory,
                         FloatUnitPort& floatUnit)
    {
        return SimulatorPorts{*this, *this, *this, rtc, *this, memory, *this, io, uvRegisters, nvMemory, *this, documentSymbols, operandSymbols, floatUnit, timerValues};
    }

    StandInUVRegisters uv;
    StandInNvMemory nv;
    RtcClock rtc;
    RegistryDocumentSymbolReset documentSymbols;
    DocumentSymbolSource operandSymbols;

    long long timerTicks = 0;
    long long pulseTicks = 0;
    long long timeSteps = 0;
    long long quadratureSteps = 0;
    double quadratureSeconds = 0;
    int serialResets = 0;
    QList<QPair<int, QString>> namedInputs;
    QList<QPair<int, QString>> namedOutputs;
    StandInDigitalIO io;
    StandInFloatUnit floats;
    StandInTimerValues timerValues;
};

} // namespace morva
