#pragma once
// Reading the fields of a source line of the controller language: ";" and "*" start a comment
// outside double quotes, runs of blanks and tabs outside quotes count as one blank.
#include "shell/core/text/TextBasics.h"

#include <QString>

namespace morva {

// The line without its comment, runs of blanks and tabs outside quotes made one blank, trailing
// blanks removed.
QString StripComment(const QString& line);
// The same, written into out (whose room is used again when it has enough).
void StripCommentInto(QStringView line, QString& out);

// The first blank-separated token (quotes keep their blanks); the token and the blank after it
// are removed from the line. A line that starts with a blank gives an empty token.
QString SplitFirstToken(QString& line);

} // namespace morva
