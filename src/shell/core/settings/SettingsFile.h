#pragma once
// The settings file "Morva32.INI" in the "INIFile" folder: the version line, then one section
// per window, each headed by its name in square brackets and followed by an empty line. The file
// knows no window's keys, nor which windows have a section: each owner adds its section at
// start-up, and the sections are written in the order added. ReadIni hands each section to the
// window registered under the owner's name through request 1 (LoadSettings) and WriteIni
// collects it through request 2 (SaveSettings), both over the shared SettingsLines. The
// terminal's section goes through the terminal's own two routines.
#include "shell/core/windows/CallArgs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

class WindowArrangement;
class WindowRegistry;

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

class SettingsFile {
public:
    // The owners are found in the window registry by name when a section is read or written (a
    // window made at its first request takes its section then). A file without any section puts
    // the simulator windows into their default arrangement.
    SettingsFile(WindowRegistry& windows, WindowArrangement& arrangement);

    // A section read with request 1 and written with request 2 of the window registered under
    // the name. refreshCode, when not 0, is sent to that window after its section was read (once
    // the events waiting have been handled), and after a file without any section.
    void AddSection(const QString& header, const QString& window, int refreshCode = 0);
    // The terminal's section, through SetINI and PutIni of the window registered under the name.
    void AddTerminalSection(const QString& header, const QString& window);
    // A section that older files hold: still read with the window's request 1 (an empty name
    // drops it), never written.
    void AcceptSection(const QString& header, const QString& window = QString());

    // The headers of the sections written, in their order.
    QStringList Headers() const;

    // Reads the whole file once at start-up, handing each section to its owner; problems are
    // reported in message boxes. A missing file leaves every window with its defaults, and so
    // does one that exists but cannot be read (it is then kept aside at the first write). A
    // header is known with blanks before or after it. Lines that the next write will not put
    // back are noted: lines before the first header, comments, lines no window took, sections
    // that are no longer written and the first of two sections of one name.
    void ReadIni();

    // Writes the whole file, replacing it only once it is complete. Nothing is written while the
    // file is being read (an Exit taken while start-up reads it ends the program without writing). After a read that stopped
    // early, could not read the file or met lines that are not written back, the old file is
    // first kept as "Morva32.INI.bak"; when that fails, a box says so and the old file stays as
    // it is.
    void WriteIni();

private:
    enum class Kind { Requests, Terminal, ReadOnly };
    struct Section {
        QString header; // with its brackets, as it stands in the file
        QString window; // the owner's registered name
        Kind kind = Kind::Requests;
        int refreshCode = 0;
    };

    bool handOver(const QString& header);
    TerminalSettingsOwner* terminal(const Section& section) const;

    WindowRegistry& windows_;
    WindowArrangement& arrangement_;
    QList<Section> sections_;
    bool reading_ = false; // ReadIni is running
};

// The name of the copy kept by WriteIni after an abandoned read.
QString IniBackupPath();

} // namespace morva
