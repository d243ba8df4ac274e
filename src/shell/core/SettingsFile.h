#pragma once
// The settings file "Morva32.INI" in the "INIFile" folder: the version line, then one section
// per window, each headed by its name in square brackets and followed by an empty line. The file
// knows no window's keys: ReadIni hands each section to its owner through request 1
// (LoadSettings) and WriteIni collects it through request 2 (SaveSettings), both over the shared
// SettingsLines. The terminal's section goes through the terminal's own two routines.
#include "shell/core/CallArgs.h"

#include <QList>
#include <QString>

namespace morva {

struct SettingsSection {
    QString header; // with its brackets, as it stands in the file
    QString window; // the owner's registered name
};

// The sections in the order written.
const QList<SettingsSection>& SettingsSections();

// The terminal window reads and writes its section through these two routines rather than
// requests 1 and 2. The window registered as "frmTerminal" derives from this.
class TerminalSettingsOwner {
public:
    virtual ~TerminalSettingsOwner() = default;
    // Reads the [TERMINAL] section from the lines.
    virtual void SetINI(CallArgs& lines) = 0;
    // Fills SettingsLines with the [TERMINAL] section.
    virtual void PutIni() = 0;
};

TerminalSettingsOwner* FindTerminalSettingsOwner();

// Reads the whole file once at start-up, handing each section to its owner; problems are
// reported in message boxes. A missing file leaves every window with its defaults, and so does
// one that exists but cannot be read (it is then kept aside at the first write).
void ReadIni();

// Writes the whole file, replacing it only once it is complete. After a read that stopped
// early or could not read the file, the old file is first kept as "Morva32.INI.bak"; when that
// fails, a box says so and the old file stays as it is.
void WriteIni();

// The name of the copy kept by WriteIni after an abandoned read.
QString IniBackupPath();

} // namespace morva
