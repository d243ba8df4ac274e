#pragma once
// The editor as the translator's service reaches it (translator/core/EditorLink.h): the editor
// windows of the document list, and the document each of them shows.
#include "translator/core/EditorLink.h"
#include "translator/core/FileSource.h"

namespace morva {

class DocumentList;
class frmNotePad;

class EditorDocuments : public TranslatorEditor, public EditorWindowList {
public:
    explicit EditorDocuments(DocumentList& documents) : documents_(documents) {}

    // TranslatorEditor
    TranslatedDocument* CurrentDocument() override;
    EditorWindowList& OpenWindows() override { return *this; }
    FileSource& Files() override { return files_; }
    void ShowPreprocessedText(const QString& name, const QStringList& lines) override;

    // EditorWindowList: the open editor windows in slot order.
    int WindowCount() const override;
    QString WindowCaption(int index) const override;
    int WindowLineCount(int index) const override;
    void ShowWindowLine(int index, int line) override;

private:
    frmNotePad* windowAt(int index) const;

    DocumentList& documents_;
    DiskFileSource files_;
};

} // namespace morva
