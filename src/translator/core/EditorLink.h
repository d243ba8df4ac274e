#pragma once
// What the translator needs of the editor, as interfaces that the editor windows implement and
// tests serve from memory: the document being translated and the list of open editor windows.
#include <QString>
#include <QStringList>

namespace morva {

class DocumentSymbols;
class FileSource;

// The document being translated.
class TranslatedDocument {
public:
    virtual ~TranslatedDocument() = default;
    // Its slot in the document list.
    virtual int Slot() const = 0;
    // Its window caption (the upper-cased path, or "Untitled:" and the slot): the top of every
    // include trace and of the file named in error messages.
    virtual QString Caption() const = 0;
    // Its file; empty for a document that was never saved. Relative include files are read
    // from its folder.
    virtual QString FilePath() const = 0;
    // Its own text.
    virtual QStringList Lines() const = 0;
    virtual int LineCount() const = 0;
    // Selects the 0-based line in the editor.
    virtual void SelectLine(int line) = 0;
    // A translation has run over the document: its simulation context is stale. The text, its
    // undo history and its saved state stay as they were.
    virtual void MarkRewrittenByTranslation() = 0;
    // The document's symbol services (its definition table and NVEM0 table), which read the
    // preprocessed copy while it is translated.
    virtual DocumentSymbols& Symbols() = 0;
    // Resets the document's symbols and simulation state; a translation starts with it.
    virtual void RebuildSimulationContext() = 0;
};

// The open editor windows, in the order of the application's list of loaded windows.
class EditorWindowList {
public:
    virtual ~EditorWindowList() = default;
    virtual int WindowCount() const = 0;
    virtual QString WindowCaption(int index) const = 0;
    virtual int WindowLineCount(int index) const = 0;
    // Shows the window and selects its 0-based line.
    virtual void ShowWindowLine(int index, int line) = 0;
};

} // namespace morva

namespace morva {

// The editor as the translator's service reaches it: the document of a slot, the open editor
// windows, the include files, and a new read-only window for the preprocessed text.
class TranslatorEditor {
public:
    virtual ~TranslatorEditor() = default;
    // The document of the current editor window; null when none is open.
    virtual TranslatedDocument* CurrentDocument() = 0;
    virtual EditorWindowList& OpenWindows() = 0;
    virtual FileSource& Files() = 0;
    // ShowPreprocessedText: a new untitled editor window, made the current document, holding the
    // lines under the caption `name`, read-only, on line 0, after which the user is told that it
    // is read-only.
    virtual void ShowPreprocessedText(const QString& name, const QStringList& lines) = 0;
};

} // namespace morva
