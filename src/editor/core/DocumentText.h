#pragma once
// The text of an editor document as the program outside the editor control reads and marks it:
// its lines, the caret and the go-to-line command (LineSource), the selection of a whole line,
// the highlighted line (the simulator's program counter), the bookmarks (the breakpoints) and
// the read-only and modified switches. The editor window's control serves it; tests use text
// held in memory.
#include "instructions/core/LineSearch.h"

#include <QStringList>

namespace morva {

class DocumentText : public LineSource {
public:
    // Every line without its line end, in order: what LineText gives line by line.
    virtual QStringList Lines() const
    {
        QStringList lines;
        const int count = LineCount();
        lines.reserve(count);
        for (int i = 0; i < count; ++i)
            lines.append(LineText(i));
        return lines;
    }
    // Selects the whole 0-based line (the caret goes there), scrolled into view or not; a line
    // out of range is ignored.
    virtual void SelectLine(int line, bool scrollIntoView) = 0;
    // The caret to the start of the 0-based line with nothing selected, scrolled into view or
    // not: how a running program moves through its lines, which the highlight marks (selected
    // text is offered to other programs, on X11 a round trip to the server every time).
    virtual void CaretToLine(int line, bool scrollIntoView) { SelectLine(line, scrollIntoView); }
    // A number that changes whenever the text does; -1 when the text cannot tell (whoever keeps
    // what it read from the lines then reads them again).
    virtual qint64 TextRevision() const { return -1; }
    // The highlighted line; -1 when none is highlighted.
    virtual int HighlightedLine() const = 0;
    virtual void SetHighlightedLine(int line) = 0;
    // Brings the highlighted line into view.
    virtual void ShowHighlightedLine() = 0;
    virtual bool HasBookmark(int line) const = 0;
    virtual void ToggleBookmark(int line) = 0;
    // The read-only switch as the program or the user set it.
    virtual bool ReadOnly() const = 0;
    // The control's modified flag: every change of the text sets it, only the program clears it.
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // The text as it stands is the saved text: not modified, and an undo back to it is a return
    // to the saved text.
    virtual void MarkSaved() { SetModified(false); }
    // Writes the whole text to the file as a save would, keeping the undo history. False with the system's description in `error` when it could not.
    virtual bool WriteCopy(const QString& path, QString* error) const = 0;
};

} // namespace morva
