#pragma once
// The argument tokens of run-time values: b(...) prints a byte, f(...) a floating-point number
// and NZ(...) a zero-terminated string of the non-volatile memory. Each generates the lines that
// load the value and print it on the panel port inside the message field that the caller opened.
#include "hash/core/HashArgToken.h"

namespace morva {

// b(operand[,format]): the operand is =X, =Y, =I, =H, =M, =S, *name (*+name, *-name for the
// IasJ: and NoJ: recall) or a constant; the format V (default), F, H, C or 2.
class clsHashArgTokenByteFormat : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;

private:
    enum class Operand { X, Y, I, Clock, Indirect, Plain };
    // The lines that put the operand into X; `saveX` false when X has been saved already.
    void load(HashCodeWriter& out, bool saveX, qint32 sourceLine, const QString& fileTrace);

    Operand operand_ = Operand::Plain;
    QString text_; // the clock register (HH, MM, SS), the name or the constant
    bool indirect_ = false;
    bool iasJ_ = false;
    bool noJ_ = false;
};

// f(operand[,width,decimals[,F|V]]): the operand is =W, =Q, *name or a constant.
class clsHashArgTokenFloatFormat : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;
};

// NZ([pointer[,record]]): prints the string at the NV position that the arguments select.
class clsHashArgTokenNVZString : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;
};

// The message of a comma where a format specifier cannot start.
QString MisplacedFormatCommaText();

} // namespace morva
