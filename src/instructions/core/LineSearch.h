#pragma once
// Searches over the lines of an editor document. The editor provides the lines through
// LineSource; tests use a plain list. A null source (no editor window) finds nothing.
#include <QString>

namespace morva {

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int LineCount() const = 0;
    virtual QString LineText(int index) const = 0; // 0-based
    // The caret's line (0-based), as the control's current selection reports it.
    virtual int CaretLine() const = 0;
    // The control's go-to-line command: the caret to the start of the 0-based line.
    virtual void GoToLine(int index) = 0;
};

int CaretLine(const LineSource& source);

// A search for the lines that contain a text, one hit at a time.
class LineSearch {
public:
    // The 1-based number of the next line that contains the text, case-insensitively; an empty
    // text continues the last search; 0 when there is no further hit.
    long FindNextLineWith(LineSource* source, const QString& text);

private:
    QString text_; // upper case
    int next_ = 0; // the next 0-based line
};

// The 1-based line whose instruction field is the word (case-insensitive); 0 when none, -1 when
// two or more. The caret stays where it was.
long FindInstructionLine(LineSource* source, const QString& word);

} // namespace morva
