#pragma once
// The process-wide values that windows share, grouped by the subsystem that owns them. Only the
// owner writes a field unless its comment names another writer. ResetState() restores the
// start-up values (tests).
#include "shell/core/windows/CallArgs.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace morva {

struct ShellState {
    QString VersionText = QStringLiteral("V7.016");
    QStringList CommandArguments; // the command line's arguments one by one, as the system passed them
    QString LaunchFolder;         // the current folder when the program was started

    // The main window's [EDITOR] values (the editor keeps its font and auto-backup interval).
    QString ShowWhatsNew = QStringLiteral("NO");
    int ShowConnectPrompt = -1;
    int ShowWelcomeMiniTute = 0;
    int WelcomeFormFlag = 0;
    // Set when the main window unloads: the program is ending, and the windows still open close
    // without a question of their own.
    bool ProgramEnding = false;

    // The program's own folder (help, sounds, read-me texts, tutorials); empty means the folder
    // of the program file. Tests point it at a folder of their own.
    QString ProgramFolderPath;
    // The maker's web site, scheme and host without a path ("https://" when no scheme is
    // given); empty means nothing is fetched or opened on line.
    QString MakerSiteAddress;

    // Folder purposes already reported as impossible to make, each as "|" purpose "|".
    QString ReportedPurposes;
};

struct AppState {
    ShellState shell;
};

AppState& State();
void ResetState();

} // namespace morva
