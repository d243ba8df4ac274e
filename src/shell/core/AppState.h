#pragma once
// The process-wide values that windows share, grouped by the subsystem that owns them. Only the
// owner writes a field unless its comment names another writer. ResetState() restores the
// start-up values (tests).
#include "shell/core/CallArgs.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace morva {

struct ShellState {
    QString VersionText = QStringLiteral("V7.016");
    QString CommandLine; // the whole command line, arguments joined by blanks
    QStringList CommandArguments; // the same arguments one by one
    QString LaunchFolder;         // the current folder when the program was started

    // The shared message variables, filled before a message box is shown.
    QString MsgText;
    int MsgStyle = 0;
    QString MsgTitle;

    // The settings scratch: one section's lines, numbered from 1; a section ends at its first
    // empty entry.
    CallArgs SettingsLines;
    int SettingsLineIndex = 1;
    QString InvalidIniItem;
    int SettingsFileRead = 0;
    // The last read of the settings file stopped early: the next write keeps a copy of the old
    // file first, since the sections never read would otherwise be replaced by defaults.
    bool SettingsReadAbandoned = false;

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

struct InstructionState {
    int CurrentDialect = 0; // 0 until the first selection
    int TableDialect = -2; // no vocabulary built yet
    int BoardDialect = -1;
    bool NOJFlag = false;
    bool IASJFlag = false;
    QString TspDialectSet;           // dialects that never admit the serial-device rows
    bool DataListParsing = false;    // true while a byte list is parsed
    qint32 UniqueLabelCounter = 0;   // the next generated label number
};

struct EditorState {
    int CurrentDocument = 0; // 0: no editor window is current
    int IsRunning = 0;       // -1 while Run>Go executes the program
    bool InsertMode = true;
    bool TutorialRunning = false;
    bool HoldIOPanelRebuild = false;
    bool TutorialsAvailable = false; // the mini-tutorial index was read and was not empty
    QString QuickTourPath;           // the script of the first tutorial in the index
    // The project builder: the script of the latest build started (Rebuild builds it again), -1
    // while a build runs silently, and the answer to the trace question of the latest build that
    // asked it (-1 yes).
    QString LastBuildScript;
    int SilentRebuild = 0;
    int IncludeSourceTrace = 0;
};

struct SimulatorState {
    QString CurrentLineText; // the source line the editor's line service fetched last
    bool InTaskQueue = false;
    qint16 Registers[7] = {}; // X, Y, Z, T, C, I, R
    qint16 JRegister = 0;     // the running task's J register
    int MaxTaskIndex = -1;    // the highest task record; start-up sets 31
};

struct TranslatorState {
    QString FEquList;         // "[" NAME "]" value, for every fEQU constant of the active program
    bool UsesAnOut = false;   // the program uses AnOutA/AnOutB
    bool UsesOBCA = false;    // the program uses the OBCA instructions
    bool QuickLaneAlertShown = false;
    // The failing line of a translation: its index in the text being read (the preprocessed
    // text, or the file the preprocessor was reading), and its number in its own source file.
    qint32 ErrorLineIndex = 0;
    qint32 ErrorSourceLine = 0;
    // Upper-case names the current document defines (definitions, NVEM0 labels and the line
    // labels the label search found): none of them is an address label.
    QSet<QString> EditorSymbolNames;
    QString Nvem0Data; // the NVEM0 page-0 bytes the current document handed out last
    // The translator window's values: the last usable program-memory address and the bytes of
    // the board's NV page-0 chip (set from the settings file and by a board's identity), whether
    // the last translation met NVPOPBYTE, and the flags of a running translation.
    qint32 ProgramMemoryTop = 65535;
    qint32 NvemChipSize = 0;
    bool UsesNvPopByte = false;
    bool AbortRequested = false;    // the user abandoned the running translation
    bool TranslationActive = false; // from the end of preprocessing until the translation ends
};

struct AppState {
    ShellState shell;
    InstructionState instructions;
    EditorState editor;
    SimulatorState simulator;
    TranslatorState translator;
};

AppState& State();
void ResetState();

} // namespace morva
