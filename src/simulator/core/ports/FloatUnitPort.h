#pragma once
// What the executor needs of the floating-point unit: the registers W and Q, each held as the
// text of its box (a reader classifies the text and reads its leading number), moved to and
// from the controller's four float bytes and 32-bit integers. The floating-point window's model
// implements it (peripherals/devices/core).
#include <QByteArray>
#include <QString>

namespace morva {

// The answer of ExecuteFloatInstruction: 0 to 4 a condition code for R, or one of these.
enum FloatStatus : int {
    FloatDone = -1,          // nothing for the executor to do
    FloatFailed = -2,        // text holds the message; empty for a mnemonic the unit does not know
    FloatFixResult = -3,     // FIX: text one character (the byte), operand one character (the code)
    FloatTookX = -4,         // FLOAT: X was consumed
    FloatTimerRequest = -5,  // FSETTIMER: text the value, operand the timer and code characters
    FloatPulseRequest = -7,  // FPULSE0: text the length, operand the code character
};

// An F-prefix instruction for the unit: in, the upper-case mnemonic, the operand (an address or
// number already evaluated, as decimal text, or the operand as written) and X; out, the text
// the instruction produced (empty when none) and the operand as the unit left it.
struct FloatInstruction {
    QString text;
    QString operand;
    int x = 0;
};

class FloatUnitPort {
public:
    virtual ~FloatUnitPort() = default;

    // W's class code, bits the W tests rely on: 0 zero, 9 positive, 25 negative, 10 plus
    // infinity, 26 minus infinity, 4 NaN.
    virtual int ClassifyW() const = 0;
    // W's text as it stands.
    virtual QString WText() const = 0;
    // W, resp. Q, as the four bytes of a controller float.
    virtual QByteArray GetWBytes() const = 0;
    virtual QByteArray GetQBytes() const = 0;
    // W, resp. Q, becomes the text of four controller-float bytes.
    virtual void SetWBytes(const QByteArray& bytes) = 0;
    virtual void SetQBytes(const QByteArray& bytes) = 0;
    // W becomes the text, unchanged.
    virtual void SetWText(const QString& text) = 0;
    // W as a signed 32-bit integer, most significant byte first.
    virtual QByteArray GetWInteger() const = 0;
    // W becomes the four bytes read as a signed 32-bit integer, most significant byte first.
    virtual void SetWInteger(const QByteArray& bytes) = 0;
    // 1 W > Q, 2 W = Q, 4 W < Q, 0 unordered.
    virtual int CompareWQ() const = 0;
    // Executes an F-prefix instruction on W and Q (FloatStatus, or a condition code 0 to 4).
    virtual int ExecuteFloatInstruction(FloatInstruction& instruction) = 0;
};

} // namespace morva
