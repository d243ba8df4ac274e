/*
 * Works out the data and plugin folders afresh on each call, from the executable's folder and the
 * build's relative paths. A folder set in the shell state comes first for data and is not checked
 * for existence; it has no effect on plugins.
 */
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/startup/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// MORVA_DATA_FROM_BIN and MORVA_PLUGINS_FROM_BIN: the installed layout, relative to the
// executable's folder, set by the build from the install folders.

namespace morva {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    // The size test keeps a lone "/" from becoming an empty path; "/opt/x//" becomes "/opt/x".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

} // namespace

QString InstalledOrExecutableFolder(const QString& executableFolder, const QString& relativePath)
{
    // cleanPath resolves ".." by text alone: "/opt/m/bin" with "../share/m" gives
    // "/opt/m/share/m".
    const QString installed = QDir::cleanPath(executableFolder + u'/' + relativePath);
    return withoutTrailingSeparator(QFileInfo(installed).isDir() ? installed : executableFolder);
}

QString ProgramFolder()
{
    const QString folder = State().shell.ProgramFolderPath;
    if (!folder.isEmpty())
        return withoutTrailingSeparator(folder);
    return InstalledOrExecutableFolder(QCoreApplication::applicationDirPath(), QStringLiteral(MORVA_DATA_FROM_BIN));
}

QString ProgramFile(const QString& name)
{
    return ProgramFolder() + u'/' + name;
}

QStringList PluginFolders()
{
    const QString executable = withoutTrailingSeparator(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(executable + u'/' + QStringLiteral(MORVA_PLUGINS_FROM_BIN));
    // Equal paths are listed once, so no folder is searched twice.
    return installed == executable ? QStringList{executable} : QStringList{installed, executable};
}

} // namespace morva
