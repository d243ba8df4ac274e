/*
 * Passes a document's questions and orders on to its editor control, and chooses between changing
 * the view now and putting the change off. While the list reports a run, caret moves, highlight
 * changes and the scrolling that goes with them use the control's "Later" methods; otherwise they
 * take effect at once. SelectLine and GoToLine do not look at the run and act directly.
 */
#include "editor/ui/ControlText.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"

namespace morva {

// While a program runs, the highlight moves every line: the view follows once a frame.
bool ControlText::running() const
{
    return documents_.IsRunning() != 0;
}

int ControlText::LineCount() const
{
    return control_.LineCount();
}

QString ControlText::LineText(int index) const
{
    return control_.GetLine(index);
}

QStringList ControlText::Lines() const
{
    return control_.GetLines();
}

int ControlText::CaretLine() const
{
    return control_.GetLineNo();
}

void ControlText::GoToLine(int index)
{
    control_.ExecuteCmd(EditorControl::CmdGotoLine, index);
}

void ControlText::SelectLine(int line, bool scrollIntoView)
{
    if (line < 0 || line >= control_.LineCount())
        return;
    // A caret move put off by PlaceCaretLater could otherwise land after the selection and undo
    // it.
    control_.DropPendingCaret();
    // Ends at the line's length, so the line break is not part of the selection.
    control_.setSelection(line, 0, line, int(control_.GetLine(line).size()));
    if (scrollIntoView)
        control_.ensureLineVisible(line);
}

void ControlText::CaretToLine(int line, bool scrollIntoView)
{
    // A line outside 0 to LineCount() - 1 is ignored, and nothing scrolls either.
    if (line < 0 || line >= control_.LineCount())
        return;
    if (running())
        control_.PlaceCaretLater(line);
    else
        control_.PlaceCaret(line);
    if (!scrollIntoView)
        return;
    // Put off like the caret, so the view does not scroll ahead of it.
    if (running())
        control_.ShowLineLater(line);
    else
        control_.ensureLineVisible(line);
}

qint64 ControlText::TextRevision() const
{
    return control_.TextRevision();
}

int ControlText::HighlightedLine() const
{
    return control_.HighlightedLine();
}

void ControlText::SetHighlightedLine(int line)
{
    if (running())
        control_.SetHighlightedLineLater(line);
    else
        control_.SetHighlightedLine(line);
}

void ControlText::ShowHighlightedLine()
{
    if (running())
        control_.ShowLineLater(control_.HighlightedLine());
    else
        control_.ExecuteCmd(EditorControl::CmdShowHighlightedLine);
}

bool ControlText::HasBookmark(int line) const
{
    return control_.Bookmark(line);
}

void ControlText::ToggleBookmark(int line)
{
    control_.ToggleBookmark(line);
}

bool ControlText::ReadOnly() const
{
    return control_.ReadOnly();
}

bool ControlText::Modified() const
{
    return control_.Modified();
}

void ControlText::SetModified(bool modified)
{
    control_.SetModified(modified);
}

void ControlText::MarkSaved()
{
    control_.MarkSaved();
}

bool ControlText::WriteCopy(const QString& path, QString* error) const
{
    return control_.SaveFile(path, false, error);
}

} // namespace morva
