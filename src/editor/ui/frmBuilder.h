#pragma once
// The builder window "Builder": shown only while a template's program runs, naming the template
// being processed. A build runs when a script's path is set into its file-name label
// (SetBuildFileName); the main window's File > Build..., the command line and Rebuild start
// builds so. Also the builder's menu commands of the main window and the editor windows.
#include "editor/core/ProjectBuilder.h"

#include <QWidget>

class QLabel;

namespace morva {

class DocumentList;
class frmNotePad;

class frmBuilder : public QWidget, public BuilderHost {
    Q_OBJECT
public:
    // Merged files open as windows of the list.
    explicit frmBuilder(DocumentList& documents, QWidget* parent = nullptr);

    // The script path goes to lblBuildFileName: a whole build runs (nothing for an empty path,
    // nor while a build runs).
    void SetBuildFileName(const QString& scriptPath);

    ProjectBuilder& Builder() { return builder_; }
    DocumentList& List() const { return documents_; }

    // BuilderHost
    void ShowTemplateProgress(const QString& templatePath) override;
    void HideBuilderWindow() override;
    void CloseBuilderWindow() override;
    bool OpenMergedFile(const QString& mergePath, const QString& programPath) override;
    void UpdateStatusBar() override;

    QLabel* Label1;
    QLabel* lblTemplatename;
    QLabel* lblBuildFileName;

private:
    DocumentList& documents_;
    ProjectBuilder builder_;
    bool building_ = false;
};

// The builder window of the list, made hidden on first use.
frmBuilder& BuilderWindow(DocumentList& documents);
// Destroys the builder window (the program's end, tests).
void UnloadBuilderWindow();

// Starts a build of the script (the main window's command line and File > Build...).
void StartBuild(DocumentList& documents, const QString& scriptPath);
// The main window's File > Build...: the Open dialog for "*.b1d", then the build.
void BuildWithDialog(DocumentList& documents);
// The editor window's File > Build: the explanation that builds need all files closed.
void ShowBuildExplanation();
// The editor window's File > Edit template ...: unpacks the chosen template and starts its
// program in edit mode without waiting for it.
void EditTemplate(const DocumentList& documents);
// Rebuild: the current editor window closes (its save question included; a cancelled close
// cancels the rebuild), the last build script is built again silently, and the new window is
// translated, or translated and sent to the board when one is connected.
void Rebuild(DocumentList& documents);

// A merged window's first save over an existing file asks first: false when the user declined.
// Any other window and path: true.
bool MayReplaceMergedFile(frmNotePad* window, const QString& path);

} // namespace morva
