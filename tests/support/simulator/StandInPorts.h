#pragma once
// Stand-ins for the models the simulator reaches, for tests and benchmarks: each counts what it is
// asked, so that tests and the stand-in windows can show it. The timers stand-in counts its
// ticks and answers every timer request with 0. The quadrature stand-in adds up the seconds it
// is advanced by. The comms monitor's simulated-receive box keeps its last text; the pause
// window is shown and hidden without a window; the status bar counts its refreshes. The I/O point
// names are recorded and written to the ports' labels table, which the I/O window reads.
// The digital I/O stand-in answers every read with 0, takes every write and ends every wait at
// once, matched. The data memory is a model of its own and is handed in; so are the U and V
// registers and the non-volatile memory where a test runs their instructions, and otherwise inert
// stand-ins answer (writes accepted and dropped, reads empty, registers 0), counting the calls.
// The U and V stand-in keeps what is written into U with V set (the clock texts); the display
// stand-in sends every display request to the window registered as frmLCD, which a stand-in
// window records. The real-time clock is the real one.
#include "simulator/core/clock/RtcClock.h"
#include "support/SessionInstructions.h"
#include "support/SessionTranslator.h"
// Operand names go to the active document alone (no "#EQU" symbols, no labels).
#include "simulator/core/ports/SimulatorPorts.h"
#include "support/RecordingMainWindowNotices.h"
#include "support/RegistryPorts.h"

#include <QList>
#include <functional>
#include <QPair>
#include <QStringList>

namespace morva {

// A board link that answers as connected says.
class StandInLinkedBoard : public LinkedBoard {
public:
    bool BoardConnected() const override { return connected; }
    bool connected = false;
};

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
    void SetKeyBeep(bool on) override { keyBeep = on; }
    bool KeyBeep() const override { return keyBeep; }
    IoAnswer WaitInput(int input, InputTest, int& periods) override;
    IoAnswer WaitUntil(int input, WaitCondition& condition, int& periods) override;
    IoAnswer TimedWaitInput(int input, qint32, InputTest, int& elapsed) override;
    void EndWait() override { record(QStringLiteral("EndWait"), 0); }

    // Every call as its name and point, oldest first.
    QList<QPair<QString, int>> calls;
    bool keyBeep = true;
    // When set, WaitInput and TimedWaitInput wait through it (its answer is theirs); else the
    // input matches at once.
    std::function<int()> waiting;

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
    QString WriteUSetV(int index, const QByteArray& bytes) override
    {
        writesSettingV.append({index, bytes});
        return count(QString());
    }
    QByteArray ReadU(int, int) const override { return count(QByteArray()); }
    void ClearU() override { count(0); }
    void SetV(int) override { count(0); }
    int GetV() const override { return count(0); }

    mutable int calls = 0;
    QList<QPair<int, QByteArray>> writesSettingV; // index and bytes, oldest first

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

// The serial port: what is transmitted is kept, the receive buffer stays empty, resets are
// counted.
class StandInSerialPort : public SerialPortPort {
public:
    void Reset() override { ++serialResets; }
    void TransmitText(const QByteArray& bytes) override { transmitted += bytes; }
    int ComTx_Space() const override { return 100; }
    int COMRX_FindXInBuf(int) const override { return 255; }
    void DeleteXCharacters(int) override {}
    int ComRx_ReadOne() override { return -1; }
    int ComRx_Peek(int) const override { return -1; }
    int COMRX_BufLen() const override { return 0; }
    QString COMRX_fGetNum(int) override { return QStringLiteral("NaN"); }
    int ComRx_GetHex() override { return -1; }
    int COMRX_Trim(int) override { return 0; }
    int COM_Flags() const override { return 10; }
    QByteArray GetRxBuffer() const override { return QByteArray(); }

    int serialResets = 0;
    QByteArray transmitted;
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

// The display answered by the window registered as frmLCD, through its requests (a stand-in
// window records them); its visibility is that of no window: hidden.
class StandInDisplay : public DisplayPort {
public:
    int SetType(int type) override;
    int Clear() override;
    int CursorOn() override;
    int CursorOff() override;
    int CursorBlink() override;
    int MoveCursor(int row, int column) override;
    int Write(const QByteArray& text) override;
    int WriteDayMask(int mask, int dayNumber) override;
    int GetCursor(int& row, int& column, int& mode) override;
    int BarGraph(int value, int width) override;
    int LoadCustomCharacters(const QByteArray& bytes) override;
    bool IsShown() const override { return false; }
};

// The analog channels refuse every channel; the quadrature counter keeps its text as it is
// given; the serial-device panel reports Err; the network reports its initial presets.
class StandInDevices : public AnalogChannelsPort,
                       public QuadratureCounterPort,
                       public TspStatusPort,
                       public NetworkStatusPort {
public:
    AnalogAnswer ReadAnalogInput(int) override { return {UserError, QStringLiteral("No analog channels")}; }
    AnalogAnswer WriteAnalogOutput(int, const QString&) override { return {UserError, QStringLiteral("No analog channels")}; }
    QString CountText() const override { return count; }
    void SetCountText(const QString& text) override { count = text; }
    bool TakeMiscount() override { return false; }
    void BeginTransfer() override { ++transfers; }
    int GetTspStatus() override { return 3; }
    void Start() override { idle = false; }
    void Stopp() override { idle = true; }
    int Idle() const override { return idle ? 255 : 0; }
    QString PollCountText() const override { return QStringLiteral("1"); }
    QString ErrorCountText() const override { return QStringLiteral("0"); }
    QString ComErrText() const override { return QStringLiteral("0"); }

    QString count = QStringLiteral("0");
    int transfers = 0;
    bool idle = true;
};

// The pause countdown without a window: shown until hidden, or until a test closes it.
class StandInPauseCountdown : public PauseCountdown {
public:
    void ShowPause() override
    {
        visible = true;
        ++shows;
    }
    bool PauseVisible() const override { return visible; }
    void ShowCount(const QString& count) override { counts.append(count); }
    void HidePause() override { visible = false; }

    bool visible = false;
    int shows = 0;
    QStringList counts;
};

// The comms monitor's simulated-receive box, until the comms monitor is built.
class StandInReceiveBox : public SimulatedReceiveBox {
public:
    void SetRxSimText(const QString& text) override { this->text = text; }
    QString text;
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

class StandInPorts : public TimersPort,
                     public PulseTicks,
                     public QuadratureCounterAdvance,
                     public StandInSerialPort,
                     public IoPointNames,
                     public RunStatusDisplay {
public:
    void TickTimers() override { ++timerTicks; }
    TimerAnswer SetTimer(int timer, int) override { return timerRequest(QStringLiteral("SetTimer"), timer); }
    TimerAnswer GetTimer(int timer) override { return timerRequest(QStringLiteral("GetTimer"), timer); }
    TimerAnswer StopTimer(int timer) override { return timerRequest(QStringLiteral("StopTimer"), timer); }
    TimerAnswer StartTimer(int timer) override { return timerRequest(QStringLiteral("StartTimer"), timer); }
    void UpdateStatusBar() override { ++statusUpdates; }
    void TickPulse() override { ++pulseTicks; }
    void AdvanceQuadrature(double seconds) override
    {
        ++quadratureSteps;
        quadratureSeconds += seconds;
    }
    void NameInput(int point, const QString& name) override;
    void NameOutput(int point, const QString& name) override;

    // The ports, every one of them this object or its stand-ins but those handed in.
    SimulatorPorts Ports(DataMemoryPort& memory) { return Ports(memory, uv, nv); }
    SimulatorPorts Ports(DataMemoryPort& memory, UVRegistersPort& uvRegisters, NvMemoryPort& nvMemory)
    {
        return Ports(memory, uvRegisters, nvMemory, *this, floats);
    }
    SimulatorPorts Ports(DataMemoryPort& memory, UVRegistersPort& uvRegisters, NvMemoryPort& nvMemory,
                         SerialPortPort& serial)
    {
        return Ports(memory, uvRegisters, nvMemory, serial, floats);
    }
    SimulatorPorts Ports(DataMemoryPort& memory, UVRegistersPort& uvRegisters, NvMemoryPort& nvMemory,
                         FloatUnitPort& floatUnit)
    {
        return Ports(memory, uvRegisters, nvMemory, *this, floatUnit);
    }
    SimulatorPorts Ports(DataMemoryPort& memory, UVRegistersPort& uvRegisters, NvMemoryPort& nvMemory,
                         SerialPortPort& serial, FloatUnitPort& floatUnit)
    {
        return SimulatorPorts{.timers = *this, .pulse = *this, .quadratureAdvance = *this, .clock = rtc, .serial = serial,
                              .memory = memory, .ioNames = *this, .io = io, .uv = uvRegisters, .nv = nvMemory,
                              .documentSymbols = documentSymbols, .symbols = operandSymbols,
                              .floats = floatUnit, .display = display, .analog = devices, .quadrature = devices,
                              .tsp = devices, .network = devices, .status = *this, .pause = pause, .rxSim = rxSim,
                              .timerValues = timerValues, .resets = resets, .notices = notices, .board = board,
                              .labels = labels, .target = target, .instructions = instructions,
                              .run = run, .tutorial = tutorial, .translator = translator};
    }

    StandInUVRegisters uv;
    StandInNvMemory nv;
    RtcClock rtc;
    RegistryDocumentSymbolReset documentSymbols;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operandSymbols{activeDocument};
    RegistryPeripheralResets resets;
    // The memory and I/O labels the ports write; a test hands the same table to the models it makes.
    MemoryLabels labels;
    // The instruction set (its vocabulary and dialects) and its board.
    InstructionSet& instructions = test::SessionInstructions();
    CurrentBoard target{instructions};

    long long timerTicks = 0;
    long long pulseTicks = 0;
    long long quadratureSteps = 0;
    double quadratureSeconds = 0;
    QList<QPair<int, QString>> namedInputs;
    QList<QPair<int, QString>> namedOutputs;
    StandInDigitalIO io;
    StandInFloatUnit floats;
    StandInDisplay display;
    StandInDevices devices;
    StandInTimerValues timerValues;
    StandInPauseCountdown pause;
    StandInReceiveBox rxSim;
    RecordingMainWindowNotices notices;
    StandInLinkedBoard board;
    RunFlag run;
    TutorialFlags tutorial;
    TranslatorStateFlags translator{test::SessionTranslator()};
    int statusUpdates = 0;
    QList<QPair<QString, int>> timerRequests;

private:
    TimerAnswer timerRequest(const QString& name, int timer)
    {
        timerRequests.append({name, timer});
        return TimerAnswer::Value(0);
    }
};

// Ports in place of some of a set: a test names the ones it replaces, the others stay as they are.
struct PortOverrides {
    TimersPort* timers = nullptr;
    PulseTicks* pulse = nullptr;
    QuadratureCounterAdvance* quadratureAdvance = nullptr;
    RealTimeClock* clock = nullptr;
    SerialPortPort* serial = nullptr;
    DataMemoryPort* memory = nullptr;
    IoPointNames* ioNames = nullptr;
    DigitalIOPort* io = nullptr;
    UVRegistersPort* uv = nullptr;
    NvMemoryPort* nv = nullptr;
    DocumentSymbolReset* documentSymbols = nullptr;
    OperandSymbolSource* symbols = nullptr;
    FloatUnitPort* floats = nullptr;
    DisplayPort* display = nullptr;
    AnalogChannelsPort* analog = nullptr;
    QuadratureCounterPort* quadrature = nullptr;
    TspStatusPort* tsp = nullptr;
    NetworkStatusPort* network = nullptr;
    RunStatusDisplay* status = nullptr;
    PauseCountdown* pause = nullptr;
    SimulatedReceiveBox* rxSim = nullptr;
    TimerValuesPort* timerValues = nullptr;
    PeripheralResets* resets = nullptr;
    MainWindowNotices* notices = nullptr;
    LinkedBoard* board = nullptr;
    MemoryLabels* labels = nullptr;
    TargetBoard* target = nullptr;
    const InstructionSet* instructions = nullptr;
    RunFlag* run = nullptr;
    const TutorialStatus* tutorial = nullptr;
    TranslatorFlags* translator = nullptr;
};

inline SimulatorPorts WithPorts(const SimulatorPorts& p, const PortOverrides& o)
{
    return SimulatorPorts{
            .timers = o.timers ? *o.timers : p.timers,
            .pulse = o.pulse ? *o.pulse : p.pulse,
            .quadratureAdvance = o.quadratureAdvance ? *o.quadratureAdvance : p.quadratureAdvance,
            .clock = o.clock ? *o.clock : p.clock,
            .serial = o.serial ? *o.serial : p.serial,
            .memory = o.memory ? *o.memory : p.memory,
            .ioNames = o.ioNames ? *o.ioNames : p.ioNames,
            .io = o.io ? *o.io : p.io,
            .uv = o.uv ? *o.uv : p.uv,
            .nv = o.nv ? *o.nv : p.nv,
            .documentSymbols = o.documentSymbols ? *o.documentSymbols : p.documentSymbols,
            .symbols = o.symbols ? *o.symbols : p.symbols,
            .floats = o.floats ? *o.floats : p.floats,
            .display = o.display ? *o.display : p.display,
            .analog = o.analog ? *o.analog : p.analog,
            .quadrature = o.quadrature ? *o.quadrature : p.quadrature,
            .tsp = o.tsp ? *o.tsp : p.tsp,
            .network = o.network ? *o.network : p.network,
            .status = o.status ? *o.status : p.status,
            .pause = o.pause ? *o.pause : p.pause,
            .rxSim = o.rxSim ? *o.rxSim : p.rxSim,
            .timerValues = o.timerValues ? *o.timerValues : p.timerValues,
            .resets = o.resets ? *o.resets : p.resets, .notices = o.notices ? *o.notices : p.notices,
            .board = o.board ? *o.board : p.board,
            .labels = o.labels ? *o.labels : p.labels,
            .target = o.target ? *o.target : p.target,
            .instructions = o.instructions ? *o.instructions : p.instructions,
            .run = o.run ? *o.run : p.run,
            .tutorial = o.tutorial ? *o.tutorial : p.tutorial,
            .translator = o.translator ? *o.translator : p.translator};
}

} // namespace morva
