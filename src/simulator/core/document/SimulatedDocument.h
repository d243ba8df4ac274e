#pragma once
// What the simulator needs of the editor: the document whose highlighted line is the program
// counter, and the editor window that runs it. The editor's document and window implement
// these; tests use documents held in memory.
#include "instructions/core/LineSearch.h"

#include <QString>

namespace morva {

// The document being simulated. LineSource gives its lines, the caret's line and the control's
// go-to-line command (the caret to the start of a line, without selecting it).
class SimulatedDocument : public LineSource {
public:
    // A number that changes whenever the text does; -1 when the document cannot tell (its lines
    // are then read again for every step).
    virtual qint64 TextRevision() const { return -1; }
    // Makes the line the current one: the caret goes there, scrolled into view or not. Nothing
    // is selected: the highlight marks the line.
    virtual void SelectLine(int line, bool scrollIntoView) = 0;
    // The highlighted line, the program counter; -1 when none is highlighted.
    virtual int HighlightedLine() const = 0;
    virtual void SetHighlightedLine(int line) = 0;
    // Brings the highlighted line into view (after every step).
    virtual void ShowHighlightedLine() = 0;
    // Bookmarks are the breakpoints.
    virtual bool HasBookmark(int line) const = 0;
    // Toggles the bookmark of the caret's line; this is not an edit (the document is not marked
    // modified and its simulation context does not go stale).
    virtual void ToggleBookmarkAtCaret() = 0;

    // The line that carries the label (any case): -1 none, -2 several; an empty name empties
    // the label cache.
    virtual qint32 LineOfLabel(const QString& name) = 0;
    // The symbol part of a rebuild of the simulation context: the label cache and the
    // definition table emptied, the symbol names cleared, the NVEM0 table marked not built.
    virtual void ResetSymbols() = 0;
    // The NVEM0 table is built and loaded again at its next use.
    virtual void MarkNvem0NotBuilt() = 0;

    // The text changed since the simulation context was last rebuilt.
    virtual bool ContextStale() const = 0;
    virtual void ClearContextStale() = 0;
};

// The editor window that runs the document: its menus, its status and its focus.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    // Enables or disables the File, Edit and Search menus and the editor control.
    virtual void SetEditingEnabled(bool enabled) = 0;
    // The main window's mode word ("RUN" while running) and status fields.
    virtual void UpdateStatusBar() = 0;
    // The banner telling that the program runs in the simulator and not in the board.
    virtual void ShowNotInBoard(bool show) = 0;
    // The Breakpoint item reads "&Break (Stop)" while Go runs, else "&Breakpoint".
    virtual void ShowBreakCaption(bool running) = 0;
    // The ticked item of the Permanent memory submenu: 0 OK, 1 Old, 2 No data.
    virtual void ShowPermRecallMode(int mode) = 0;
    // The editor control takes the keyboard focus when it is visible; failures are ignored.
    virtual void FocusEditor() = 0;
    // After a step: when the mini-tutorial window is visible it takes the focus and is given
    // time to follow (twice 100 ms and the event loop); nothing otherwise.
    virtual void LetTutorialFollow() = 0;
};

} // namespace morva
