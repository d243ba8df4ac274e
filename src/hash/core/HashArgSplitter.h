#pragma once
// The argument splitter of the panel functions: it splits at the commas of the outer level only,
// so a quoted string at the start of an argument and every bracket group stay whole, and it
// notices name:value arguments.
#include <QString>

#include <span>

namespace morva {

// Splits `args` into result elements 0, 1, ... and consumes it. A `maxCount` of 0 becomes the
// array's upper bound (its size less one), and the caller sees it; at most `maxCount` arguments
// are stored, and a list with more, empty ones included, fails. Returns the number of arguments,
// 0 for a blank list, or -1 with the message in element 0. `nameValueForm` is set when an
// argument holds a colon outside brackets and quotes, or when the list is blank.
int New_ExtractStringArgumentsByCommas(QString& args, std::span<QString> result, int& maxCount, bool& nameValueForm);

// The rest of a quoted string whose opening quote has been taken: its contents (a doubled quote
// stays doubled); the character after the closing quote stays in the text. Error-marked when
// the text ends first.
QString ReadQuotedArgument(QString& text);

// The rest of a bracket group whose opening bracket has been taken, up to the matching ")"
// (consumed, not copied); inner groups and quoted strings are copied whole. Error-marked when the
// text ends first.
QString ReadParenthesisedArgument(QString& text);

} // namespace morva
