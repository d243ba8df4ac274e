/*
 * Runs template builds behind a small progress window, and holds the commands that start a build,
 * repeat the last one or edit a template. A build goes from StartBuild through the single
 * frmBuilder to builder_, and OpenMergedFile shows a merge result as a read-only document under
 * the program's name. That document carries the MergedUnsaved mark until MayReplaceMergedFile lets
 * a save go ahead. The window is made at first use and belongs to one document list at a time.
 */
#include "editor/ui/frmBuilder.h"
#include "editor/core/DocumentPaths.h"
#include "editor/core/EditorState.h"
#include "editor/ui/BuilderDialogs.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QPointer>

namespace morva {

namespace {

QPointer<frmBuilder>& builderWindow()
{
    static QPointer<frmBuilder> window;
    return window;
}

} // namespace

// The window flags ask for a title bar without a close button. The size is fixed early in the body
// because the label positions are worked out from width() and height().
frmBuilder::frmBuilder(DocumentList& documents, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Label1(new QLabel(QStringLiteral("Processing template file"), this))
    , lblTemplatename(new QLabel(this))
    , lblBuildFileName(new QLabel(this))
    , documents_(documents)
    , builder_(*this, documents.Values())
{
    setObjectName(QStringLiteral("frmBuilder"));
    setWindowTitle(QStringLiteral("Builder"));
    setFixedSize(TwipsToPixels(3675), TwipsToPixels(885));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 192, 192));
    setPalette(colours);
    setAutoFillBackground(true);

    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, TwipsToPixels(60), width(), TwipsToPixels(360));

    // Right-aligned and reaching past the left edge, so that a long path shows its end.
    lblTemplatename->setObjectName(QStringLiteral("lblTemplatename"));
    lblTemplatename->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label starts 12000 twips left of the right edge and is 4 pixels narrower than that, so
    // its text ends 4 pixels inside the window.
    lblTemplatename->setGeometry(width() - TwipsToPixels(12000), TwipsToPixels(480), TwipsToPixels(12000) - 4,
                                 TwipsToPixels(300));

    lblBuildFileName->setObjectName(QStringLiteral("lblBuildFileName"));
    // Placed below the visible area and hidden: it just holds the script path.
    lblBuildFileName->setGeometry(0, height() + 100, width(), 20);
    lblBuildFileName->hide();
}

void frmBuilder::SetBuildFileName(const QString& scriptPath)
{
    // ShowTemplateProgress lets events run, so another request can arrive during a build; it is
    // dropped, not queued.
    if (scriptPath.isEmpty() || building_)
        return;
    building_ = true;
    lblBuildFileName->setText(scriptPath);
    builder_.Build(scriptPath);
    building_ = false;
}

void frmBuilder::ShowTemplateProgress(const QString& templatePath)
{
    show();
    raise();
    CentreForm(this);
    lblTemplatename->setText(templatePath);
    // Lets the new path be painted while the build keeps the thread busy.
    DoEvents();
}

void frmBuilder::HideBuilderWindow()
{
    hide();
}

// Unlike HideBuilderWindow, this also forgets the script path.
void frmBuilder::CloseBuilderWindow()
{
    hide();
    lblBuildFileName->clear();
}

bool frmBuilder::OpenMergedFile(const QString& mergePath, const QString& programPath)
{
    // The merged window takes the program's name: never while another window holds that file, nor
    // while an open of it is under way, and no road gives it a window until this one has it.
    const QString program = QFileInfo(LocalPath(programPath)).absoluteFilePath();
    if (IsFileOpenElsewhere(documents_, program, -1)) {
        ErrorBox(OpenTwiceMessage);
        return false;
    }
    // Has to stay a named local: it marks the program as being opened until the function returns,
    // by which time the window's Path is set.
    const DocumentList::Opening opening(documents_, program);
    // Any result but -1 counts as not opened.
    if (OpenSourceFile(documents_, mergePath, false) != -1)
        return false;
    frmNotePad* window = documents_.Current();
    if (!window)
        return false;
    // The text came from mergePath; from here the window stands for the program file. Path takes
    // the absolute form that file comparisons need, while the title shows the path as given.
    window->Document().Fields().Path = program;
    window->setWindowTitle(programPath);
    window->Text1->ExecuteCmd(EditorControl::CmdGotoLine, 0);
    window->Text1->SetReadOnly(true);
    window->mnuFTranslate->setEnabled(true);
    // Makes MayReplaceMergedFile ask before a save puts the merged text over an existing program
    // file.
    window->Document().Fields().MergedUnsaved = true;
    MemoryLabels& labels = window->Document().SymbolLabels();
    labels.ClearSpareArrays();
    labels.ClearSymbolLabels();
    return true;
}

void frmBuilder::UpdateStatusBar()
{
    documents_.UpdateStatusBar();
}

frmBuilder& BuilderWindow(DocumentList& documents)
{
    // A reference to the kept pointer itself, so after UnloadBuilderWindow it reads null and the
    // next test makes a new window.
    QPointer<frmBuilder>& window = builderWindow();
    // A builder of another list (a test's earlier one) goes; this list gets its own.
    if (window && &window->List() != &documents)
        UnloadBuilderWindow();
    if (!window) {
        window = new frmBuilder(documents);
        // The QPointer does not own the window, so it is deleted here while the application object
        // still exists. With the window as context, the connection ends when the window does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [] { UnloadBuilderWindow(); });
    }
    return *window;
}

void UnloadBuilderWindow()
{
    delete builderWindow().data();
    builderWindow() = nullptr;
}

void StartBuild(DocumentList& documents, const QString& scriptPath)
{
    BuilderWindow(documents).SetBuildFileName(scriptPath);
}

void BuildWithDialog(DocumentList& documents)
{
    const QString path = documents.BuildDialogs().OpenBuildScript(documents.MainWindow());
    if (!path.isEmpty())
        StartBuild(documents, path);
}

void ShowBuildExplanation()
{
    ErrorBox(BuildExplanation());
}

void EditTemplate(const DocumentList& documents)
{
    const QString path = documents.BuildDialogs().OpenTemplate(documents.MainWindow());
    if (path.isEmpty())
        return;
    // Takes whichever separator comes last and keeps it in the folder: "C:\T\a.txt" has it at 4,
    // so left(5) gives "C:\T\". With no separator both searches give -1 and the folder is empty.
    const qsizetype separator = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString folder = path.left(separator + 1);
    const QString work = TempFolder();
    const SplitResult split = SplitTemplate(path, work);
    // Ends without a box, unlike the other split failures below.
    if (split.Status == TemplateSplit::CannotOpen)
        return;
    if (split.Status != TemplateSplit::Done) {
        ErrorBox(TemplateSplitMessage(split.Status, path));
        return;
    }
    if (!TemplateRunner().StartEdit(split.Base, work, folder))
        ErrorBox(TemplateRunMessage(EmitResult::CannotRun, path));
}

void Rebuild(DocumentList& documents)
{
    EditorState& editor = documents.Values();
    if (editor.LastBuildScript.isEmpty())
        return;
    // A cancelled close cancels the rebuild, before any state has changed.
    if (frmNotePad* window = documents.Current()) {
        if (!window->Kill())
            return;
    }
    DoEvents();
    // Set for this one build: StartBuild returns after Build() has, and the flag is then cleared,
    // so builds started from the dialog do not see it.
    editor.SilentRebuild = -1;
    StartBuild(documents, editor.LastBuildScript);
    editor.SilentRebuild = 0;
    if (frmNotePad* window = documents.Current())
        window->RunMenuCommand(window->Commands().BoardConnected() ? QStringLiteral("mnuFtxltDownload")
                                                       : QStringLiteral("mnuFTranslate"));
}

// Tells whether a save to path may go ahead, asking first when a merged document would overwrite
// its own program file. Yes clears the mark, so later saves do not ask; any other answer keeps it,
// and the next save asks again. The second button, No, is the default.
bool MayReplaceMergedFile(frmNotePad* window, const QString& path)
{
    DocumentFields& fields = window->Document().Fields();
    if (!fields.MergedUnsaved)
        return true;
    // Save As chose its name in a dialog that asked already.
    if (SameFilePath(fields.Path, LocalPath(path)) && QFileInfo::exists(LocalPath(path))) {
        const int answer = MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" already exists.") + NewLine
                                      + QStringLiteral("Do you want to replace it with this merged file?"),
                                  BoxYesNo | BoxExclamation | BoxDefaultButton2, QStringLiteral("Save merged file"));
        if (answer != AnswerYes)
            return false;
    }
    fields.MergedUnsaved = false;
    return true;
}

} // namespace morva
