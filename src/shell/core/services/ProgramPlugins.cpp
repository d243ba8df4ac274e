#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace morva {

ProgramPlugins::ProgramPlugins(const QString& folder) : folder_(folder) {}

QString ProgramPlugins::Failure(const char* fileName) const
{
    return plugins_.value(QString::fromLatin1(fileName)).failure;
}

QObject* ProgramPlugins::instance(const QString& fileName, const char* iid, const QString& lost)
{
    auto found = plugins_.find(fileName);
    if (found == plugins_.end()) {
        found = plugins_.insert(fileName, load(fileName, iid));
        const QString path = folder_ + u'/' + fileName;
        WriteStartupLog(found->instance ? QStringLiteral("Plugin loaded: ") + path
                                        : QStringLiteral("Plugin not loaded: ") + path + QStringLiteral(": ") + found->failure);
    }
    if (!found->instance && !found->told) {
        found->told = true;
        // Shown once the event loop is back, so that what asked for the plugin (start-up's
        // version check, a download's sound) goes on without waiting for the user.
        const QString text = lost + NewLine + NewLine + QStringLiteral("The plugin ") + folder_ + u'/' + fileName
            + QStringLiteral(" could not be loaded: ") + found->failure;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { MsgBox(text, BoxExclamation); }, Qt::QueuedConnection);
    }
    return found->instance;
}

ProgramPlugins::Plugin ProgramPlugins::load(const QString& fileName, const char* iid) const
{
    Plugin plugin;
    const QString path = folder_ + u'/' + fileName;
    if (!QFileInfo(path).isFile()) {
        plugin.failure = QStringLiteral("there is no such file");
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
    } else if (QObject* root = loader.instance(); root && root->qt_metacast(iid)) {
        plugin.instance = root;
    } else {
        plugin.failure = root ? QStringLiteral("its object does not implement ") + QLatin1String(iid) : loader.errorString();
    }
    return plugin;
}

} // namespace morva
