#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morva;
using test::Doubles;

namespace {
void makeFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

TEST(Folders, PerUserFoldersLieUnderThePrivateHome)
{
    const QString data = test::TestHome() + "/data/Morva32/";
    EXPECT_EQ(AppDataFolder(), data);
    EXPECT_EQ(IniFilePath(), data + "INIFile/Morva32.INI");
    const QStringList names = {StartupLogFolder(), VocabFolder(), DialectListFolder(), PermStoreFolder(),
                               AutoBackupFolder(), LinkDataFolder(), LiveDebugFolder()};
    EXPECT_EQ(names, (QStringList{data + "StartupLog/", data + "vocab/", data + "DialectList/", data + "PermStore/",
                                  data + "AutoBackup/", data + "MLData/", data + "LiveDebug/"}));
}

TEST(Folders, EnsureFolderMakesMissingLevelsTopDown)
{
    const QString path = StartupLogFolder();
    ASSERT_FALSE(FolderExists(AppDataFolder()));
    EXPECT_TRUE(EnsureFolder(path, "startup log file", "100201-1"));
    EXPECT_TRUE(FolderExists(path));
    EXPECT_TRUE(FolderExists(path.chopped(1))); // with or without the trailing separator
    EXPECT_TRUE(EnsureFolder(path, "startup log file", "100201-1"));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST(Folders, AFolderThatCannotBeMadeIsReportedOncePerPurpose)
{
    // A file where the program's folder should be: nothing below it can be made.
    QDir().mkpath(test::TestHome() + "/data");
    makeFile(test::TestHome() + "/data/Morva32");

    EXPECT_FALSE(EnsureFolder(VocabFolder(), "Vocab file", "111029-1"));
    EXPECT_FALSE(EnsureFolder(VocabFolder(), "Vocab file", "111029-1"));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    const QString text = Doubles().errorBox.shown.at(0).text;
    EXPECT_TRUE(text.startsWith("Unable to create a folder " + VocabFolder() + "\r\nfor Vocab file.\r\n"
                                "Please report error code 111029-1 to Morva Dazudovo. \r\n\r\n"));
    EXPECT_TRUE(text.endsWith("different\r\nuser permission levels."));

    EXPECT_FALSE(EnsureFolder(DialectListFolder(), "Dialect list (HTML)", "140717-1"));
    EXPECT_EQ(Doubles().errorBox.shown.size(), 2);

    EXPECT_FALSE(EnsureFolder("nowhere", "odd", "1"));
    EXPECT_EQ(Doubles().errorBox.shown.size(), 3);
    EXPECT_EQ(Doubles().sounds.beeps, 3); // the error box beeps
}

TEST(Folders, ExtensionHandling)
{
    EXPECT_EQ(ExtensionDotPos("C:\\a.b\\file"), 0);
    EXPECT_EQ(ExtensionDotPos("/a.b/file"), 0);
    EXPECT_EQ(ExtensionDotPos("file.tar.gz"), 9);
    EXPECT_EQ(ExtensionDotPos("noext"), 0);
    EXPECT_EQ(StripExtension("C:\\dir\\prog.MVT"), "C:\\dir\\prog");
    EXPECT_EQ(StripExtension("/dir/prog.mvt"), "/dir/prog");
    EXPECT_EQ(StripExtension("/dir.x/prog"), "/dir.x/prog");
}

TEST(Folders, FileAndFolderTests)
{
    const QString file = test::TestHome() + "/some.txt";
    makeFile(file);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(file + ".no"));
    EXPECT_FALSE(FileExists(test::TestHome())); // a folder is not a file
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(""));
    EXPECT_TRUE(FolderExists(test::TestHome()));
    EXPECT_TRUE(FolderExists(test::TestHome() + "/"));
}

TEST(Folders, StartupLogOnlyAppends)
{
    WriteStartupLog("Start at 10:20:30");
    WriteStartupLog("About to load frmDataMem");
    QFile log(StartupLogFolder() + "Log.Log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("Start at 10:20:30\r\nAbout to load frmDataMem\r\n"));
}

// The program logs every step it takes: a log that cannot be written is told once a run, then
// left alone, whatever stands in its way.
TEST(Folders, StartupLogThatCannotBeWrittenIsToldOnceAndLeftAlone)
{
    const QString log = StartupLogFolder() + "Log.Log";
    const QString told = "Failed to open " + StartupLogFolder()
        + " to write log.log. Please report this to Morva using the contact information in the help menu. "
          "Report error code 100129-3. This will not affect the program operation";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    int reader = -1;
    std::optional<test::FileSizeLimit> full;
    const Case cases[] = {
        {"a folder in place of the log", [&] { QDir().mkpath(log); }, [&] { QDir(log).removeRecursively(); }},
        // Held open by a reader: an open for writing would go through and feed it every line.
        {"a named pipe in place of the log",
         [&] {
             QDir().mkpath(StartupLogFolder());
             ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
             reader = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         },
         [&] {
             char byte = 0;
             EXPECT_LE(::read(reader, &byte, 1), 0) << "a line went into the named pipe";
             ::close(reader);
             QFile::remove(log);
         }},
        // A full disk, as far as this process can tell: no byte more may be written.
        {"a log that cannot grow",
         [&] {
             QDir().mkpath(StartupLogFolder());
             WriteStartupLog("before");
             full.emplace(rlim_t(QFileInfo(log).size()));
         },
         [&] {
             full.reset();
             QFile::remove(log);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State().shell.ReportedPurposes.clear();
        c.prepare();
        Doubles().errorBox.shown.clear();
        for (int i = 0; i < 50; ++i)
            WriteStartupLog("About to load step " + QString::number(i));
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        EXPECT_EQ(Doubles().errorBox.shown.at(0).text, told);
        c.undo();
        // Left alone for the rest of the run, even once it could be written again.
        WriteStartupLog("after");
        EXPECT_FALSE(QFile::exists(log));
    }
}

// A work folder that cannot be made is reported and gives no name at all: never a shared
// fixed name that another user could have made first.
TEST(Folders, AWorkFolderThatCannotBeMadeIsReportedAndNamesNothing)
{
    {
        test::NoWorkFolder none;
        EXPECT_EQ(TempFolder(), "");
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        EXPECT_EQ(Doubles().errorBox.shown.at(0).text, NoWorkFolderMessage());
        EXPECT_TRUE(NoWorkFolderMessage().startsWith("Unable to create a private folder for temporary files in "
                                                     + test::TestHome() + "/not-a-folder\r\n"));
    }
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"Morva32-unavailable"}).isEmpty());
    // Once it can be made again, it is.
    EXPECT_TRUE(FolderExists(TempFolder()));
}

TEST(Folders, TempFolderIsPrivateToTheProcessAndRemovedWhole)
{
    const QString temp = TempFolder();
    EXPECT_FALSE(temp.endsWith('/'));
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith("Morva32-"));
    EXPECT_EQ(QFileInfo(temp).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(TempFolder(), temp);
    makeFile(temp + "/merge.tmp");
    RemoveTempFolder();
    EXPECT_FALSE(QFileInfo::exists(temp));
    const QString next = TempFolder();
    EXPECT_TRUE(FolderExists(next));
    EXPECT_NE(next, temp);
}
