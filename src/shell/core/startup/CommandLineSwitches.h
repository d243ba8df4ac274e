#pragma once
// The command line's switches. Every switch test is a case-sensitive search for the switch text
// anywhere in the whole command line (State().shell.CommandLine).
#include <QString>

namespace morva {

inline const QString SwitchNoMT = QStringLiteral("/NoMT");                 // no welcome window at start-up
inline const QString SwitchNoIO = QStringLiteral("/NoIO");                 // the I/O window is not shown
inline const QString SwitchGoRarOR = QStringLiteral("/GoRarOR");           // the extra board model "RarOR"
inline const QString SwitchShowHex = QStringLiteral("/ShowHex ");          // op code in the board's error report
inline const QString SwitchCompTestFile = QStringLiteral("/CompTestFile"); // test outputs of the instruction table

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

// True when the text occurs anywhere in the command line (case-sensitive). For the shell's own
// tests; the subsystems above it ask the ProgramRun app/ hands them.
bool CommandLineHas(const QString& text);
bool CommandLineHas(HiddenSwitch which);

// The text of the hidden switches window: one line per switch and its purpose, each line ended
// by CR LF.
QString SecretsText();

} // namespace morva
