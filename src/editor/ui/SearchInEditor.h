#pragma once
// Finding and replacing text in the document of the main window's active editor window of a list (the
// current document when no editor window is active, as while a search dialog has the focus).
#include <QString>

namespace morva {

class DocumentList;

struct SearchRequest {
    QString findText;
    bool matchCase = false;
    bool wholeWords = false;
    bool up = false;          // searches towards the start of the document
    bool entireScope = false; // from the start (the end when searching up), not from the caret
    QString replacement;
};

// Finds the next occurrence and selects it; with replace set, the occurrence is replaced by the
// replacement and the new text is selected (a read-only document is only searched). A search
// from the caret that reaches the end of the document goes on once from the other end up to
// the caret, and the status bar then says so. Not found: the box "Cannot find" with the text in
// double quotes. The status bar follows either way. True when an occurrence was found. The
// request becomes the one Repeat repeats.
bool FindInEditor(DocumentList& documents, const SearchRequest& request, bool replace);

// Replaces every occurrence in the whole document, in the search direction, as one undoable
// change; the number replaced. When some lay on the far side of the caret of a search from the
// caret, the status bar says that the search went on past the end. None: the "Cannot find" box.
// A read-only document is not changed (0, with a beep).
int ReplaceAllInEditor(DocumentList& documents, const SearchRequest& request);

// Search > Repeat: finds the next occurrence of the last search from the caret, in its direction
// and with its options, never replacing. False when there was no search yet in the list's
// windows (DocumentList::LastSearch).
bool RepeatLastSearch(DocumentList& documents);

QString CannotFindMessage(const QString& findText);

// The status bar's notes of a search that went on past the end of the document.
inline const QString SearchWrappedToStartNote = QStringLiteral("Passed the end of the document: continued from the start");
inline const QString SearchWrappedToEndNote = QStringLiteral("Passed the start of the document: continued from the end");

} // namespace morva
