#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/BoxText.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

void SettingsReader::MarkUsed(int index)
{
    if (index < 1)
        return;
    if (used_.size() <= index)
        used_.resize(index + 1);
    used_[index] = true;
}

void SettingsReader::MarkDone(int index)
{
    lines_[index] = QStringLiteral("DONE");
    MarkUsed(index);
}

void SettingsReader::ReadRest(const std::function<bool(const QString& key, const QString& line)>& read)
{
    for (; !lines_.at(index_).isEmpty(); ++index_) {
        const QString line = lines_.at(index_);
        const QString key = IniKey(line);
        if (key == QLatin1String("DONE"))
            continue;
        if (read(key, line))
            MarkUsed(index_);
        else
            invalidItem_ = line;
    }
}

QStringList SettingsWriter::Written() const
{
    QStringList lines;
    for (int i = 1; !lines_.at(i).isEmpty(); ++i)
        lines.append(lines_.at(i));
    return lines;
}

void LoadSettingsRequest(const std::function<void(SettingsReader&)>& load, CallArgs& args)
{
    SettingsReader section(args);
    load(section);
    args = section.Lines();
}

void SaveSettingsRequest(const std::function<void(SettingsWriter&)>& save, CallArgs& args)
{
    SettingsWriter section;
    save(section);
    args = section.Lines();
}

void LoadSettingsRequest(SettingsOwner& owner, CallArgs& args)
{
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
