#pragma once
// The command line's switches. Each argument is one switch or one name: a switch counts only as a
// whole argument, in the case written here, never as letters inside a path (a file in a folder
// named "/NoIO-demo" is a name).
#include <QString>
#include <QStringList>

namespace morva {

inline const QString SwitchNoMT = QStringLiteral("/NoMT");                 // no welcome window at start-up
inline const QString SwitchNoIO = QStringLiteral("/NoIO");                 // the I/O window is not shown
inline const QString SwitchGoRarOR = QStringLiteral("/GoRarOR");           // the extra board model "RarOR"
inline const QString SwitchShowHex = QStringLiteral("/ShowHex ");          // op code in the board's error report
inline const QString SwitchCompTestFile = QStringLiteral("/CompTestFile"); // test outputs of the instruction table
inline const QString SwitchHideTranslation = QStringLiteral("/C"); // the translation's box hides once the passes are done

// The hidden switches. Their names are kept scrambled in the program and turned plain when asked
// for, so that they do not show in a listing of the program's texts. (This only keeps them out
// of sight; it protects nothing.)
enum class HiddenSwitch {
    SecretFeatures, // the editor's Help item "Secret features" (the hidden switches window)
    ObjectOutput,   // the save-object item and the op code in the board's error report
    NoScrambling,   // listed in the hidden switches window, tested nowhere
    CommsMonitor,   // the comms monitor window is shown
    NoTitle,        // no title window at start-up, and two notices fewer
    SettingsReset,  // the settings file is deleted before it is read
};

QString HiddenSwitchName(HiddenSwitch which);

// True when one of the command line's arguments is the switch (case-sensitive; "/ShowHex " is
// the argument "/ShowHex"). For the shell's own tests; the subsystems above it ask the ProgramRun
// app/ hands them.
bool CommandLineHas(const QString& text);
bool CommandLineHas(HiddenSwitch which);

// True when one of the arguments is the switch, whole: equal to its text, case and all, less a
// blank at its end ("/ShowHex "). An empty text is no switch.
bool ArgumentsHold(const QStringList& arguments, const QString& switchText);

// True for an argument that is one of the program's switches, hidden ones included.
bool IsKnownSwitch(const QString& argument);

// The text of the hidden switches window: one line per switch and its purpose, each line ended
// by CR LF.
QString SecretsText();

} // namespace morva
