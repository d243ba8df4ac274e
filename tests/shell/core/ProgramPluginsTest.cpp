// The program's plugins: loaded from their folder when first asked for; a file that is damaged,
// foreign or built for another interface or version is refused from its metadata, before any of
// its code is loaded, with one start-up log line, and the program carries on.
#include "shell/core/services/PageFetch.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/SoundPlayer.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/FifoGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace morva;
using morva::test::Doubles;

namespace {

const QString builtFetch = QStringLiteral(MORVA_PROGRAM_DIR "/morva_fetch.so");

QStringList startupLog()
{
    bool ok = false;
    return ReadTextLines(StartupLogFolder() + QStringLiteral("Log.Log"), &ok);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProgramPlugins, LoadsAPluginOnceAndLogsWhereFrom)
{
    ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));
    PageFetcher* fetcher = plugins.Get<PageFetcher>(PageFetchPluginFile, QStringLiteral("lost"));
    ASSERT_NE(fetcher, nullptr);
    EXPECT_EQ(plugins.Get<PageFetcher>(PageFetchPluginFile, QStringLiteral("lost")), fetcher);
    EXPECT_TRUE(plugins.Failure(PageFetchPluginFile).isEmpty());
    // The file is named before its code is loaded: a load that ends the program leaves it last.
    EXPECT_EQ(startupLog(), (QStringList{QStringLiteral("Loading plugin: ") + builtFetch, QStringLiteral("Plugin loaded: ") + builtFetch}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

struct Refused {
    const char* what;
    // The bytes put in the plugin folder as morva_fetch.so.
    QByteArray (*bytes)();
    const char* reason; // in the log line
};

// The page fetch plugin as an older build of the program made it: the same plugin for the
// interface's previous version.
QByteArray olderFetch()
{
    QByteArray bytes = fileBytes(builtFetch);
    const QByteArray iid = MorvaPageFetcher_iid;
    QByteArray older = iid;
    older.back() = char(older.back() - 1);
    return bytes.replace(iid, older);
}

const Refused refusedCases[] = {
    {"truncated to 4 KB", [] { return fileBytes(builtFetch).left(4096); }, "morva_fetch.so"},
    {"empty", [] { return QByteArray(); }, "morva_fetch.so"},
    {"not a library", [] { return QByteArray("#!/bin/sh\necho hello\n"); }, "morva_fetch.so"},
    {"a plugin of Qt's own",
     [] { return fileBytes(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqminimal.so")); },
     "built for org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"},
    {"the sound player", [] { return fileBytes(QStringLiteral(MORVA_PROGRAM_DIR "/morva_sound.so")); },
     "built for " MorvaSoundPlayer_iid ", this program needs " MorvaPageFetcher_iid},
    {"an older version", olderFetch, ", this program needs " MorvaPageFetcher_iid},
};

TEST(ProgramPlugins, DamagedForeignAndMismatchedPluginsAreRefusedBeforeLoading)
{
    for (const Refused& c : refusedCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("morva_fetch.so"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes());
        file.close();
        QFile::remove(StartupLogFolder() + QStringLiteral("Log.Log"));
        Doubles().messages.boxes.clear();

        ProgramPlugins plugins(folder.path());
        EXPECT_EQ(plugins.Get<PageFetcher>(PageFetchPluginFile, QStringLiteral("No check.")), nullptr);
        EXPECT_EQ(plugins.Get<PageFetcher>(PageFetchPluginFile, QStringLiteral("No check.")), nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(QLibrary(path).isLoaded()) << "refused from its metadata, never loaded";
        const QStringList log = startupLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().startsWith(QStringLiteral("Plugin not loaded: ") + path + QStringLiteral(": ")))
            << log.first().toStdString();
        EXPECT_TRUE(log.first().contains(QLatin1String(c.reason))) << log.first().toStdString();
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << "told once";
        EXPECT_TRUE(Doubles().messages.boxes.first().text.startsWith(QStringLiteral("No check.")));
        EXPECT_TRUE(Doubles().messages.boxes.first().text.endsWith(plugins.Failure(PageFetchPluginFile)));
    }
    // The program carries on with the plugin that is there.
    ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));
    EXPECT_NE(plugins.Get<SoundPlayer>(SoundPluginFile, QString()), nullptr);
}

// What is no ordinary file is refused with the words every file the program reads is refused
// with, and never opened; a plugin that is nowhere is reported in the folders it was looked for in.
TEST(ProgramPlugins, WhatIsNoFileIsRefusedByWhatItIsAndAMissingOneByWhereItWasLookedFor)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("morva_fetch.so"));
    struct Case {
        const char* what;
        std::function<void()> make;
        QString says;
    };
    std::unique_ptr<test::FifoGuard> pipe;
    const Case cases[] = {
        {"a named pipe", [&] { pipe = std::make_unique<test::FifoGuard>(path); }, " is a named pipe (FIFO), not an ordinary file."},
        {"a link to /dev/zero", [&] { QFile::link(QStringLiteral("/dev/zero"), path); }, " is a device, not an ordinary file."},
        {"a folder", [&] { QDir().mkpath(path); }, " is a folder, not a file."},
        {"an unreadable folder",
         [&] {
             QDir().mkpath(path);
             QFile::setPermissions(path, QFileDevice::Permissions());
         },
         " is a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        QFile::remove(StartupLogFolder() + QStringLiteral("Log.Log"));
        Doubles().messages.boxes.clear();
        ProgramPlugins plugins(folder.path());
        EXPECT_EQ(plugins.Get<PageFetcher>(PageFetchPluginFile, QStringLiteral("No check.")), nullptr);
        EXPECT_EQ(plugins.Failure(PageFetchPluginFile), path + c.says + QStringLiteral(" Nothing was read from it."));
        EXPECT_EQ(startupLog(), QStringList{QStringLiteral("Plugin not loaded: ") + path + QStringLiteral(": ")
                                            + plugins.Failure(PageFetchPluginFile)});
        pipe.reset();
        QFile::remove(path);
        QDir().rmdir(path);
    }

    // Nowhere: the box names the first folder, the reason every folder.
    QTemporaryDir second;
    const QString installed = folder.filePath(QStringLiteral("lib/morva32"));
    ProgramPlugins missing(QStringList{installed, second.path()});
    QCoreApplication::processEvents();
    Doubles().messages.boxes.clear();
    EXPECT_EQ(missing.Get<PageFetcher>(PageFetchPluginFile, QStringLiteral("No check.")), nullptr);
    EXPECT_EQ(missing.Failure(PageFetchPluginFile), QStringLiteral("there is no such file in ") + installed + QStringLiteral(" nor in ") + second.path());
    QCoreApplication::processEvents();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.first().text, QStringLiteral("No check.\r\n\r\nThe plugin ") + installed
                                                      + QStringLiteral("/morva_fetch.so could not be loaded: ")
                                                      + missing.Failure(PageFetchPluginFile));

    // A plugin in a later folder is found there.
    ProgramPlugins later(QStringList{installed, QStringLiteral(MORVA_PROGRAM_DIR)});
    EXPECT_NE(later.Get<PageFetcher>(PageFetchPluginFile, QString()), nullptr);
}

} // namespace
