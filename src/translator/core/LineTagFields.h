#pragma once
// Reading and rewriting the tags that the preprocessor puts behind every line of the
// preprocessed text (AddLineTag makes them): the line type, the line number, the include part of
// the file trace, and the tag-free text of a line.
#include <QString>

namespace morva {

// The T[ ] field of a tag.
enum LineType : qint32 {
    ProgramLineType = 1,       // a line of the program itself
    HashCommentType = 2,       // a hash line or an #EQU line, written as a comment
    HashCodeType = 3,          // generated in place of a hash line
    BuilderCommentType = 5,    // a comment line of the project builder
    BuilderSourceType = 6,     // a source line merged by the project builder
    IncludeLineType = 7,       // a line of an include file
    HashGeneratedType = 8,     // generated without a source position ("#Hash")
    PreprocessorType = 9,      // the automatic NVEM0 line, section comments, generated NVEM0 data
    AfterNvem0Type = 11,       // a line of type 1, 6 or 7 after the NVEM0 directive
    DebugInstructionType = 28, // an instruction name line of the debugger data
    DebugDirectiveType = 29,   // a directive name line of the debugger data
    MequCommentType = 30,      // a MEQU line at its place, as a comment
    MequRelocatedType = 31,    // the copy of a MEQU line at the top
    Nv0CommentType = 32,       // an early NV0 data line at its place, as a comment
    Nv0RelocatedType = 33,     // its copy in the NVEM0 section
};

// The line without its tag: the text before the ";" in front of the tag mark, right-trimmed; a
// line without a tag right-trimmed.
QString StripLineTag(const QString& line);

// The number of the tag's L[ ] field; -1 for a line without a tag.
qint32 TagLineNumber(const QString& line);

// The include part of the tag's file trace: the chain of include names below the program
// ("defs.mvt" or "defs.mvt>io.mvt"); empty for a line of the program itself or without a tag.
QString TagFileTrace(const QString& line);

// The line with a type 1, 6 or 7 rewritten to 11. An untagged line that is not blank, or a tag
// without a type, is reported in a box and passed on unchanged.
QString ChangeSomeTypeTagsToNVEM0(const QString& line);

// One debugger-data line per name of a list whose names end in the character 10: the name in 25
// columns, a blank, ";", the tag mark, four blanks and "T[" type "]".
QString FormatNameListForDebug(const QString& list, qint32 type);

// StripComment of a line, without reading through the padding and the tag of a tagged line
// (the same text: the part before the tag is read alone unless it ends inside a quoted text).
QString StripTaggedComment(const QString& line);

// Every tab becomes one blank.
QString TabsToSpaces(const QString& text);

} // namespace morva
