#include "editor/ui/SearchInEditor.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/Services.h"

#include <QGuiApplication>

namespace morva {

namespace {

frmNotePad* searchedWindow(const DocumentList& documents)
{
    frmNotePad* window = documents.Active();
    return window ? window : documents.Current();
}

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The range a search covers: from its origin to the end of the document in its direction.
void searchRange(EditorControl* c, const SearchRequest& r, long* from, long* to)
{
    const long length = long(c->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (r.up) {
        *from = r.entireScope ? length : c->SelectionStart();
        *to = 0;
    } else {
        *from = r.entireScope ? 0 : c->SelectionEnd();
        *to = length;
    }
}

// The rest of the document once a search from the caret has reached its end: from the other end
// back to the origin, with an occurrence that spans the origin.
void wrappedRange(EditorControl* c, const SearchRequest& r, long origin, long* from, long* to)
{
    const long length = long(c->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long reach = long(r.findText.size()) - 1;
    if (r.up) {
        *from = length;
        *to = qMax(0L, origin - reach);
    } else {
        *from = 0;
        *to = qMin(length, origin + reach);
    }
}

QString wrappedNote(const SearchRequest& r)
{
    return r.up ? SearchWrappedToEndNote : SearchWrappedToStartNote;
}

void reportNotFound(const QString& text)
{
    MsgBox(CannotFindMessage(text), BoxOkOnly, QStringLiteral("Morva32"));
}

} // namespace

QString CannotFindMessage(const QString& findText)
{
    return QStringLiteral("Cannot find \"") + findText + u'"';
}

bool FindInEditor(DocumentList& documents, const SearchRequest& request, bool replace)
{
    frmNotePad* window = searchedWindow(documents);
    if (!window || request.findText.isEmpty())
        return false;
    documents.LastSearch() = request;
    EditorControl* c = window->Text1;
    long found = -1;
    long end = -1;
    bool wrapped = false;
    {
        BusyCursor busy;
        long from = 0;
        long to = 0;
        searchRange(c, request, &from, &to);
        found = c->SearchText(request.findText, from, to, request.matchCase, request.wholeWords, &end);
        if (found < 0 && !request.entireScope) {
            // The end is reached: once more from the other end up to where the search began.
            wrappedRange(c, request, from, &from, &to);
            found = c->SearchText(request.findText, from, to, request.matchCase, request.wholeWords, &end);
            wrapped = found >= 0;
        }
        if (found >= 0) {
            if (replace && !c->ReadOnly())
                end = c->ReplaceRange(found, end, request.replacement);
            else if (replace)
                Beep();
            // Searching up goes on before the hit: the caret stays at its start.
            if (request.up)
                c->SelectRange(end, found);
            else
                c->SelectRange(found, end);
        }
    }
    if (found < 0)
        reportNotFound(request.findText);
    documents.UpdateStatusBar();
    if (wrapped)
        documents.AddStatusNote(wrappedNote(request));
    return found >= 0;
}

int ReplaceAllInEditor(DocumentList& documents, const SearchRequest& request)
{
    frmNotePad* window = searchedWindow(documents);
    if (!window || request.findText.isEmpty())
        return 0;
    documents.LastSearch() = request;
    EditorControl* c = window->Text1;
    if (c->ReadOnly()) {
        Beep();
        return 0;
    }
    // Every occurrence in the document: one from the caret also goes on past the end, from the
    // other end back to the caret. Occurrences outside the caret's side are noted as wrapped.
    int count = 0;
    bool wrapped = false;
    {
        BusyCursor busy;
        long origin = 0;
        long unused = 0;
        searchRange(c, request, &origin, &unused);
        SearchRequest whole = request;
        whole.entireScope = true;
        long from = 0;
        long to = 0;
        searchRange(c, whole, &from, &to);
        long last = -1;
        c->beginUndoAction();
        for (;;) {
            long end = -1;
            const long found = c->SearchText(request.findText, from, to, request.matchCase, request.wholeWords, &end);
            if (found < 0)
                break;
            const long after = c->ReplaceRange(found, end, request.replacement);
            ++count;
            const long change = (after - found) - (end - found);
            if (request.up) {
                if (end > origin)
                    wrapped = true;
                from = found;
                last = found;
            } else {
                if (found < origin) {
                    wrapped = true;
                    origin += change;
                }
                from = after;
                to += change;
                last = after;
            }
            if (from == to && !request.up)
                break;
        }
        c->endUndoAction();
        if (count > 0)
            c->SelectRange(last, last);
    }
    if (count == 0)
        reportNotFound(request.findText);
    documents.UpdateStatusBar();
    if (wrapped && !request.entireScope)
        documents.AddStatusNote(wrappedNote(request));
    return count;
}

bool RepeatLastSearch(DocumentList& documents)
{
    if (!documents.LastSearch())
        return false;
    SearchRequest again = *documents.LastSearch();
    again.entireScope = false;
    FindInEditor(documents, again, false);
    return true;
}

} // namespace morva
