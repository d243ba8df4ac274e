#pragma once
// The dialect as an editor document's commands reach it: the check of a program's dialect against
// the board's before a download, and a dialect put in force with everything that shows it (the
// dialect of an image file just loaded). The Dialects window serves it; app/ hands it to the
// editor once at start-up; tests use a scripted one.
#include <QString>

namespace morva {

class DialectChoice {
public:
    virtual ~DialectChoice() = default;
    // Both as decimal text, 65535 meaning -1: 0 the same, -2 different generations, -1 otherwise
    // (the user is asked). Records the board's dialect (CompareDialects).
    virtual int CompareWithBoard(const QString& boardDialect, const QString& programDialect) = 0;
    // Puts the dialect (decimal text) in force; false when this program does not know it, and
    // then nothing changes.
    virtual bool PutInForce(const QString& dialect) = 0;
};

} // namespace morva
