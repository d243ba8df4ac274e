#pragma once
// The editor window's small helps: keyword help on the word at the caret, the instruction help
// pages of the maker's knowledge base, and the colour picker's colour constant.
#include <QColor>
#include <QString>

namespace morva {

class InstructionSet;

// Keyword help looks words of 1 to 19 characters up; anything else does nothing.
bool KeywordHelpWordFits(int length);

// The help reference of the word in the instruction set's vocabulary (of the dialect in force);
// empty when the word is no instruction or its help reference is 0.
QString KeywordHelpReference(const InstructionSet& instructions, const QString& word);

// The knowledge-base page for a help text ("123 ADD" and "123" give page 123): the maker's site,
// "/mvh/", the reference and ".htm". Empty when the reference reads as 0 or no site address is
// set.
QString OnlineInstructionHelpAddress(const QString& helpText);

// Opens the knowledge-base page of the help text, when there is one.
void OnlineInstructionHelp(const QString& helpText);

// The colour as a constant in the instruction language's hexadecimal notation: "'" and the red,
// green and blue pairs («'FF0000» for pure red).
QString ColourConstantText(const QColor& colour);

} // namespace morva
