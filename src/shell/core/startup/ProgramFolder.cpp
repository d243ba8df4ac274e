#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/startup/AppState.h"

#include <QCoreApplication>

namespace morva {

QString ProgramFolder()
{
    QString folder = State().shell.ProgramFolderPath;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

QString ProgramFile(const QString& name)
{
    return ProgramFolder() + u'/' + name;
}

} // namespace morva
