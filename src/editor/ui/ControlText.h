#pragma once
// An editor window's control as its document reads it: lines, caret, whole-line selection, the
// highlighted line, the bookmarks and the read-only and modified switches.
#include "editor/core/DocumentText.h"

namespace morva {

class DocumentList;
class EditorControl;

class ControlText : public DocumentText {
public:
    // The list tells whether a program runs (the view then follows once a frame).
    ControlText(EditorControl& control, const DocumentList& documents) : control_(control), documents_(documents) {}

    int LineCount() const override;
    QString LineText(int index) const override;
    QStringList Lines() const override;
    int CaretLine() const override;
    void GoToLine(int index) override;
    void SelectLine(int line, bool scrollIntoView) override;
    void CaretToLine(int line, bool scrollIntoView) override;
    qint64 TextRevision() const override;
    int HighlightedLine() const override;
    void SetHighlightedLine(int line) override;
    void ShowHighlightedLine() override;
    bool HasBookmark(int line) const override;
    void ToggleBookmark(int line) override;
    bool ReadOnly() const override;
    bool Modified() const override;
    void SetModified(bool modified) override;
    void MarkSaved() override;
    bool WriteCopy(const QString& path, QString* error) const override;

private:
    bool running() const;

    EditorControl& control_;
    const DocumentList& documents_;
};

} // namespace morva
