#pragma once
// The settings file "Morva32.INI" in the "INIFile" folder: the version line, then one section
// per owner, each headed by its name in square brackets and followed by an empty line. The file
// knows no owner's keys, nor which owners have a section: app/ adds each owner with its section
// at start-up, and the sections are written in the order added. ReadIni hands each section to
// its owner's LoadSettings as a SettingsReader, and WriteIni collects it from its SaveSettings
// through a SettingsWriter. A value that cannot stand in the file as it is (a line break, a
// character beyond Latin-1) is written in the escaped form of SettingsLineForm.h and handed back
// to its owner as it was.
#include "shell/core/settings/SettingsSection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace morva {

class WindowArrangement;

class SettingsFile {
public:
    // A file without any section puts the simulator windows into their default arrangement.
    explicit SettingsFile(WindowArrangement& arrangement);

    // A section read and written by the owner. afterRead, when given, is called after the
    // section was read (once the events waiting have been handled), and after a file without
    // any section.
    void AddSection(const QString& header, SettingsOwner& owner, std::function<void()> afterRead = {});
    // A section that older files hold: still read by the owner (none: its lines are dropped),
    // never written.
    void AcceptSection(const QString& header, SettingsOwner* owner = nullptr);

    // The headers of the sections written, in their order.
    QStringList Headers() const;

    // Reads the whole file once at start-up, handing each section to its owner; problems are
    // reported in message boxes. A missing file leaves every owner with its defaults (a link
    // that leads to no file counts as missing: the first write makes the file it names), and so
    // does one that exists but cannot be read (it is then kept aside at the first write). A
    // header is known with blanks before or after it. Lines that the next write will not put
    // back are noted: lines before the first header, comments, lines no owner took (a bad line
    // is told and skipped, and the rest of the file read on), sections that are no longer
    // written and the first of two sections of one name. The last line that an owner did not
    // know is reported once the whole file is read.
    void ReadIni();

    // Writes the whole file, replacing it only once it is complete. Nothing is written while the
    // file is being read (an Exit taken while start-up reads it ends the program without writing). After a read that stopped
    // early, could not read the file or met lines that are not written back, the old file is
    // first kept as "Morva32.INI.bak"; when that fails, a box says so and the old file stays as
    // it is.
    void WriteIni();

    // The last read found the version line of a file: its sections, or some of them, were read.
    bool FileRead() const { return fileRead_; }
    // The last read stopped early or could not read the file: the next write keeps a copy of the
    // old file first, since the sections never read would otherwise be replaced by defaults.
    bool ReadAbandoned() const { return readAbandoned_; }
    // The last read met lines that the next write will not put back (lines no owner knows,
    // comments, sections no longer written): the next write keeps a copy of the old file first.
    bool LinesDropped() const { return linesDropped_; }

private:
    struct Section {
        QString header; // with its brackets, as it stands in the file
        SettingsOwner* owner = nullptr;
        bool written = true;
        std::function<void()> afterRead;
    };

    const Section* find(const QString& header) const;
    void afterAnyRead() const;

    WindowArrangement& arrangement_;
    QList<Section> sections_;
    bool reading_ = false; // ReadIni is running
    bool fileRead_ = false;
    bool readAbandoned_ = false;
    bool linesDropped_ = false;
};

// The name of the copy kept by WriteIni after an abandoned read.
QString IniBackupPath();

} // namespace morva
