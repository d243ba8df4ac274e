/*
 * Works out the settings, title and offered file of a printout, and readies its lines for paper.
 * The functions keep no state between calls; DefaultPrintFile alone looks at the disk, to see
 * whether the documents folder is there.
 */
#include "editor/core/PrintSettings.h"
#include "editor/core/DocumentFields.h"
#include "shell/core/text/LineTags.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

QString PrintTitle(const QString& documentPath, const QString& caption)
{
    if (!documentPath.isEmpty())
        return QFileInfo(documentPath).fileName();
    static const QRegularExpression untitled(QStringLiteral("^untitled(:\\d+)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A caption "untitled:2" matches the pattern and gives "Untitled"; "demo_preprocessed.mvt"
    // does not match and is kept.
    const QString name = QFileInfo(WithoutStar(caption)).fileName();
    return name.isEmpty() || untitled.match(name).hasMatch() ? QStringLiteral("Untitled") : name;
}

QString DefaultPrintFile(const QString& documentPath, const QString& title, const QString& documentsFolder,
                         const QString& homeFolder)
{
    const bool saved = !documentPath.isEmpty();
    const QFileInfo file(saved ? documentPath : title);
    QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Just the last extension goes, so "a.b.mvt" gives "a.b.pdf". A dot in first place is not
    // taken for an extension: ".notes" gives ".notes.pdf".
    if (dot > 0)
        name.truncate(dot);
    name += QStringLiteral(".pdf");
    if (saved)
        return file.dir().filePath(name);
    const QString folder = QFileInfo(documentsFolder).isDir() ? documentsFolder : homeFolder;
    return QDir(folder).filePath(name);
}

bool LeaveOffLineTags(QStringList& lines)
{
    const QString opening = QStringLiteral(";") + QChar(LineTagMark) + QStringLiteral("L[");
    bool any = false;
    for (QString& line : lines) {
        qsizetype end = line.indexOf(opening);
        if (end < 0)
            continue;
        any = true;
        // The blanks only pushed the tag out of view, so they go with it; a line that holds
        // nothing else becomes empty but stays in the list.
        while (end > 0 && line.at(end - 1) == u' ')
            --end;
        line.truncate(end);
    }
    return any;
}

} // namespace morva
