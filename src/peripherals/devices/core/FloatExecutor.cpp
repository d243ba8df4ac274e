/*
 * Executes one floating-point instruction on the registers W and Q, which are held as text.
 * ExecuteFloatInstruction finds the operation by mnemonic and runs a FloatStep on copies of the
 * registers, which replace the originals unless the step fails. Memory, timers, analog channels,
 * symbols and notices are reached through the ports. The same FloatInstruction brings the mnemonic
 * and operand in and carries messages, values and codes out, so a step must read a field before
 * overwriting it.
 */
#include "peripherals/devices/core/FloatExecutor.h"
#include "instructions/core/ControllerFloat.h"
#include "peripherals/devices/core/FloatRules.h"

#include <QHash>
#include <cmath>

namespace morva {

namespace {

// A new operation needs an entry in instructions() and a case in FloatStep::run; without the case,
// run reaches its end and returns FloatDone with nothing changed.
enum class Op {
    Add, Sub, Mul, Div, CompareR, Swap, WToQ, LoadW, LoadQ, RecallW, RecallQ, Store, Abs, Neg, Sign, Test, Inc, Dec,
    Float, Fix, AnalogIn, AnalogOut, SetTimer, GetTimer, Pulse0, WToIeee, IeeeToW, FloatMem16U, FloatMem16S,
    FixToMem16U, FixToMem16S,
};

// Mnemonics match exactly, in upper case. FWTOIEEE and FWTOIEEER share one operation, as do
// FIEEETOW and FIEEETOWR.
const QHash<QString, Op>& instructions()
{
    static const QHash<QString, Op> table = {
        {QStringLiteral("FADD"), Op::Add},           {QStringLiteral("FSUB"), Op::Sub},
        {QStringLiteral("FMUL"), Op::Mul},           {QStringLiteral("FDIV"), Op::Div},
        {QStringLiteral("FCOMPARER"), Op::CompareR}, {QStringLiteral("FSWAP"), Op::Swap},
        {QStringLiteral("FWTOQ"), Op::WToQ},         {QStringLiteral("FLOADW"), Op::LoadW},
        {QStringLiteral("FLOADQ"), Op::LoadQ},       {QStringLiteral("FRECALLW"), Op::RecallW},
        {QStringLiteral("FRECALLQ"), Op::RecallQ},   {QStringLiteral("FSTORE"), Op::Store},
        {QStringLiteral("FABS"), Op::Abs},           {QStringLiteral("FNEG"), Op::Neg},
        {QStringLiteral("FSIGN"), Op::Sign},         {QStringLiteral("FTEST"), Op::Test},
        {QStringLiteral("FINC"), Op::Inc},           {QStringLiteral("FDEC"), Op::Dec},
        {QStringLiteral("FLOAT"), Op::Float},        {QStringLiteral("FIX"), Op::Fix},
        {QStringLiteral("FANIN"), Op::AnalogIn},     {QStringLiteral("FANOUT"), Op::AnalogOut},
        {QStringLiteral("FSETTIMER"), Op::SetTimer}, {QStringLiteral("FGETTIMER"), Op::GetTimer},
        {QStringLiteral("FPULSE0"), Op::Pulse0},     {QStringLiteral("FWTOIEEE"), Op::WToIeee},
        {QStringLiteral("FWTOIEEER"), Op::WToIeee},  {QStringLiteral("FIEEETOW"), Op::IeeeToW},
        {QStringLiteral("FIEEETOWR"), Op::IeeeToW},  {QStringLiteral("FLOATMEM16U"), Op::FloatMem16U},
        {QStringLiteral("FLOATMEM16S"), Op::FloatMem16S}, {QStringLiteral("FIXTOMEM16U"), Op::FixToMem16U},
        {QStringLiteral("FIXTOMEM16S"), Op::FixToMem16S},
    };
    return table;
}

// Code 0 gives a string of length one, not an empty one, so a zero code still takes up its place
// in the operand.
QString charText(int code)
{
    return QString(QChar(code));
}

// The execution of a single instruction. It keeps references to the caller's instruction,
// registers and ports, so it must not outlive the call that made it.
class FloatStep {
public:
    // The operand is parsed once, before a step can overwrite its text; text that is not a whole
    // number gives 0. load uses the raw text instead, because its operand may be a constant's
    // name.
    FloatStep(FloatInstruction& in, QString& w, QString& q, const FloatExecutorPorts& ports)
        : in_(in), w_(w), q_(q), ports_(ports), operand_(in.operand.trimmed().toInt())
    {
    }

    int run(Op op);

private:
    // The message takes the place of the mnemonic in the text. ExecuteFloatInstruction returns at
    // once on FloatFailed, so the message reaches the caller.
    int fail(const QString& message)
    {
        in_.text = message;
        return FloatFailed;
    }
    FloatClass wClass() const { return ClassOfFloatText(w_); }
    double wValue() const { return FloatTextValue(w_); }
    // Checks that the bytes a .. a + count - 1 exist and stores them; a store that would pass the
    // end writes nothing and fails with the memory's store message.
    int storeAll(const QByteArray& bytes);
    int arithmetic(ArithmeticOp op);
    int load(QString& target);
    int recall(QString& target);
    int step(double by);
    int fix();
    int analogOut();
    int setTimer();
    int pulse0();
    int floatMem16(bool isSigned);
    int fixToMem16(bool isSigned);

    FloatInstruction& in_;
    QString& w_;
    QString& q_;
    const FloatExecutorPorts& ports_;
    const int operand_;
};

int FloatStep::run(Op op)
{
    switch (op) {
    case Op::Add: return arithmetic(ArithmeticOp::Add); // W = Q + W
    case Op::Sub: return arithmetic(ArithmeticOp::Sub); // W = Q - W
    case Op::Mul: return arithmetic(ArithmeticOp::Mul); // W = Q * W
    case Op::Div: return arithmetic(ArithmeticOp::Div); // W = Q / W
    case Op::CompareR: // 0 equal, 1 W > Q, 2 W < Q, 3 unordered
        return CompareStatus(w_, q_);
    case Op::Swap:
        std::swap(w_, q_);
        return FloatDone;
    case Op::WToQ:
        q_ = w_;
        return FloatDone;
    case Op::LoadW: // FLOADW literal or fEQU constant
        return load(w_);
    case Op::LoadQ:
        return load(q_);
    case Op::RecallW: // FRECALLW a: W = the float in a .. a+3
        return recall(w_);
    case Op::RecallQ:
        return recall(q_);
    case Op::Store: { // FSTORE a: the four bytes of W to a .. a+3
        // FloatToBytes gets a copy, so W keeps its text.
        QString text = w_;
        return storeAll(FloatToBytes(text).toLatin1());
    }
    // Zero, +Infinity and NaN match neither test and stay as they are.
    case Op::Abs: // FABS
        if (wClass() == FloatClass::MinusInf)
            w_ = QStringLiteral("+Infinity");
        else if (wClass() == FloatClass::Num)
            w_ = FloatResultText(ToSingle(std::fabs(wValue())));
        return FloatDone;
    case Op::Neg: // FNEG
        if (wClass() == FloatClass::MinusInf)
            w_ = QStringLiteral("+Infinity");
        else if (wClass() == FloatClass::PlusInf)
            w_ = QStringLiteral("-Infinity");
        else if (wClass() == FloatClass::Num)
            w_ = FloatResultText(ToSingle(-wValue()));
        return FloatDone;
    case Op::Sign: // FSIGN: W = 1, -1 or 0
        w_ = FloatResultText(float(FloatTextSign(w_)));
        return FloatDone;
    case Op::Test: // FTEST: 0 zero, 1 positive, 2 negative, 3 NaN, 4 infinite
        switch (wClass()) {
        case FloatClass::Zero: return 0;
        // Zero has a class of its own, so a number that is not above 0 here is negative.
        case FloatClass::Num: return wValue() > 0 ? 1 : 2;
        case FloatClass::NaN: return 3;
        default: return 4;
        }
    case Op::Inc: // FINC
        return step(1);
    case Op::Dec: // FDEC
        return step(-1);
    case Op::Float: // FLOAT: W = X; X consumed
        w_ = FloatResultText(float(in_.x));
        return FloatTookX;
    case Op::Fix: // FIX: a byte and a code for X and R
        return fix();
    case Op::AnalogIn: { // FANIN n: W = input / 255
        QString value;
        const QString refusal = ports_.analog.ReadAnalogInput(operand_, value);
        if (!refusal.isEmpty())
            return fail(refusal);
        // An input of 51 gives 51 / 255 = 0.2 in W.
        w_ = FloatResultText(ToSingle(FloatTextValue(value) / 255.0));
        return 0;
    }
    case Op::AnalogOut: // FANOUT n: |W| x 255 to the channel, at most 255
        return analogOut();
    case Op::SetTimer: // FSETTIMER n: the timer value and code from W
        return setTimer();
    case Op::GetTimer: { // FGETTIMER n: W = the timer's text
        QString text;
        const QString refusal = ports_.timers.GetTimerText(operand_, text);
        if (!refusal.isEmpty())
            return fail(refusal);
        w_ = text;
        return FloatDone;
    }
    case Op::Pulse0: // FPULSE0: the pulse length and code from W
        return pulse0();
    case Op::WToIeee: // the IEEE conversions are not simulated: W becomes NaN
        // The notice takes the mnemonic from the text, so it must go out before the text is
        // cleared.
        ports_.notices.ReportNotSimulated(in_.text);
        in_.text.clear();
        w_ = QStringLiteral("NaN");
        return 0;
    // Unlike the opposite conversion, this one leaves W unchanged.
    case Op::IeeeToW:
        ports_.notices.ReportNotSimulated(in_.text);
        in_.text.clear();
        return 0;
    case Op::FloatMem16U: // W = the 16-bit number at a, a+1
        return floatMem16(false);
    case Op::FloatMem16S:
        return floatMem16(true);
    case Op::FixToMem16U: // W rounded to 16 bits at a, a+1, high byte first
        return fixToMem16(false);
    case Op::FixToMem16S:
        return fixToMem16(true);
    }
    return FloatDone;
}

int FloatStep::storeAll(const QByteArray& bytes)
{
    // The sum is made in 64 bits because an operand near the largest int would overflow when the
    // length is added.
    const qint64 last = qint64(operand_) + bytes.size() - 1;
    // With a last address of 1023, four bytes at 1021 would reach 1024, so a single byte is
    // offered at 1024 and addresses 1021 to 1023 keep their contents. An operand already beyond
    // the end, such as 2000, is used as it is.
    const int end = ports_.memory.LastAddress();
    // Started past the end of the memory, the store writes nothing and gives the memory's message.
    const MemoryAnswer stored = ports_.memory.StoreBytes(last > end ? std::max(operand_, end + 1) : operand_,
                                                         last > end ? bytes.left(1) : bytes);
    return stored.ok() ? FloatDone : fail(stored.refusal);
}

int FloatStep::arithmetic(ArithmeticOp op)
{
    // Q is the left operand and W the right one, which matters for subtraction and division. W
    // takes the result text whatever the status says.
    const ArithmeticResult result = FloatArithmetic(op, q_, w_);
    w_ = result.text;
    return result.status;
}

int FloatStep::load(QString& target)
{
    QString display;
    // A negative kind means that display holds the refusal instead of a number, so the register is
    // assigned only after the check.
    const int kind = FloatArgument(ports_.symbols, ports_.labels, in_.operand, display);
    if (kind < 0)
        return fail(display);
    target = display;
    return FloatDone;
}

int FloatStep::recall(QString& target)
{
    QByteArray bytes;
    const MemoryAnswer recalled = ports_.memory.RecallBytes(operand_, operand_ + 3, bytes);
    if (!recalled.ok())
        return fail(recalled.refusal);
    // The bytes are read as unsigned because char may be signed, which would turn 0x80 into -128.
    // They may be indexed only after the recall has succeeded.
    target = FormatOne(quint8(bytes.at(0)), quint8(bytes.at(1)), quint8(bytes.at(2)), quint8(bytes.at(3)));
    return FloatDone;
}

// Adds 1 or -1 to W and answers with the codes of FTEST: 0 zero, 1 positive, 2 negative, 3 NaN, 4
// infinite or too large to step. W stays unchanged when the answer is 3 or 4.
int FloatStep::step(double by)
{
    switch (wClass()) {
    case FloatClass::PlusInf:
    case FloatClass::MinusInf:
        return 4;
    case FloatClass::NaN:
        return 3;
    default:
        break;
    }
    const double v = wValue();
    // 16777215 is 2^24 - 1. Single precision holds every whole number up to there, while beyond
    // 2^24 a step of one can vanish in rounding.
    if (std::fabs(v) > 16777215.0)
        return 4;
    // The status comes from the rounded result, so stepping -1 up gives 0 and status 0.
    const float result = ToSingle(v + by);
    w_ = FloatResultText(result);
    return result == 0 ? 0 : (result > 0 ? 1 : 2);
}

// Splits W into a magnitude of 0 to 255 and a code: 0 in range, 1 negative, 2 above the range, 3
// below it, 4 NaN. For example, -3.7 gives byte 3 with code 1, and 300 gives 255 with code 2.
int FloatStep::fix()
{
    int byte = 0;
    int code = 0;
    // Truncating before the range tests lets 255.9 pass as 255, and turns -0.4 into a zero with
    // code 0 instead of a negative.
    const double v = std::trunc(wValue());
    switch (wClass()) {
    case FloatClass::Zero:
        break;
    case FloatClass::Num:
        if (v >= 0 && v <= 255) {
            byte = int(v);
        } else if (v >= -255 && v < 0) {
            byte = int(-v);
            code = 1;
        } else {
            byte = 255;
            code = v > 255 ? 2 : 3;
        }
        break;
    case FloatClass::PlusInf:
        byte = 255;
        code = 2;
        break;
    case FloatClass::MinusInf:
        byte = 255;
        code = 3;
        break;
    case FloatClass::NaN:
        code = 4;
        break;
    }
    // The byte travels in the text and the code in the operand, one character each. A single
    // character cannot equal a mnemonic, so ExecuteFloatInstruction does not clear it.
    in_.text = charText(byte);
    in_.operand = charText(code);
    return FloatFixResult;
}

// Zero and NaN send 0, and both infinities send 255.
int FloatStep::analogOut()
{
    QString value = QStringLiteral("0");
    switch (wClass()) {
    case FloatClass::PlusInf:
    case FloatClass::MinusInf:
        value = QStringLiteral("255");
        break;
    case FloatClass::Num: {
        // The sign is dropped and the fraction cut: 0.5 and -0.5 both give 127.5 and send 127,
        // while 1.2 gives 306 and is held at 255.
        const double u = std::trunc(std::fabs(wValue() * 255));
        value = u > 255 ? QStringLiteral("255") : QString::number(int(u));
        break;
    }
    default:
        break;
    }
    const QString refusal = ports_.analog.WriteAnalogOutput(operand_, value);
    return refusal.isEmpty() ? FloatDone : fail(refusal);
}

// Puts the timer value in the text, and the timer number followed by a code in the operand: 0 in
// range, 1 cut to 32767, 2 negative and raised to 0, 3 NaN. For example, 12.9 sends 12 with code
// 0, and 40000 sends &H7FFF with code 1.
int FloatStep::setTimer()
{
    // The mask keeps the number within the 16 bits of one character.
    const QString timer = charText(operand_ & 0xFFFF);
    const double v = std::trunc(wValue());
    int code = 0;
    switch (wClass()) {
    case FloatClass::Zero:
        // An exact zero sends an empty text and no code character, so the operand is one character
        // long here and two in the other cases.
        in_.text.clear();
        in_.operand = timer;
        return FloatTimerRequest;
    case FloatClass::Num:
        if (v > 32767) {
            in_.text = QStringLiteral("&H7FFF");
            code = 1;
        } else if (v < 0) {
            // The test sees the truncated value, so -1 gets code 2 but -0.4 goes out as 0 with
            // code 0.
            in_.text = QStringLiteral("0");
            code = 2;
        } else {
            in_.text = QString::number(int(v));
        }
        break;
    case FloatClass::PlusInf:
        in_.text = QStringLiteral("&H7FFF");
        code = 1;
        break;
    case FloatClass::MinusInf:
        in_.text = QStringLiteral("0");
        code = 2;
        break;
    case FloatClass::NaN:
        in_.text = QStringLiteral("0");
        code = 3;
        break;
    }
    in_.operand = timer + charText(code);
    return FloatTimerRequest;
}

// Puts the pulse length in the text and a code in the operand: 0 for a length in range, 1 for one
// outside it, 2 for NaN. The sign of W is ignored, so -250.7 asks for 250 with code 0.
int FloatStep::pulse0()
{
    // This is 2^23 - 1; longer lengths and both infinities are held at it.
    constexpr double Longest = 8388607;
    int code = 0;
    switch (wClass()) {
    case FloatClass::Zero:
        // An exact zero leaves the operand as it came, so the empty text is what marks this case.
        in_.text.clear();
        return FloatPulseRequest;
    case FloatClass::Num: {
        const double u = std::trunc(std::fabs(wValue()));
        // A fraction such as 0.4 is not of class Zero, so it arrives here and sends 0 with code 1.
        if (u < 1) {
            in_.text = QStringLiteral("0");
            code = 1;
        } else if (u > Longest) {
            in_.text = QStringLiteral("8388607");
            code = 1;
        } else {
            in_.text = QString::number(qint64(u));
        }
        break;
    }
    case FloatClass::PlusInf:
    case FloatClass::MinusInf:
        in_.text = QStringLiteral("8388607");
        code = 1;
        break;
    case FloatClass::NaN:
        in_.text = QStringLiteral("0");
        code = 2;
        break;
    }
    in_.operand = charText(code);
    return FloatPulseRequest;
}

// The high byte comes first. Bytes FF FE make 65534, or 65534 - 65536 = -2 when signed.
int FloatStep::floatMem16(bool isSigned)
{
    QByteArray bytes;
    const MemoryAnswer recalled = ports_.memory.RecallBytes(operand_, operand_ + 1, bytes);
    if (!recalled.ok())
        return fail(recalled.refusal);
    int v = quint8(bytes.at(0)) * 256 + quint8(bytes.at(1));
    if (isSigned && v >= 32768)
        v -= 65536;
    w_ = QString::number(v);
    return FloatDone;
}

int FloatStep::fixToMem16(bool isSigned)
{
    // Zero, the infinities and NaN are all stored as 0; only ordinary numbers can be refused by
    // the range tests.
    const double x = wClass() == FloatClass::Num ? wValue() : 0.0;
    // The limits apply before rounding, so 65535.4 is refused even though it would round to 65535.
    if (!isSigned && (x < 0 || x > 65535))
        return fail(QStringLiteral("W is outside the allowable range 0 to 65535 for FixToMem16U"));
    if (isSigned && (x < -32768 || x > 32767))
        return fail(QStringLiteral("W is outside the allowable range -32768 to 32767 for FixToMem16S"));
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // The detour through a signed integer is needed because converting a negative double straight
    // to an unsigned type is undefined. A value of -2 becomes FFFE and is stored as FF, then FE.
    const quint16 k = quint16(qint32(std::nearbyint(x)));
    QByteArray bytes;
    bytes.append(char(k >> 8));
    bytes.append(char(k & 0xFF));
    return storeAll(bytes);
}

} // namespace

// Returns the step's status or FloatFailed. After a failure W and Q are as before and the text
// holds the message; an unknown mnemonic leaves the text empty.
int ExecuteFloatInstruction(FloatInstruction& instruction, QString& w, QString& q, const FloatExecutorPorts& ports)
{
    const auto found = instructions().constFind(instruction.text);
    if (found == instructions().cend()) {
        instruction.text.clear();
        return FloatFailed;
    }
    // The instruction works on copies, which stand only when it succeeds.
    QString newW = w;
    QString newQ = q;
    // Kept for the comparison after the run, since the step may replace the text with a result.
    const QString mnemonic = instruction.text;
    FloatStep step(instruction, newW, newQ, ports);
    const int status = step.run(*found);
    // Leaving here skips both the clearing of the text and the copying back of the registers.
    if (status == FloatFailed)
        return status;
    // A text that still holds the mnemonic is no result: FADD leaves it and gets an empty text,
    // while FSETTIMER has put its value there and keeps it.
    if (instruction.text == mnemonic)
        instruction.text.clear();
    w = newW;
    q = newQ;
    return status;
}

} // namespace morva
