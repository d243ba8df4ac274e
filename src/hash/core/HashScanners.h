#pragma once
// The text scanners of hash-command lines. Each reads from the front of an in-out text and leaves
// the rest in it. A scanner that returns a text reports a failure as the error mark (the
// character with code 1) followed by the message; the argument splitter returns -1 and puts its
// message into element 0 of the argument array.
#include "hash/core/HashArgArray.h"

#include <QString>

namespace morva {

class EquSymbolTable;

inline constexpr char16_t HashErrorMark = 1;

// True when the text is error-marked; the message is the text after the mark.
inline bool IsErrorMarked(const QString& text)
{
    return !text.isEmpty() && text.at(0) == QChar(HashErrorMark);
}

// Takes the next Name(arguments) function off the front of the text and returns its name (an
// empty name at a ";" or "*" comment, which empties the text). `arguments` receives what stood
// between the outer brackets, replaced by the value of the "#EQU" symbol it names as a whole. A
// following comma, blanks or comment go with the function.
QString ExtractHashFunction(QString& text, QString& arguments, const EquSymbolTable& symbols);

// Splits a plain argument list at commas into `args` (blanks around arguments dropped, a quoted
// argument taken whole without its quotes) and consumes the text. Returns the number of
// arguments, or -1 with the message in element 0.
int SplitHashArguments(QString& text, HashArgArray& args);

// The contents of the double-quoted string at the front of the text (a doubled quote stays
// doubled); the character after the closing quote stays at the front.
QString ExtractQuotedString(QString& text);

// The text up to the ")" that closes an already opened bracket; that ")" is dropped and the rest
// stays in the text.
QString New_CloseParens(QString& text);

// The front of the text up to the first byte-format "B(" or float-format "F(" token.
QString ExtractPlainText(QString& text);

} // namespace morva
