#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace morva {

ProgramPlugins::ProgramPlugins(const QString& folder) : ProgramPlugins(QStringList{folder}) {}

ProgramPlugins::ProgramPlugins(const QStringList& folders) : folders_(folders)
{
    folder_ = folders_.value(0);
}

// The plugin's file in the first folder that has something of that name; in the first folder
// when none has.
QString ProgramPlugins::pathOf(const QString& fileName) const
{
    for (const QString& folder : folders_) {
        const QFileInfo info(folder + u'/' + fileName);
        if (info.exists() || info.isSymLink())
            return info.filePath();
    }
    return folder_ + u'/' + fileName;
}

QString ProgramPlugins::Failure(const char* fileName) const
{
    return plugins_.value(QString::fromLatin1(fileName)).failure;
}

QObject* ProgramPlugins::instance(const QString& fileName, const char* iid, const QString& lost)
{
    auto found = plugins_.find(fileName);
    if (found == plugins_.end()) {
        found = plugins_.insert(fileName, load(fileName, iid));
        const QString path = pathOf(fileName);
        WriteStartupLog(found->instance ? QStringLiteral("Plugin loaded: ") + path
                                        : QStringLiteral("Plugin not loaded: ") + path + QStringLiteral(": ") + found->failure);
    }
    if (!found->instance && !found->told) {
        found->told = true;
        // Shown once the event loop is back, so that what asked for the plugin (start-up's
        // version check, a download's sound) goes on without waiting for the user.
        const QString text = lost + NewLine + NewLine + QStringLiteral("The plugin ") + pathOf(fileName)
            + QStringLiteral(" could not be loaded: ") + found->failure;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { MsgBox(text, BoxExclamation); }, Qt::QueuedConnection);
    }
    return found->instance;
}

ProgramPlugins::Plugin ProgramPlugins::load(const QString& fileName, const char* iid) const
{
    Plugin plugin;
    const QString path = pathOf(fileName);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        // Named with every folder it was looked for in.
        plugin.failure = QStringLiteral("there is no such file in ") + folders_.join(QStringLiteral(" nor in "));
        return plugin;
    }
    // A named pipe, a device or a folder is never opened, as for every file the program reads.
    if (const QString refusal = FileReadRefusal(path, FileKind::Plugin); !refusal.isEmpty()) {
        plugin.failure = refusal;
        return plugin;
    }
    if (!info.isFile()) {
        plugin.failure = path + QStringLiteral(" cannot be looked at (a link that leads nowhere, or a folder that cannot be read).");
        return plugin;
    }
    QPluginLoader loader(path);
    // Read from the file without loading it: a file refused here runs none of its code.
    const QJsonObject metaData = loader.metaData();
    const QString builtFor = metaData.value(QLatin1String("IID")).toString();
    if (metaData.isEmpty()) {
        plugin.failure = loader.errorString();
    } else if (builtFor != QLatin1String(iid)) {
        plugin.failure = QStringLiteral("it was built for ") + (builtFor.isEmpty() ? QStringLiteral("no interface") : builtFor)
            + QStringLiteral(", this program needs ") + QLatin1String(iid);
    } else {
        // Damage that the metadata does not show can end the program inside the load: the
        // log's last line then names the file.
        WriteStartupLog(QStringLiteral("Loading plugin: ") + path);
        if (QObject* root = loader.instance(); root && root->qt_metacast(iid))
            plugin.instance = root;
        else
            plugin.failure = root ? QStringLiteral("its object does not implement ") + QLatin1String(iid) : loader.errorString();
    }
    return plugin;
}

} // namespace morva
