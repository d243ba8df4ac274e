/*
 * Shows documents as read-only text windows in an MDI workspace that is looked up by object name
 * and then remembered. New and opened documents both go through addWindow and share one counter,
 * while AnyDocumentOpen reads the workspace's window list instead of that counter.
 */
#include "support/ui/StandInDocuments.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace morva {

QMdiArea* StandInDocuments::workspace()
{
    if (!workspace_) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("frmMDI"))
                workspace_ = window->findChild<QMdiArea*>(QStringLiteral("MDIClient"));
        }
    }
    return workspace_;
}

int StandInDocuments::NewUntitledDocument()
{
    // Opened files advance the counter too: after Untitled:1 and one opened file, the next new
    // window is Untitled:3.
    ++count_;
    addWindow(QStringLiteral("Untitled:") + QString::number(count_), QString());
    return count_;
}

// The path is a native name, as the editor's open takes it.
int StandInDocuments::OpenSourceFile(const QString& path, bool, const QString&)
{
    bool read = false;
    QFile file(path);
    QString text;
    if (!QFileInfo(file).isDir() && file.open(QIODevice::ReadOnly)) {
        text = QString::fromLatin1(file.readAll());
        // readAll has no error result of its own, so the file's error state tells a failed read
        // from an empty file.
        read = file.error() == QFileDevice::NoError;
    }
    if (!read)
        return 0;
    ++count_;
    addWindow(QFileInfo(path).absoluteFilePath().toUpper(), text);
    return -1;
}

QMdiSubWindow* StandInDocuments::addWindow(const QString& caption, const QString& text)
{
    // This call also fills workspace_, which is used directly below.
    if (!workspace())
        return nullptr;
    auto* editor = new QPlainTextEdit;
    editor->setPlainText(text);
    editor->setReadOnly(true);
    QMdiSubWindow* window = workspace_->addSubWindow(editor);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setObjectName(QStringLiteral("frmNotePad"));
    window->show();
    return window;
}

bool StandInDocuments::AnyDocumentOpen() const
{
    if (!workspace_)
        return false;
    // A closed window may wait a moment for its deletion: it counts once it is closed.
    for (const QMdiSubWindow* window : workspace_->subWindowList()) {
        // isHidden looks at the window's own state, so a window in a workspace not yet on screen
        // still counts as open.
        if (!window->isHidden())
            return true;
    }
    return false;
}

void StandInDocuments::DeleteTempFolder()
{
    RemoveTempFolder();
}

} // namespace morva
