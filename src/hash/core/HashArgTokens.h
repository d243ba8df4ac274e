#pragma once
// The argument tokens of plain texts, failures, literal operand lists and two-way choices.
#include "hash/core/HashArgToken.h"

namespace morva {

// A quoted string (its contents) or a plain text: printed as a quoted text.
class clsHashArgTokenString : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;
};

// Carries the message of a text that could not be read; Emit returns it.
class clsHashTokenError : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;
};

// L(operands): the operands copied unchanged into a print instruction of their own.
class clsHashArgTokenLiteral : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;
};

// S(condition, if-true, if-false): code that prints one of two arguments, chosen at run time by
// a register, a semaphore or a variable.
class clsHashArgTokenSemaphore : public HashArgToken {
public:
    QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) override;

private:
    QString emitArgument(HashCodeWriter& out, const QString& argument, qint32 sourceLine, const QString& fileTrace);
};

} // namespace morva
