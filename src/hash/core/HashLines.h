#pragma once
// Which source lines are hash lines: the one rule that the preprocessor expands by and that the
// simulator refuses to step by.
#include <QStringView>

namespace morva {

enum class HashLineKind {
    None,    // an ordinary line
    Command, // its first non-blank character is "#": "#HMI Cls()", "   #Include File(x)", "#"
    Equ,     // NAME #EQU value, the name in column 1
};

// A line read as a hash line. The texts are views into the line that was read.
struct HashLine {
    HashLineKind kind = HashLineKind::None;
    // The command word as written, without its "#" ("HMI", "Include"; empty for a "#" with
    // nothing after it); "EQU" as written for an #EQU line.
    QStringView command;
    // An #EQU line's name (as written, a trailing ":" kept).
    QStringView name;
    // The trimmed text after the command word; an #EQU line's value text.
    QStringView text;
};

// Reads a source line as the preprocessor does. Tabs count as blanks; a line that still holds
// tabs reads as it would with each tab made a blank. Neither the command word nor the name is
// judged here: "#NOSUCH" is a hash command line (one the preprocessor refuses), and so is
// "1st #EQU 2" an #EQU line.
HashLine ReadHashLine(QStringView line);

// Whether ReadHashLine takes the line as a hash line of either kind.
bool IsHashLine(QStringView line);

} // namespace morva
