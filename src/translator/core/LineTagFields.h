#pragma once
// The translator's own uses of the source line tags (LineTags.h): the retyping of lines after
// the NVEM0 directive, the name lines of the debugger data and the comment-free text of a
// tagged line.
#include "shell/core/text/LineTags.h"

#include <QString>

namespace morva {

// The line with a type 1, 6 or 7 rewritten to 11. An untagged line that is not blank, or a tag
// without a type, is reported in a box and passed on unchanged.
QString ChangeSomeTypeTagsToNVEM0(const QString& line);
// The same rewrite without the boxes.
QString RetypeAfterNvem0(const QString& line);

// One debugger-data line per name of a list whose names end in the character 10: the name in 25
// columns, a blank, ";", the tag mark, four blanks and "T[" type "]".
QString FormatNameListForDebug(const QString& list, LineType type);

// StripComment of a line, without reading through the padding and the tag of a tagged line
// (the same text: the part before the tag is read alone unless it ends inside a quoted text).
QString StripTaggedComment(const QString& line);

// Every tab becomes one blank.
QString TabsToSpaces(const QString& text);

} // namespace morva
