/*
 * Turns the lines of a build script into segment records and a raw source list, and derives the
 * paths and comment texts a build uses. ParseBuildScript gives each line before the marker to
 * ParseSegmentName and keeps those after it unparsed. ResolveSourcePath joins folder and name
 * without adding a separator, so the folder must end in one, as ScriptFolder's result does.
 */
#include "editor/core/BuildScript.h"
#include "instructions/core/LineText.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/text/TextBasics.h"

namespace morva {

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// Cuts the name at the keyword when it stands after at least one character of name; true when
// it was found there.
bool takeKeyword(QString& name, const QString& keyword)
{
    const qsizetype at = name.indexOf(keyword);
    // Covers both not found (-1) and a keyword with no name before it (0).
    if (at < 1)
        return false;
    name = TrimBlanks(name.left(at));
    return true;
}

} // namespace

bool ParseSegmentName(const QString& line, SegmentRecord* segment)
{
    // Upper-casing comes first so that the keywords match in any case.
    QString name = StripComment(TrimBlanks(line.toUpper()));
    if (name.isEmpty() || name.startsWith(u';'))
        return false;

    SegmentRecord record;
    // Each cut drops the rest of the line, so the order counts: "SUBS ONCEONLY DISCARD" sets both
    // flags, but "SUBS DISCARD ONCEONLY" loses ONCEONLY with the cut at DISCARD.
    if (takeKeyword(name, QStringLiteral(" DISCARD")))
        record.Discard = -1;
    if (takeKeyword(name, QStringLiteral(" ONEONLY")) || takeKeyword(name, QStringLiteral(" ONCEONLY")))
        record.OnceOnly = 1;
    if (takeKeyword(name, QStringLiteral(" ONCEINLINE")))
        record.OnceInline = 1;
    record.Name = name;
    *segment = record;
    return true;
}

BuildScript ParseBuildScript(const QStringList& lines)
{
    BuildScript script;
    SegmentRecord unnamed;
    unnamed.Name = UnnamedSegment;
    script.Segments.append(unnamed);

    for (const QString& line : lines) {
        // Tested before the marker state, so it works in both halves. In the name list
        // ParseSegmentName then rejects the line for its semicolon; after the marker it is also
        // kept as a source line.
        if (line.startsWith(QLatin1String(";#SILENT")))
            script.Silent = true;
        if (script.HasMarker) {
            script.SourceLines.append(line);
        } else if (line.contains(QLatin1String("#---"))) {
            // The marker line itself enters neither list, and a second one counts as a source
            // line.
            script.HasMarker = true;
        } else {
            SegmentRecord segment;
            if (ParseSegmentName(line, &segment))
                script.Segments.append(segment);
        }
    }
    return script;
}

QString ScriptFolder(const QString& scriptPath)
{
    qsizetype last = scriptPath.size() - 1;
    while (last >= 0 && !isSeparator(scriptPath.at(last)))
        --last;
    // "lib\a.b1d" gives "lib\"; a bare "a.b1d" leaves last at -1 and falls through to the program
    // folder.
    if (last > 0)
        return scriptPath.left(last + 1);
    // A native path in the root folder.
    if (last == 0 && scriptPath.at(0) == u'/')
        return QStringLiteral("/");
    return ProgramFolder() + u'/';
}

QString ResolveSourcePath(const QString& name, const QString& scriptFolder)
{
    const bool asWritten = name.contains(QLatin1String(":\\")) || name.contains(QLatin1String("\\\\"))
        || name.startsWith(u'/');
    return LocalPath(asWritten ? name : scriptFolder + name);
}

bool IsTemplatePath(const QString& path)
{
    return path.right(4).toUpper() == QLatin1String(".TP1");
}

QString FileBaseName(const QString& path)
{
    qsizetype start = path.size();
    while (start > 0 && !isSeparator(path.at(start - 1)))
        --start;
    const QString name = path.mid(start);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString MergedProgramPath(const QString& scriptPath)
{
    if (ExtensionDotPos(scriptPath) == 0)
        return QString();
    return StripExtension(scriptPath) + QStringLiteral(".mvt");
}

QString MergeHeaderText(const QString& when, const QString& scriptPath)
{
    return QStringLiteral(";>>>>> Builder: Built at ") + when + QStringLiteral(" from ") + scriptPath;
}

QString SegmentTraceText(const QString& segment, const QString& file, int lineNumber)
{
    return QStringLiteral(";>>>>> Builder: ") + segment + QStringLiteral(" from ") + file + QStringLiteral(" Line ")
        + QString::number(lineNumber);
}

QString ConditionalTraceText(const QString& segment)
{
    return QStringLiteral(";>>>>> Builder: Conditionally included line, segment name ") + segment;
}

} // namespace morva
