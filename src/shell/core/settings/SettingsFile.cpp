#include "shell/core/settings/SettingsFile.h"
#include "shell/core/settings/SettingsLineForm.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/WindowArrangement.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace morva {

namespace {

const QString SettingsFileRefusedText =
    QStringLiteral("The program starts with its own settings, and keeps the file aside as Morva32.INI.bak when it next writes them.");
// A name that leads to a device, a named pipe, a socket or a folder is never replaced.
const QString SettingsFileLeftText =
    QStringLiteral("The program starts with its own settings, and leaves the file as it is: the settings are not saved.");

void showCritical(const QString& text, const QString& title)
{
    MsgBox(text, BoxCritical, title);
}

// A section's header: a line that starts with "[" once the blanks round it are taken off.
bool isHeader(const QString& line)
{
    return line.trimmed().startsWith(u'[');
}

// Nothing is there, through any links: no file, or a link that leads to none (the next write
// makes the file it names). A name that cannot be looked at (a folder on the way that may not be
// searched) is not nothing.
bool leadsToNothing(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Keeps the file as it was read (one that a read gave up on, or one with lines that will not be
// written back) as the backup: a copy when it can be read, otherwise the file itself under the
// backup's name. False when neither worked.
// Empty, or why the old file could not be kept.
QString keepOldFile(const QString& path)
{
    QFile old(path);
    // A named pipe, a device or a huge file is moved aside whole, never opened.
    if (FileReadRefusal(path, FileKind::Text).isEmpty() && old.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = old.readAll();
        if (old.error() == QFileDevice::NoError) {
            QString reason;
            return WriteBinaryFile(IniBackupPath(), bytes, &reason) ? QString() : reason;
        }
    }
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(IniBackupPath()).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

} // namespace

SettingsFile::SettingsFile(WindowArrangement& arrangement) : arrangement_(arrangement) {}

void SettingsFile::AddSection(const QString& header, SettingsOwner& owner, std::function<void()> afterRead)
{
    sections_.append({header, &owner, true, std::move(afterRead)});
}

void SettingsFile::AcceptSection(const QString& header, SettingsOwner* owner)
{
    sections_.append({header, owner, false, {}});
}

QStringList SettingsFile::Headers() const
{
    QStringList headers;
    for (const Section& section : sections_) {
        if (section.written)
            headers.append(section.header);
    }
    return headers;
}

const SettingsFile::Section* SettingsFile::find(const QString& header) const
{
    for (const Section& section : sections_) {
        if (section.header == header)
            return &section;
    }
    return nullptr;
}

void SettingsFile::afterAnyRead() const
{
    for (const Section& section : sections_) {
        if (section.afterRead)
            section.afterRead();
    }
}

QString IniBackupPath()
{
    return IniFilePath() + QStringLiteral(".bak");
}

void SettingsFile::ReadIni()
{
    WriteStartupLog(QStringLiteral("Entered ReadIni"));
    WriteStartupLog(QStringLiteral("About to test cmd$"));
    if (CommandLineHas(HiddenSwitch::SettingsReset)) {
        WriteStartupLog(QStringLiteral("About to kill morva.ini"));
        QFile::remove(IniFilePath());
    }
    // The read lets events through (between sections, and in its boxes): an Exit taken then must
    // not write what is only half read.
    reading_ = true;
    const auto readEnds = qScopeGuard([this] { reading_ = false; });
    QString invalidItem;
    fileRead_ = false;
    readAbandoned_ = false;
    linesDropped_ = false;

    const QString path = IniFilePath();
    WriteStartupLog(QStringLiteral("About to open ") + path);
    if (const QString refusal = FileReadRefusal(path, FileKind::Text); !refusal.isEmpty())
        MsgBox(refusal + NewLine + NewLine + (FileWriteRefusal(path).isEmpty() ? SettingsFileRefusedText : SettingsFileLeftText),
               BoxExclamation, QStringLiteral("Morva32"));
    bool opened = false;
    const QStringList file = ReadTextLines(path, &opened);
    if (!opened) {
        if (!leadsToNothing(path)) {
            // There is a file but it cannot be read: the first write keeps it aside first.
            WriteStartupLog(QStringLiteral("IniFile cannot be read. Abort ReadIni"));
            readAbandoned_ = true;
            return;
        }
        WriteStartupLog(QStringLiteral("IniFile not found. Abort ReadIni"));
        return;
    }

    // The version line: its content is not used.
    qsizetype pos = file.isEmpty() ? 0 : 1;
    fileRead_ = true;

    while (pos < file.size() && !isHeader(file.at(pos))) {
        if (!file.at(pos).isEmpty())
            linesDropped_ = true;
        ++pos;
    }
    if (pos >= file.size()) {
        showCritical(QStringLiteral("The INI file is not in a valid format. The program has not been properly initialized. "
                                    "You will most likely have to delete MORVA.INI (old) or config.me (new)"),
                     QStringLiteral("Oops!"));
        readAbandoned_ = true;
        arrangement_.ShowAll();
        afterAnyRead();
        return;
    }

    // A header is known without the blanks round it, which are not written back.
    const auto headerOf = [this](const QString& line) {
        const QString header = line.trimmed();
        if (header.size() != line.size())
            linesDropped_ = true;
        return header;
    };
    const QStringList written = Headers();
    QStringList read;
    QString header = headerOf(file.at(pos++));
    while (pos < file.size()) {
        // The section's lines: comment lines are dropped; the section ends at the next header
        // or at the end of the file, and the entry after its last line is empty. An empty line
        // is not handed over, since its owner would stop reading there, but it still counts
        // towards the section's lines (n). A section of any length is kept whole.
        CallArgs lines;
        int n = 1;
        int kept = 0;
        QString next;
        while (pos < file.size()) {
            const QString raw = file.at(pos++);
            if (isHeader(raw)) {
                next = headerOf(raw);
                --n;
                break;
            }
            if (raw.startsWith(u'\'')) {
                linesDropped_ = true;
                continue;
            }
            // A value written in its escaped form (a line break, a character beyond Latin-1) is
            // handed over as it was before it was written.
            const QString line = IniLineFromFile(raw);
            ++n;
            if (!line.isEmpty())
                lines[++kept] = line;
        }

        if (n < 5) {
            showCritical(QStringLiteral("The INI file has too few lines in section ") + IniLineForBox(header) + NewLine
                             + QStringLiteral("Abandoning read of INI file.") + NewLine,
                         QStringLiteral("Dubious INI file"));
            readAbandoned_ = true;
            return;
        }
        const Section* section = find(header);
        if (!section) {
            showCritical(QStringLiteral("The INI file contains an unknown section name ") + IniLineForBox(header) + NewLine
                             + QStringLiteral("Aborting INI file read."),
                         QStringLiteral("INI file error"));
            readAbandoned_ = true;
            return;
        }
        SettingsReader reader(lines);
        if (section->owner)
            section->owner->LoadSettings(reader);
        if (section->afterRead) {
            DoEvents();
            section->afterRead();
        }
        if (!reader.InvalidItem().isEmpty())
            invalidItem = reader.InvalidItem();
        // The program was ended while the section was handed over: the rest is not read, and
        // nothing else is reported about it.
        if (State().shell.ProgramEnding)
            return;
        // What no owner took (a line told as bad and skipped among them), a section no longer
        // written and the first of two sections of one name are not written back.
        for (int i = 1; i <= kept; ++i) {
            if (!reader.Used(i))
                linesDropped_ = true;
        }
        if (!written.contains(header) || read.contains(header))
            linesDropped_ = true;
        read.append(header);
        header = next;
    }
    // A header on the last line is ignored.
    if (!header.isEmpty() && !written.contains(header))
        linesDropped_ = true;

    if (!invalidItem.isEmpty()) {
        showCritical(QStringLiteral("The INI file contained an invalid item name or value:") + NewLine
                         + IniLineForBox(invalidItem) + NewLine,
                     QStringLiteral("Dubious INI file"));
    }
}

void SettingsFile::WriteIni()
{
    // Settings that are still being read are not written: the file stays as it is.
    if (reading_)
        return;
    if (!EnsureFolder(IniFileFolder(), QStringLiteral("INI file"), QStringLiteral("100201-2")))
        return;

    const QString path = IniFilePath();

    // A name that leads to a device, a named pipe or a folder is left as it is: nothing is
    // written and nothing is kept aside. Said once a run: File>Exit writes the file twice.
    const FileWriteTarget target = CheckFileWrite(path);
    if (!target.refusal.isEmpty()) {
        const QString mark = QStringLiteral("|settings write refused|");
        if (!State().shell.ReportedPurposes.contains(mark)) {
            State().shell.ReportedPurposes += mark;
            MsgBox(target.refusal + NewLine + NewLine + QStringLiteral("The settings have not been saved."), BoxExclamation,
                   QStringLiteral("Morva32"));
        }
        return;
    }

    QByteArray out;
    const auto writeLine = [&out](const QString& line) {
        out.append(line.toLatin1());
        out.append("\r\n", 2);
    };

    // A tool window never shown since a first start gave it a place is written at that place.
    arrangement_.TakeAwaitedPlaces();
    writeLine(State().shell.VersionText);
    for (const Section& section : sections_) {
        if (!section.written)
            continue;
        SettingsWriter writer;
        section.owner->SaveSettings(writer);
        writeLine(section.header);
        for (const QString& line : writer.Written())
            writeLine(IniLineToFile(line));
        writeLine(QString());
    }

    ShellState& s = State().shell;
    QString notKept;
    if ((readAbandoned_ || linesDropped_) && !leadsToNothing(path) && !(notKept = keepOldFile(path)).isEmpty()) {
        // Said once a run: File>Exit writes the file twice.
        const QString mark = QStringLiteral("|settings backup|");
        if (!s.ReportedPurposes.contains(mark)) {
            s.ReportedPurposes += mark;
            ErrorBox(QStringLiteral("Unable to keep a copy of ") + path + QStringLiteral(" as ") + IniBackupPath()
                     + NewLine + notKept + NewLine + QStringLiteral("The settings file has not been updated."));
        }
        return;
    }

    // The file is replaced only when it has been written whole; a link to a file stays a link.
    QString reason;
    if (!WriteBinaryFile(path, out, &reason)) {
        // Said once a run: File>Exit writes the file twice.
        const QString mark = QStringLiteral("|settings write failed|");
        if (!s.ReportedPurposes.contains(mark)) {
            s.ReportedPurposes += mark;
            ErrorBox(QStringLiteral("Unable to open ") + path + QStringLiteral(" to update it.") + NewLine
                     + QStringLiteral("Perhaps you have it opened in another application?") + NewLine
                     + QStringLiteral("please report error code 100201-3 to Morva Dazudovo") + NewLine + NewLine + reason);
        }
        return;
    }
    readAbandoned_ = false;
    linesDropped_ = false;
}

} // namespace morva
