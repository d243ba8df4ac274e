#pragma once
// The lines of a mini-tutorial script: one command per line, "/*" starting a comment anywhere,
// the command word before the first blank (any case) and its argument text after it.
//   ? ^   Narrative text that keeps its leading blanks
//   LOAD examples\blink.mvt   /* opened read-only */
//   IOCONF Demo 8 8 4
#include <QString>
#include <QStringList>

namespace morva {

struct ScriptLine {
    QString Command;  // as written
    QString Argument; // trimmed; "" when the line has no blank
};

// The line without its comment, tabs made blanks and blanks trimmed, split into its command word
// and argument. False when nothing is left.
bool ParseScriptLine(const QString& raw, ScriptLine* line);

// The argument's first `count` tokens: each ends at the next blank and the rest is trimmed; the
// last one takes the whole remainder; missing ones are "".
QStringList ArgumentTokens(const QString& argument, int count);

// The text a narrative line appends: a leading "^" dropped (so blanks after it stay); a trailing
// ";" dropped and no line end added, otherwise CR LF appended.
QString NarrativeText(const QString& argument);

} // namespace morva
