#pragma once
// The project builder: a build script names the segments of a program and lists its source files
// (and templates, whose programs write a source file). Every line of every listed file is sorted
// into a per-segment work file by the segment specifiers in the files:
//   ;<NAME>rest        from here on the lines go to segment NAME ("rest" is its first line)
//   ;<=IF NAME>rest    "rest" is written only when NAME is a segment that is not DISCARD
// Lines before a file's first specifier go to "-UNAMED-". The segments are then joined in the
// script's order into "merge.tmp", each line tagged with its file and line, and the result opens
// read-only in a new editor window named after the script with the ".mvt" extension.
//
// The work files lie in the process's private work folder and are named by the segment's index,
// never by its name; they are removed at the end of every build.
#include "editor/core/BuildScript.h"
#include "editor/core/EditorState.h"
#include "editor/core/TemplateProgram.h"

#include <QString>

namespace morva {

// What a build needs of the windows.
class BuilderHost {
public:
    virtual ~BuilderHost() = default;
    // The builder window shows the template being processed (shown, in front, centred) and
    // paints before the template's program starts.
    virtual void ShowTemplateProgress(const QString& templatePath) = 0;
    virtual void HideBuilderWindow() = 0;
    // The end of a build: the window closes and its file-name label is emptied.
    virtual void CloseBuilderWindow() = 0;
    // Opens the merged file in a new editor window captioned and named `programPath`, read-only
    // with the caret on the first line and Translate for Module enabled, the program's memory and
    // I/O labels cleared; true when it opened.
    virtual bool OpenMergedFile(const QString& mergePath, const QString& programPath) = 0;
    virtual void UpdateStatusBar() = 0;
};

class ProjectBuilder {
public:
    // The latest build (its script, silent rebuild and trace answer) is kept in values.
    ProjectBuilder(BuilderHost& host, EditorState& values);

    // A whole build of the script (nothing for an empty path).
    void Build(const QString& scriptPath);

    // Sorts the lines of the file that one source-list line names into the segment files.
    // -1 when the line was handled (an empty or comment line too), 0 after an error it reported.
    int SegmentSourceFile(const QString& line, SegmentList& segments, const QString& scriptFolder, int trace);
    // Writes the merged file from the segment files: -1 when written, 0 when the work folder
    // cannot be made.
    int MergeSegments(const SegmentList& segments, const QString& scriptPath);

    // The template programs; tests set its clock and time-out.
    TemplateRunner& Templates() { return templates_; }

    // The work files of a build.
    static QString SegmentFilePath(int index);
    static QString MergeFilePath();

private:
    bool runTemplate(const QString& text, QString* path);
    void cleanUp(const SegmentList& segments);
    // The box of a work file that could not be written: the file and the system's reason.
    void workFileFailed(const QString& path, const QString& reason);

    BuilderHost& host_;
    EditorState& values_;
    TemplateRunner templates_;
    bool workFileFailed_ = false; // in the build under way
};

// The messages of the builder.
inline const QString NoMarkerMessage =
    QStringLiteral("The build file does not contain a valid '#---' marker for the end of the segment name list");
inline const QString EmptyBuildMessage = QStringLiteral("Your build file looked rather empty!");
inline const QString TraceQuestion = QStringLiteral(
    "Do you want to include source trace information (file names and line numbers). This can be handy for "
    "tracing a problem back to the right source file, though it does make the merged file look rather untidy.");
inline const QString ReadOnlyMergeMessage = QStringLiteral(
    "This merged file is read-only. You must save it yourself if you want to keep a copy. You can enable editing "
    "via CTRL+INS. Beware though that any edits will be lost if you re-build the file from separate source files. "
    "It is much safer to edit the consituent files!");
inline const QString NoTempFolderMessage = QStringLiteral(
    "Builder failed. The system wouldn't let me create temporary files. You will have received a previous message "
    "and error code.");

// The explanation of the editor window's Build item.
QString BuildExplanation();

// The refusals of a template that cannot be unpacked or run, by the source-list text naming it.
QString TemplateSplitMessage(TemplateSplit status, const QString& text);
QString TemplateRunMessage(EmitResult result, const QString& text);

} // namespace morva
