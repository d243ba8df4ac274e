#pragma once
// Build scripts (".b1d"): first the list of segment names, ended by a line holding "#---", then
// the list of source files and templates whose lines are sorted into those segments. A line
// that begins with ";#SILENT" anywhere in the script makes the build silent.
//
//   MAIN
//   SUBS DISCARD        ; collected but left out of the merged file
//   TEST ONCEONLY       ; only the first block that selects it is kept
//   #---
//   main.mvt
//   lib\util.mvt
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

// The segment that takes a file's lines before its first segment specifier; always entry 0.
inline const QString UnnamedSegment = QStringLiteral("-UNAMED-");

struct SegmentRecord {
    QString Name;        // upper case
    QString SegFile;     // the work file that collects the segment's lines
    int Discard = 0;     // -1: collected but left out of the merged file
    int OnceOnly = 0;    // 0 not once-only; 1 once-only, not yet selected; 2 selected once
    int OnceInline = 0;  // 0 not once-inline; 1 once-inline, not yet selected; 2 selected once
};

using SegmentList = QList<SegmentRecord>;

// One line of the segment-name list: upper-cased, blanks trimmed, comment stripped, then the
// keywords " DISCARD", " ONEONLY" / " ONCEONLY" and " ONCEINLINE" taken off in that order (each
// counts only after at least one character of name, and cuts the line before it). False when the
// line names no segment.
bool ParseSegmentName(const QString& line, SegmentRecord* segment);

struct BuildScript {
    SegmentList Segments;    // entry 0 is "-UNAMED-", then the script's names in order
    bool HasMarker = false;  // a "#---" line ended the segment-name list
    QStringList SourceLines; // the lines after the "#---" line, as read
    bool Silent = false;     // some line begins with ";#SILENT"
};

BuildScript ParseBuildScript(const QStringList& lines);

// The folder of the script with its closing separator; the program folder when the script path
// names none.
QString ScriptFolder(const QString& scriptPath);

// The file a source-list entry names: a name with a drive (":\"), a network path ("\\") or a
// native absolute path is taken as written; any other name lies in or under the script's folder.
// "\" separators become the system's own.
QString ResolveSourcePath(const QString& name, const QString& scriptFolder);

// True when the path names a template (its last four characters are ".TP1" in any case).
bool IsTemplatePath(const QString& path);

// The file name after the last "\" or "/", up to its first ".".
QString FileBaseName(const QString& path);

// The name the merged program takes: the script path with its extension replaced by ".mvt".
// Empty when the script's file name has no extension.
QString MergedProgramPath(const QString& scriptPath);

// The comment lines of a build's merged file and trace.
QString MergeHeaderText(const QString& when, const QString& scriptPath);
QString SegmentTraceText(const QString& segment, const QString& file, int lineNumber);
QString ConditionalTraceText(const QString& segment);

} // namespace morva
