#pragma once
// Source line tags: generated, merged and preprocessed program lines carry, far to the right
// behind a ";", the line number, line type and file they came from, so that errors point back to
// the source:
//   text padded to column 250, ";", the character 255, "L[000042] T[6]  F[a.mvt]"
// This is the one place that writes a tag and reads it back; the translator, the error box, the
// project builder and the hash commands all go through it.
#include <QString>
#include <QStringView>

namespace morva {

// The tag mark that starts the tag after the ";".
inline constexpr char16_t LineTagMark = 255;

// The T[ ] field of a tag.
enum class LineType : qint32 {
    Program = 1,           // a line of the program itself
    HashComment = 2,       // a hash line or an #EQU line, written as a comment
    HashCode = 3,          // generated in place of a hash line
    BuilderComment = 5,    // a comment line of the project builder
    BuilderSource = 6,     // a source line merged by the project builder
    Include = 7,           // a line of an include file
    HashGenerated = 8,     // generated without a source position ("#Hash")
    Preprocessor = 9,      // the automatic NVEM0 line, section comments, generated NVEM0 data
    AfterNvem0 = 11,       // a line of type 1, 6 or 7 after the NVEM0 directive
    DebugInstruction = 28, // an instruction name line of the debugger data
    DebugDirective = 29,   // a directive name line of the debugger data
    MequComment = 30,      // a MEQU line at its place, as a comment
    MequRelocated = 31,    // the copy of a MEQU line at the top
    Nv0Comment = 32,       // an early NV0 data line at its place, as a comment
    Nv0Relocated = 33,     // its copy in the NVEM0 section
};

// The line with its tag (a line that already holds the tag mark is returned right-trimmed).
// A CR LF at the end of the line stays at the very end. An empty file is written "BaseFile".
QString AddLineTag(const QString& line, qint32 lineNumber, const QString& file, LineType type);

// Appends AddLineTag of a text that is right-trimmed and holds neither the tag mark nor a line
// end, without making the tagged line first.
void AppendLineTag(QString& out, QStringView text, qint32 lineNumber, const QString& file, LineType type);

// Appends the tag alone: ";", the tag mark and the fields.
void AppendTagFields(QString& out, qint32 lineNumber, const QString& file, LineType type);

// The number of blanks that AddLineTag puts between a right-trimmed text of this length and
// its tag.
inline qsizetype LineTagPadding(qsizetype textLength)
{
    return textLength >= 250 ? 3 : 250 - textLength;
}

// The tag of a line that a hash command generated: line 0, file "#Hash", type 8.
QString AddHashLineTag(const QString& line);

// The tag of a line read back. The fields are those of the first "L[", "T[" and "F[" after the
// tag mark; a field that is missing reads as absent.
struct LineTag {
    bool tagged = false;     // the line holds the tag mark
    qsizetype textEnd = 0;   // where the tag's ";" stands (the line's length without a tag)
    bool hasLine = false;
    qint32 line = -1;        // as written: a "-" sign kept, capped to 32 bits
    bool hasType = false;
    qint32 type = 0;
    bool hasFile = false;    // the F[ field and its closing "]"
    QString file;

    // The number a user reads in the editor for this line: the builder writes the 1-based
    // number of a line, the preprocessor its 0-based index.
    qint32 EditorLineNumber() const;
};
LineTag ReadLineTag(QStringView line);

// The line without its tag: the text before the ";" in front of the tag mark, right-trimmed; a
// line without a tag right-trimmed.
QString StripLineTag(const QString& line);
QStringView StripLineTagView(QStringView line);

// The number of the tag's L[ ] field; -1 for a line without a tag.
qint32 TagLineNumber(const QString& line);

// The include part of the tag's file trace: the chain of include names below the program
// ("defs.mvt" or "defs.mvt>io.mvt"); empty for a line of the program itself or without a tag.
QString TagFileTrace(const QString& line);

// The include part of a file trace as the tag writes it (the text after its first ">").
QString IncludePartOfTrace(const QString& fileTrace);

} // namespace morva
