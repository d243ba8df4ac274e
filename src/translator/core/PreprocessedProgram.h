#pragma once
// The preprocessed program as the translator holds it: one record per line with its text, the
// file and line it came from and its line type. The padded text with its tag (LineTags.h) is
// made only where a line leaves the translator: "PreProcessed.txt", the pre-process window, the
// debugger data and the line that the error box reads.
#include "shell/core/text/LineTags.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

// How a line of the text ends.
enum class LineEnd : quint8 { CrLf, Lf, Cr, None };

struct PreprocessedLine {
    // The line's text without its tag, right-trimmed; for a line written as it stands (asWritten)
    // the whole line, with the tag it carries or without any.
    QString text;
    qint32 sourceLine = 0;   // the index of the line in its file
    qint32 includeLine = -1; // the program line of the #INCLUDE through which its file was read
    qint32 file = 0;         // the file trace, an index into the program's Files()
    LineType type = LineType::Program;
    bool asWritten = false;
    LineEnd end = LineEnd::CrLf;
    quint8 hints = 0;        // LineHint bits

    enum LineHint : quint8 {
        MayDefine = 1,    // "EQU" or "DEF" stands somewhere in the line (any case)
        MayNameNvem0 = 2, // "NVEM0" stands somewhere in the line (any case)
    };
    // The hints of a text.
    static quint8 HintsOf(QStringView text) { return Scan(text).hints; }

    // What one look through a text finds: its hints, whether it leaves a quotation open and
    // whether it holds a line tag's mark.
    struct TextScan {
        quint8 hints = 0;
        bool quoteOpen = false;
        bool tagMark = false;
    };
    static TextScan Scan(QStringView text);
};

} // namespace morva

Q_DECLARE_TYPEINFO(morva::PreprocessedLine, Q_RELOCATABLE_TYPE);

namespace morva {

class PreprocessedProgram {
public:
    // A program of lines that stand as they are written (with the tags they carry, if any).
    static PreprocessedProgram AsWritten(const QStringList& lines);

    int size() const { return int(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    const PreprocessedLine& at(int index) const { return lines_.at(index); }
    const QString& File(int fileIndex) const { return files_.at(fileIndex); }
    const QStringList& Files() const { return files_; }

    // The line as the text holds it: with its tag.
    QString TaggedLine(int index) const;
    void AppendTaggedLine(QString& out, int index) const;
    // The line without its comment, as StripTaggedComment reads the tagged line.
    QString CodeText(int index) const;
    // The same, written into out (whose room is used again).
    void CodeTextInto(int index, QString& out) const;
    // The number of the line's tag (-1 without one) and the include part of its file trace.
    qint32 SourceLine(int index) const;
    QString IncludeTrace(int index) const;
    bool MayDefine(int index) const { return lines_.at(index).hints & PreprocessedLine::MayDefine; }
    bool MayNameNvem0(int index) const { return lines_.at(index).hints & PreprocessedLine::MayNameNvem0; }

    // Every line with its tag.
    QStringList TaggedLines() const;
    // The whole text, each line followed by its line end.
    QString Text() const;
    // Writes the text (Latin-1), replacing the file whole; false when it cannot be written.
    bool WriteText(const QString& path) const;

    // Building the program.
    QList<PreprocessedLine>& Lines() { return lines_; }
    const QList<PreprocessedLine>& Lines() const { return lines_; }
    // The index of a file trace, entered when it is new.
    qint32 FileIndex(const QString& fileTrace);
    void Clear();

private:
    QList<PreprocessedLine> lines_;
    QStringList files_;
};

} // namespace morva
