#pragma once
// The program's plugins: the optional parts loaded at run time, each when first needed, from the
// program's plugin folders (PluginFolders()). A plugin's metadata is read from its file before any of its code is
// loaded: a file that is no plugin (truncated, foreign, not a library) or that was built for
// another interface or another version of it is refused and never loaded. Damage to the code
// behind whole metadata cannot be seen before loading, so the start-up log says "Loading plugin:"
// and the file before each load. Each plugin is tried once a run; a start-up log line says that
// it was loaded or why not, and the user who asks for what a missing plugin does is told once, in
// a box shown when the event loop is next reached.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace morva {

class ProgramPlugins {
public:
    explicit ProgramPlugins(const QString& folder);
    // Looked for in each folder in turn (the installed plugin folder, then the executable's).
    explicit ProgramPlugins(const QStringList& folders);
    ProgramPlugins(const ProgramPlugins&) = delete;
    ProgramPlugins& operator=(const ProgramPlugins&) = delete;

    const QString& Folder() const { return folder_; }

    // The plugin of the file in the folder, as its interface; null when it cannot be had, and then
    // the first time a box says what cannot be done (lost, a sentence) and why. Needs the
    // application object.
    template <class Interface>
    Interface* Get(const char* fileName, const QString& lost)
    {
        return qobject_cast<Interface*>(instance(QString::fromLatin1(fileName), qobject_interface_iid<Interface*>(), lost));
    }

    // Why the plugin could not be had; empty while it is loaded or was not tried.
    QString Failure(const char* fileName) const;

private:
    struct Plugin {
        QObject* instance = nullptr; // the plugin's root object, kept by Qt's plugin loader
        QString failure;
        bool told = false;
    };

    QObject* instance(const QString& fileName, const char* iid, const QString& lost);
    Plugin load(const QString& fileName, const char* iid) const;

    QString pathOf(const QString& fileName) const;

    QStringList folders_;
    QString folder_;
    QHash<QString, Plugin> plugins_;
};

} // namespace morva
