/*
 * Shows Qt's file dialog with one of two filters and one remembered folder, so either dialog opens
 * where the other last picked a file.
 */
#include "editor/ui/BuilderDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace morva {

QString QtBuilderDialogs::OpenBuildScript(QWidget* parent)
{
    return open(parent, QStringLiteral("Build files (*.b1d *.B1D);;All files (*)"));
}

QString QtBuilderDialogs::OpenTemplate(QWidget* parent)
{
    return open(parent, QStringLiteral("Template files (*.tp1 *.TP1);;All files (*)"));
}

QString QtBuilderDialogs::open(QWidget* parent, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), lastFolder_, filter);
    // Cancel gives an empty path and leaves the folder alone.
    if (!path.isEmpty())
        lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

} // namespace morva
