#pragma once
// The per-user folder tree, the private temporary folder, file and folder tests, and the
// start-up log. Folder paths are built afresh on every call; the per-user ones end in "/".
#include <QString>

namespace morva {

QString AppDataFolder();      // <per-user data>/Morva32/
QString IniFileFolder();      // .../INIFile/
QString IniFilePath();        // .../INIFile/Morva32.INI
QString StartupLogFolder();   // .../StartupLog/
QString VocabFolder();        // .../vocab/
QString DialectListFolder();  // .../DialectList/
QString PermStoreFolder();    // .../PermStore/
QString AutoBackupFolder();   // .../AutoBackup/
QString LinkDataFolder();     // .../MLData/
QString LiveDebugFolder();    // .../LiveDebug/

// The work folder of this process: made on first use, private to the user (mode 0700) and
// unique to the process, without a trailing separator. When it cannot be made, an error box
// says so and the result is empty: what needs the folder then fails.
QString TempFolder();
QString NoWorkFolderMessage();
// Deletes the work folder and everything in it; the next TempFolder() makes a new one.
void RemoveTempFolder();
// Removes the work folders ("Morva32-<process>-XXXXXX") that runs of this user left in the
// parent (the temporary folder) when they were killed: only folders (never links) of this user
// whose lock file a run wrote for that very folder and no running copy holds. A folder without
// one stays, whatever its name: it may be the user's. The count.
int RemoveStaleWorkFolders(const QString& parent);

// True when the folder exists or could be made, level by level from the top. A failure shows
// one error box per purpose and run and then returns false.
bool EnsureFolder(const QString& path, const QString& purpose, const QString& errorCode);
bool FolderExists(const QString& path);
bool FileExists(const QString& path);

// 1-based position of the extension's dot, searching back from the end; 0 when a "\" or "/"
// comes first or there is no dot.
int ExtensionDotPos(const QString& path);
QString StripExtension(const QString& path);

// Appends one line to Log.Log in the start-up log folder.
void WriteStartupLog(const QString& text);

// Paths from program text and scripts may use "\" as the separator.
QString LocalPath(const QString& path);

} // namespace morva
