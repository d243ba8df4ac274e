#pragma once
// The window that shows an editor document, as the document and its commands reach it: its
// caption, its slot, the menus and the focus, and the questions only a window can ask. The
// editor window serves it; tests use a recording fake.
#include <QString>

namespace morva {

class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    // The slot in the document list; 0 when the window has none.
    virtual int Slot() const = 0;
    // The caption: "Untitled:" and the slot, or the file's path in upper case, with "*" in front
    // while the text is modified. For display only.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // The main window's status bar.
    virtual void UpdateStatusBar() = 0;
    // The File, Edit and Search menus and the editor control together.
    virtual void SetEditingEnabled(bool enabled) = 0;
    // The enabled states of Download, Translate and Go, Rebuild and Reload and Go.
    virtual void UpdateTranslateMenus() = 0;
    // The editor control takes the keyboard focus.
    virtual void FocusEditor() = 0;
    // The main window takes the input back after a modal box of another window.
    virtual void TakeBackInput() = 0;
    // The editor of the current document (not necessarily this one) is read-only; false
    // without a current document.
    virtual bool CurrentDocumentReadOnly() const = 0;
    // The Save As dialog: the chosen name, or empty when cancelled.
    virtual QString AskSaveAsName() = 0;
    // The same dialog for a file written under the name exactly as chosen (no extension added),
    // so the question about replacing a file is asked about that name.
    virtual QString AskFileNameAsChosen() = 0;
    // Writes the text under the path as a save does (a merged build's question about replacing
    // its file first, the box of a failed write); the document then has that file and caption.
    // False when nothing was written.
    virtual bool WriteSource(const QString& path) = 0;
    // The main window's own caption, its mode word ("EDIT", "AUTOBACK", ...).
    virtual QString MainWindowCaption() const = 0;
    virtual void SetMainWindowCaption(const QString& caption) = 0;
    // The Breakpoint item of the Run menu reads "&Break (Stop)" while Go runs.
    virtual void ShowBreakCaption(bool running) = 0;
    // The ticked item of Run > Permanent memory: 0 OK, 1 Old, 2 No data.
    virtual void ShowPermRecallMode(int mode) = 0;
    // After a step: a visible mini-tutorial window takes the focus and is given time to follow.
    virtual void LetTutorialFollow() = 0;
    // Another editor window holds the file.
    virtual bool OpenElsewhere(const QString& path) const = 0;
};

} // namespace morva
