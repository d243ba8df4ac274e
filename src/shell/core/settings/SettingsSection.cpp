/*
 * Carries one section between the file and its owner, with the marks kept in the reader itself
 * instead of in shared state. Placement code marks its lines first, then ReadRest offers the
 * remaining ones to the owner. The request functions wrap the same reader and writer around an
 * argument list, for windows that are called that way.
 */
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/BoxText.h"
#include "shell/core/text/NumberConversions.h"

#include <QSet>

namespace morva {

namespace {

void setFlag(QList<bool>& flags, int index)
{
    // Lines count from 1, so an index below that names no line and is ignored.
    if (index < 1)
        return;
    if (flags.size() <= index)
        flags.resize(index + 1);
    flags[index] = true;
}

} // namespace

void SettingsReader::MarkUsed(int index)
{
    setFlag(used_, index);
}

void SettingsReader::MarkDone(int index)
{
    // The bare word has no "=", so IniKey gives "BAD" for it; the pass-over mark is what keeps
    // ReadRest from offering it to the owner.
    lines_[index] = QStringLiteral("DONE");
    MarkUsed(index);
    PassOver(index);
}

void SettingsReader::PassOver(int index)
{
    setFlag(passed_, index);
}

void SettingsReader::ReadRest(const std::function<bool(const QString& key, const QString& line)>& read)
{
    // Only keys that read accepted are held here. After "LEFT=5" is taken, "LEFT=9" becomes the
    // invalid item; had "LEFT=5" been refused, "LEFT=9" would still get its turn.
    QSet<QString> taken;
    // The member index moves along, so Index() ends on the first empty entry.
    for (; !lines_.at(index_).isEmpty(); ++index_) {
        if (PassedOver(index_))
            continue;
        const QString line = lines_.at(index_);
        const QString key = IniKey(line);
        if (key == QLatin1String("DONE"))
            continue;
        if (taken.contains(key)) {
            invalidItem_ = line;
        } else if (read(key, line)) {
            MarkUsed(index_);
            taken.insert(key);
        } else {
            invalidItem_ = line;
        }
    }
}

QStringList SettingsWriter::Written() const
{
    QStringList lines;
    // An empty line added in the middle ends the section here: of "A=1", an empty line and "B=2",
    // only "A=1" is returned.
    for (int i = 1; !lines_.at(i).isEmpty(); ++i)
        lines.append(lines_.at(i));
    return lines;
}

void LoadSettingsRequest(const std::function<void(SettingsReader&)>& load, CallArgs& args)
{
    // The reader works on its own lines and args is replaced only after load returns; the marks
    // and the invalid item are dropped with the reader.
    SettingsReader section(args);
    load(section);
    args = section.Lines();
}

void SaveSettingsRequest(const std::function<void(SettingsWriter&)>& save, CallArgs& args)
{
    // The writer starts empty, so nothing that args held before survives the request.
    SettingsWriter section;
    save(section);
    args = section.Lines();
}

void LoadSettingsRequest(SettingsOwner& owner, CallArgs& args)
{
    // The lambda fits only the overload taking a function, so this call does not come back to
    // itself.
    LoadSettingsRequest([&owner](SettingsReader& section) { owner.LoadSettings(section); }, args);
}

void SaveSettingsRequest(SettingsOwner& owner, CallArgs& args)
{
    SaveSettingsRequest([&owner](SettingsWriter& section) { owner.SaveSettings(section); }, args);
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
    return line.mid(eq + 1);
}

qint32 IniNumber(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    const QString text = eq >= 0 ? line.mid(eq + 1) : line;
    return RoundToLongLimited(ValKeepingOverflow(text));
}

QString IniLineForBox(const QString& line)
{
    return LineForBox(line);
}

} // namespace morva
