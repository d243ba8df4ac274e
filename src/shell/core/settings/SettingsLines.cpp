/*
 * Reads and writes one settings section at a time in scratch storage shared through the shell
 * state. A caller starts with ClearSettingsLines; a writer then adds its lines and closes with
 * EndSettingsSection, while a reader walks the entries with ReadSettingsSection, which notes the
 * lines taken. Lines, index and marks belong together, so starting a second section before the
 * first is finished would mix the two.
 */
#include "shell/core/settings/SettingsLines.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/BoxText.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

CallArgs& SettingsLines()
{
    return State().shell.SettingsLines;
}

int& SettingsLineIndex()
{
    return State().shell.SettingsLineIndex;
}

QString& InvalidIniItem()
{
    return State().shell.InvalidIniItem;
}

void ClearSettingsLines()
{
    SettingsLines().clear();
    State().shell.SettingsLinesUsed.clear();
    SettingsLineIndex() = 1;
}

void MarkSettingsLineUsed(int index)
{
    QList<bool>& used = State().shell.SettingsLinesUsed;
    if (index < 1)
        return;
    if (used.size() <= index)
        used.resize(index + 1);
    used[index] = true;
}

bool SettingsLineUsed(int index)
{
    // An index beyond the list, or a negative one, gives false instead of an error.
    return State().shell.SettingsLinesUsed.value(index);
}

void AddIniLine(const QString& key, const QString& value)
{
    SettingsLines()[SettingsLineIndex()] = key + u'=' + value;
    ++SettingsLineIndex();
}

void AddIniLine(const QString& key, qint64 value)
{
    AddIniLine(key, QString::number(value));
}

void ReadSettingsSection(const std::function<bool(const QString& key, const QString& line)>& read)
{
    const CallArgs& lines = SettingsLines();
    // The loop variable is the shared index itself, so read sees the index at its own line, and a
    // change it makes to the index moves the loop.
    for (int& i = SettingsLineIndex(); !lines.at(i).isEmpty(); ++i) {
        const QString line = lines.at(i);
        const QString key = IniKey(line);
        if (key == QLatin1String("DONE"))
            continue;
        if (read(key, line))
            MarkSettingsLineUsed(i);
        else
            InvalidIniItem() = line;
    }
}

void EndSettingsSection()
{
    // Without the empty entry, lines left from a longer section would be read as part of this one.
    SettingsLines()[SettingsLineIndex()].clear();
}

QString IniKey(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return QStringLiteral("BAD");
    return line.left(eq);
}

QString IniValue(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return QStringLiteral("BAD");
    // Only the first "=" separates: "A=b=c" gives "b=c", and "A=" gives an empty value, not "BAD".
    return line.mid(eq + 1);
}

qint32 IniNumber(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    // Unlike IniValue, this accepts a line that starts with "=": "=7" gives 7.
    const QString text = eq >= 0 ? line.mid(eq + 1) : line;
    return RoundToLongLimited(ValKeepingOverflow(text));
}

QString IniLineForBox(const QString& line)
{
    return LineForBox(line);
}

} // namespace morva
