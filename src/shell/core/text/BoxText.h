#pragma once
// What a box quotes of the user's text (a source line, an operand, a settings line, a file
// name) is cut to its first 200 characters and "...": laying out a line of a megabyte keeps a
// box black for a minute, and no one reads past the start of it.
#include <QString>

namespace morva {

// The most characters of a quoted line that a box shows.
inline constexpr qsizetype BoxQuoteLength = 200;
// The longest line of a message of the program's own, with room to spare: a longer line holds
// text of the user's.
inline constexpr qsizetype BoxMessageLineLength = 1000;

// A line of the user's text as a box quotes it: its first 200 characters, and "..." when there
// are more.
QString LineForBox(const QString& line);

// The text of a box as it is shown. Each run of characters without a blank that is longer than
// 200 (an operand, a name, a file name) is cut as LineForBox cuts it, and so is each line still
// longer than any message line of the program's own (a quoted source line). The rest stays.
QString TextForBox(const QString& text);

} // namespace morva
