#pragma once
// One editor document apart from the window that shows it: its file, its fields (the dialect,
// the board image as bytes with its dialect and stale mark, the change marks and the tutorial
// lock), its text as the editor control serves it (lines, caret, highlight, bookmarks), and its
// symbol services. The translator reads it as a TranslatedDocument; the window is reached only
// through DocumentWindow.
#include "editor/core/DocumentFields.h"
#include "editor/core/DocumentText.h"
#include "editor/core/DocumentWindow.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"

namespace morva {

class EditorDocument : public TranslatedDocument {
public:
    EditorDocument(DocumentText& text, DocumentWindow& window);
    EditorDocument(const EditorDocument&) = delete;
    EditorDocument& operator=(const EditorDocument&) = delete;

    DocumentFields& Fields() { return fields_; }
    const DocumentFields& Fields() const { return fields_; }
    DocumentText& Text() { return text_; }
    const DocumentText& Text() const { return text_; }

    // Never saved, or handed back to the user untitled: saving asks for a name.
    bool IsUntitled() const;

    // The editor control's change event: the caption's "*" follows the modified flag, and an
    // edit marks the image, the simulation context and the save state stale. The modified flag
    // the control keeps.
    bool ApplyChange(bool modified);
    // Undo or redo brought the text back to what was saved: no "*", nothing changed since the
    // save (the image stays as stale as it was).
    void BackToSavedText();

    // A translation succeeded: its image, no longer stale, translated with the dialect.
    void KeepImage(const QByteArray& image, int dialect);
    // The image, its stale mark and its dialect from the content of an image file. False when
    // the content is not an image this program reads: the image is then empty and the dialect
    // stays.
    bool LoadStoredImage(const QByteArray& content);
    // The companion image file of the source file; false when it could not be written.
    bool WriteImageFile(const QString& sourcePath) const;

    // The bookmark of the caret's line toggled; a breakpoint mark is no edit.
    void ToggleBookmarkAtCaret();

    // The line that carries the label (any case): -1 none, -2 several; an empty name empties
    // the label cache.
    qint32 LineOfLabel(const QString& name) { return symbols_.LineOfLabel(name); }
    // The symbol part of a rebuild of the simulation context: the label cache and the
    // definition table emptied, the symbol names cleared, the NVEM0 table marked not built.
    void ResetSymbols() { symbols_.ResetContext(); }
    // The NVEM0 table is built again at its next use.
    void MarkNvem0NotBuilt() { symbols_.Nvem0().MarkNotBuilt(); }
    bool ContextStale() const { return fields_.ContextStale; }
    void ClearContextStale() { fields_.ContextStale = false; }

    // TranslatedDocument
    int Slot() const override { return window_.Slot(); }
    QString Caption() const override { return window_.Caption(); }
    QString FilePath() const override { return fields_.Path; }
    QStringList Lines() const override;
    int LineCount() const override { return text_.LineCount(); }
    void SelectLine(int line) override { text_.SelectLine(line, true); }
    void MarkRewrittenByTranslation() override;
    DocumentSymbols& Symbols() override { return symbols_; }
    // The window decides what a rebuild takes (the simulator's part joins there).
    void RebuildSimulationContext() override { window_.RebuildSimulationContext(); }

private:
    // The document as its symbol services call back into it.
    class SymbolHost : public DocumentServiceHost {
    public:
        explicit SymbolHost(EditorDocument& document) : document_(document) {}
        int Slot() const override { return document_.Slot(); }
        int LineCount() const override { return document_.text_.LineCount(); }
        QString LineText(int index) const override { return document_.text_.LineText(index); }
        int CaretLine() const override { return document_.text_.CaretLine(); }
        void GoToLine(int index) override { document_.text_.GoToLine(index); }
        void SelectLine(int line) override { document_.SelectLine(line); }
        void RebuildSimulationContext() override { document_.RebuildSimulationContext(); }
        void UpdateStatusBar() override { document_.window_.UpdateStatusBar(); }
        void SetEditingEnabled(bool enabled) override { document_.window_.SetEditingEnabled(enabled); }

    private:
        EditorDocument& document_;
    };

    DocumentText& text_;
    DocumentWindow& window_;
    DocumentFields fields_;
    SymbolHost host_{*this};
    DocumentSymbols symbols_{host_};
};

} // namespace morva
