#pragma once
// The preprocessed program as it is written: every line that ends gets its tag. EmitCode keeps an
// unfinished line open until a later piece that starts with CR LF finishes it, so generators can
// build one output line from several pieces. The output is a PreprocessedProgram: its lines are
// records, and a line gets its padded tag only when the text is written out.
#include "hash/core/HashGeneration.h"
#include "translator/core/PreprocessedProgram.h"

#include <QString>
#include <QStringList>

namespace morva {

class PreprocessedOutput : public CodeSink {
public:
    // The panel print line of `hashState`, when given, is closed after every piece.
    explicit PreprocessedOutput(HashGenerationState* hashState = nullptr);

    // Appends a piece of output (EmitCode of the translator window).
    void EmitCode(const QString& codeLine, qint32 sourceLine, const QString& fileTrace, LineType lineType) override;
    void PrependText(const QString& text) override;
    void AppendText(const QString& text) override;
    CodeSinkMark Mark() override;
    void CutBack(const CodeSinkMark& mark) override;

    // EmitCode of the line followed by CR LF, without joining them first.
    void AddLine(const QString& line, qint32 sourceLine, const QString& fileTrace, LineType lineType);
    // The line tagged as AddLineTag tags it, followed by CR LF, as one more line of the text.
    void AddTaggedLine(const QString& line, qint32 sourceLine, const QString& fileTrace, LineType lineType);
    // The program line of the #INCLUDE through which the lines from now on were read (-1: none).
    void SetIncludeLine(qint32 line) { includeLine_ = line; }
    // Puts the lines of another output in front of this one's, or after them.
    void PrependLines(const PreprocessedOutput& lines);
    void AppendLines(PreprocessedOutput& lines);

    // The program so far; a line left open by the last piece is part of it.
    const PreprocessedProgram& Program();
    QString Text() { return Program().Text(); }
    QStringList Lines() { return Program().TaggedLines(); }
    // Empties the output; the next piece starts a line. `expectedLines` is room to make.
    void Clear(qsizetype expectedLines = 0);

    bool AtLineStart() const { return atLineStart_; }
    bool LinePending() const { return linePending_; }

private:
    void appendRaw(QStringView text);
    void takeCompleteLines(bool all);
    // A line that holds no line end, added when nothing is open.
    void addWholeLine(const QString& line, qint32 sourceLine, const QString& fileTrace, LineType lineType);
    void addRecord(const QString& text, qint32 sourceLine, const QString& fileTrace, LineType type, quint8 hints);
    void addAsWritten(const QString& text, LineEnd end);
    qint32 fileIndex(const QString& fileTrace);
    // Appends the lines of another program to `to`, their files entered in this one's.
    void copyLines(const PreprocessedProgram& from, QList<PreprocessedLine>& to);
    void closePrintLine();
    // Makes the open line open text again when Program() handed it out as the last line.
    void reopen();

    HashGenerationState* hash_ = nullptr;
    PreprocessedProgram program_;
    QString open_;     // text after the last line end, not yet a line of the program
    bool openTaken_ = false; // open_ stands as the program's last line
    bool atLineStart_ = true;
    bool linePending_ = false;
    qint32 pendingSource_ = 0;
    QString pendingTrace_;
    LineType pendingType_ = LineType::Program;
    qint32 includeLine_ = -1;
    QString lastTrace_;
    qint32 lastFile_ = -1;
};

} // namespace morva
