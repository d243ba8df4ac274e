#pragma once
// Source line tags: generated and merged program lines carry, far to the right behind a ";",
// the line number, line type and file they came from, so that errors point back to the source:
//   text padded to column 250, ";", the character 255, "L[000042] T[6]  F[a.mvt]"
// The error box and the translator read the tag back after the character 255.
#include <QString>

namespace morva {

// The tag mark that starts the tag after the ";".
inline constexpr char16_t LineTagMark = 255;

// The line with its tag (a line that already holds the tag mark is returned right-trimmed).
// A CR LF at the end of the line stays at the very end. An empty file is written "BaseFile".
QString AddLineTag(const QString& line, qint32 lineNumber, const QString& file, qint32 lineType);

// The tag of a line that a hash command generated: line 0, file "#Hash", type 8.
QString AddHashLineTag(const QString& line);

// The next generated label: "__" and the counter («__0», «__1», ...). With reset the counter first
// goes back to -1 (that call returns «__-1»).
QString UniqueLabel(bool reset = false);

} // namespace morva
