#include "editor/core/PrintSettings.h"

#include <QDir>
#include <QFileInfo>

namespace morva {

PrintSettings StartupPrintSettings()
{
    PrintSettings s;
    s.header = QStringLiteral("&f");
    s.footer = QStringLiteral("Page &p");
    s.leftMargin = 0.75;
    s.topMargin = 1;
    s.rightMargin = 0.75;
    s.bottomMargin = 1;
    return s;
}

QString PrintTitle(const QString& documentPath)
{
    return documentPath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(documentPath).fileName();
}

QString DefaultPrintFile(const QString& documentPath, const QString& documentsFolder, const QString& homeFolder)
{
    if (documentPath.isEmpty()) {
        const QString folder = QFileInfo(documentsFolder).isDir() ? documentsFolder : homeFolder;
        return QDir(folder).filePath(QStringLiteral("Untitled.pdf"));
    }
    const QFileInfo file(documentPath);
    QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return file.dir().filePath(name + QStringLiteral(".pdf"));
}

} // namespace morva
