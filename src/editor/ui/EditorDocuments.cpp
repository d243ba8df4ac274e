/*
 * Answers the translator from the windows of the document list. A caller counts the windows, then
 * names one by its position, which is looked up afresh on each call, so a position holds only
 * while the same slots stay open. A position without a window gives an empty caption, zero lines
 * or no action. Merged text goes the other way, into a new untitled window.
 */
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/Services.h"

namespace morva {

frmNotePad* EditorDocuments::windowAt(int index) const
{
    // The index counts open windows and is no slot number: with slots 2 and 5 open, index 1 gives
    // the window of slot 5 and index 2 gives null.
    const QList<int> open = documents_.OpenSlots();
    return index >= 0 && index < open.size() ? documents_.Document(open.at(index)) : nullptr;
}

TranslatedDocument* EditorDocuments::CurrentDocument()
{
    frmNotePad* window = documents_.Current();
    return window ? &window->Document() : nullptr;
}

int EditorDocuments::WindowCount() const
{
    return int(documents_.OpenSlots().size());
}

QString EditorDocuments::WindowCaption(int index) const
{
    frmNotePad* window = windowAt(index);
    return window ? window->windowTitle() : QString();
}

int EditorDocuments::WindowLineCount(int index) const
{
    frmNotePad* window = windowAt(index);
    return window && window->Text1 ? window->Text1->LineCount() : 0;
}

void EditorDocuments::ShowWindowLine(int index, int line)
{
    frmNotePad* window = windowAt(index);
    if (!window)
        return;
    window->show();
    window->Document().SelectLine(line);
}

void EditorDocuments::ShowPreprocessedText(const QString& name, const QStringList& lines)
{
    const int slot = documents_.NewUntitledDocument();
    frmNotePad* window = documents_.Document(slot);
    if (!window || !window->Text1)
        return;
    // The last line gets its line end too: "A" and "B" become A, CR LF, B, CR LF, while an empty
    // list stays an empty text.
    QString text = lines.join(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        text += QStringLiteral("\r\n");
    window->Text1->LoadBytes(text.toLatin1());
    window->setWindowTitle(name);
    MemoryLabels& labels = window->Document().SymbolLabels();
    labels.ClearSpareArrays();
    labels.ClearSymbolLabels();
    window->Text1->ExecuteCmd(EditorControl::CmdGotoLine, 0);
    // Locked before the message box, so the text is already read-only while the box waits.
    window->Text1->SetReadOnly(true);
    MsgBox(QStringLiteral("This merged file is read-only. You must save it yourself if you want to keep a copy. You can enable "
                          "editing via CTRL+INS. Beware though that any edits will be lost if you re-build the file from "
                          "separate source files. It is much safer to edit the consituent files!"),
           BoxOkOnly, QStringLiteral("Read only File"));
    documents_.UpdateStatusBar();
}

} // namespace morva
