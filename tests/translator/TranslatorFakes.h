#pragma once
// Editor documents served from memory for the translator's tests, and readers of tagged output.
#include "shell/core/text/LineTags.h"
#include "support/StateResets.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/TranslatorState.h"

#include <QList>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace morva::test {

// One document: its text, caret and selection, and what the translator asked of it. Its
// definitions label the test's memory and I/O labels (SessionLabels).
class FakeDocument : public DocumentServiceHost, public TranslatedDocument {
public:
    explicit FakeDocument(QStringList text = {}, int slot = 1)
        : lines(std::move(text))
        , slot(slot)
        , symbols(*this, SessionLabels(), SessionTranslator())
    {
    }

    // LineSource (its own text)
    int LineCount() const override { return int(lines.size()); }
    QString LineText(int index) const override { return lines.value(index); }
    int CaretLine() const override { return caret; }
    void GoToLine(int index) override { caret = index; }

    // DefinitionTableHost
    void SelectLine(int line) override
    {
        selected.append(line);
        caret = line;
    }
    void RebuildSimulationContext() override
    {
        ++rebuilds;
        symbols.ResetContext();
        test::SessionTranslator().UsesAnOut = false;
        test::SessionTranslator().UsesOBCA = false;
    }
    void UpdateStatusBar() override { ++statusBarUpdates; }
    void SetEditingEnabled(bool enabled) override { editingEnabled.append(enabled); }
    void StopRun() override { runStopped = true; }

    // TranslatedDocument
    int Slot() const override { return slot; }
    QString Caption() const override { return caption; }
    QString FilePath() const override { return path; }
    QStringList Lines() const override { return lines; }
    void MarkRewrittenByTranslation() override { ++rewritten; }
    DocumentSymbols& Symbols() override { return symbols; }

    QStringList lines;
    int slot = 1;
    QString caption = QStringLiteral("/SRC/PROG.MVT");
    QString path = QStringLiteral("/src/prog.mvt");
    int caret = 0;
    QList<int> selected;
    int rebuilds = 0;
    int statusBarUpdates = 0;
    bool runStopped = false; // the run flag was ended
    QList<bool> editingEnabled;
    int rewritten = 0;
    DocumentSymbols symbols;
};

class FakeWindows : public EditorWindowList {
public:
    struct Window {
        QString caption;
        int lineCount = 0;
    };
    int WindowCount() const override { return int(windows.size()); }
    QString WindowCaption(int index) const override { return windows.value(index).caption; }
    int WindowLineCount(int index) const override { return windows.value(index).lineCount; }
    void ShowWindowLine(int index, int line) override { shown.append({index, line}); }

    QList<Window> windows;
    QList<QPair<int, int>> shown;
};

// The editor as the translator's service sees it: the current document (none until a test sets
// one), the open windows, the include files and the preprocessed text shown last.
class FakeEditor : public TranslatorEditor {
public:
    FakeEditor(FakeWindows& windows, FileSource& files) : windows_(windows), files_(files) {}
    TranslatedDocument* CurrentDocument() override { return document; }
    EditorWindowList& OpenWindows() override { return windows_; }
    FileSource& Files() override { return files_; }
    void ShowPreprocessedText(const QString& name, const QStringList& lines) override
    {
        shownName = name;
        shownLines = lines;
    }

    TranslatedDocument* document = nullptr;
    QString shownName;
    QStringList shownLines;

private:
    FakeWindows& windows_;
    FileSource& files_;
};

// A line of tagged output, taken apart.
struct TaggedLine {
    QString text;   // without its tag
    qint32 line = -1;
    qint32 type = 0;
    QString file;

    bool operator==(const TaggedLine& o) const
    {
        return text == o.text && line == o.line && type == o.type && file == o.file;
    }
};

inline void PrintTo(const TaggedLine& t, std::ostream* os)
{
    *os << "{\"" << t.text.toStdString() << "\", " << t.line << ", " << t.type << ", \"" << t.file.toStdString() << "\"}";
}

inline TaggedLine ReadTag(const QString& line)
{
    TaggedLine t;
    t.text = StripLineTag(line);
    t.line = TagLineNumber(line);
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark >= 0) {
        const qsizetype type = line.indexOf(QStringLiteral("T["), mark);
        t.type = line.mid(type + 2, line.indexOf(u']', type) - type - 2).toInt();
        const qsizetype file = line.indexOf(QStringLiteral("F["), mark);
        t.file = line.mid(file + 2, line.lastIndexOf(u']') - file - 2);
    }
    return t;
}

inline QList<TaggedLine> ReadTags(const QStringList& lines)
{
    QList<TaggedLine> out;
    for (const QString& l : lines)
        out.append(ReadTag(l));
    return out;
}

// The texts of the lines, without their tags.
inline QStringList Texts(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out.append(StripLineTag(l));
    return out;
}

} // namespace morva::test
