#include "shell/core/startup/Folders.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace morva {

namespace {

std::unique_ptr<QTemporaryDir>& tempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

QString LocalPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
#endif
}

QString AppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morva32/");
}

QString IniFileFolder() { return AppDataFolder() + QStringLiteral("INIFile/"); }
QString IniFilePath() { return IniFileFolder() + QStringLiteral("Morva32.INI"); }
QString StartupLogFolder() { return AppDataFolder() + QStringLiteral("StartupLog/"); }
QString VocabFolder() { return AppDataFolder() + QStringLiteral("vocab/"); }
QString DialectListFolder() { return AppDataFolder() + QStringLiteral("DialectList/"); }
QString PermStoreFolder() { return AppDataFolder() + QStringLiteral("PermStore/"); }
QString AutoBackupFolder() { return AppDataFolder() + QStringLiteral("AutoBackup/"); }
QString LinkDataFolder() { return AppDataFolder() + QStringLiteral("MLData/"); }
QString LiveDebugFolder() { return AppDataFolder() + QStringLiteral("LiveDebug/"); }

QString TempFolder()
{
    auto& dir = tempDir();
    if (!dir || !dir->isValid() || !QFileInfo(dir->path()).isDir()) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Morva32-XXXXXX"));
        if (!dir->isValid()) {
            // Never a shared name in its place: another user could have made that folder.
            dir.reset();
            ErrorBox(NoWorkFolderMessage(), 0);
            return QString();
        }
    }
    return dir->path();
}

QString NoWorkFolderMessage()
{
    return QStringLiteral("Unable to create a private folder for temporary files in ") + QDir::tempPath() + NewLine
        + QStringLiteral("Building projects, templates and translating untitled programs will not work until it can be made.");
}

void RemoveTempFolder()
{
    auto& dir = tempDir();
    if (dir) {
        dir->remove();
        dir.reset();
    }
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString p = LocalPath(path);
    if (!p.endsWith(u'/'))
        p.append(u'/');
    const QFileInfo info(p);
    return info.exists() && info.isDir();
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Decided by the file's description: opening a named pipe to find out would block.
    const QFileInfo info(LocalPath(path));
    return info.isFile() && info.isReadable();
}

bool EnsureFolder(const QString& path, const QString& purpose, const QString& errorCode)
{
    if (FolderExists(path))
        return true;

    QString copy = path;
    if (!copy.isEmpty() && isSeparator(copy.back()))
        copy.chop(1);

    bool failed = false;
    QStringList missing;
    for (;;) {
        qsizetype sep = -1;
        for (qsizetype i = copy.size() - 1; i >= 1; --i) {
            if (isSeparator(copy.at(i))) {
                sep = i;
                break;
            }
        }
        if (sep < 0) {
            failed = true;
            break;
        }
        missing.append(copy.mid(sep));
        copy.truncate(sep);
        if (FolderExists(copy))
            break;
    }

    if (!failed) {
        for (qsizetype i = missing.size() - 1; i >= 0; --i) {
            copy += missing.at(i);
            if (!QDir().mkdir(LocalPath(copy)) && !FolderExists(copy)) {
                failed = true;
                break;
            }
        }
        if (!failed)
            return true;
    }

    QString& reported = State().shell.ReportedPurposes;
    const QString mark = u'|' + purpose + u'|';
    if (reported.contains(mark))
        return false;
    reported += mark;
    ErrorBox(QStringLiteral("Unable to create a folder ") + path + NewLine
                 + QStringLiteral("for ") + purpose + QStringLiteral(".") + NewLine
                 + QStringLiteral("Please report error code ") + errorCode + QStringLiteral(" to Morva Dazudovo. ") + NewLine + NewLine
                 + QStringLiteral("It will help us if you can include details of your operating system, e.g. Win7/64-bit.") + NewLine
                 + QStringLiteral("and the program version number ") + NewLine + NewLine
                 + QStringLiteral("The program will now attempt to continue to operate without the affected feature.") + NewLine + NewLine
                 + QStringLiteral("This problem appears to be caused by differences between versions of Windows and different") + NewLine
                 + QStringLiteral("user permission levels."),
             0);
    return false;
}

int ExtensionDotPos(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (isSeparator(c))
            return 0;
        if (c == u'.')
            return int(i + 1);
    }
    return 0;
}

QString StripExtension(const QString& path)
{
    const int dot = ExtensionDotPos(path);
    return dot == 0 ? path : path.left(dot - 1);
}

void WriteStartupLog(const QString& text)
{
    const QString folder = StartupLogFolder();
    if (!EnsureFolder(folder, QStringLiteral("startup log file"), QStringLiteral("100201-1")))
        return;
    if (AppendTextLine(folder + QStringLiteral("Log.Log"), text))
        return;
    ErrorBox(QStringLiteral("Failed to open ") + folder
                 + QStringLiteral(" to write log.log. Please report this to Morva using the contact information in the help menu. "
                                  "Report error code 100129-3. This will not affect the program operation"),
             0);
}

} // namespace morva
