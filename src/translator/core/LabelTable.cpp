#include "translator/core/LabelTable.h"

namespace morva {

namespace {

QString key(const QString& name)
{
    return name.trimmed().toUpper();
}

} // namespace

void LabelTable::Clear()
{
    names_.clear();
    values_.clear();
    index_.clear();
}

void LabelTable::Preload()
{
    Clear();
    Add(QStringLiteral("!RAZED"), 0xC000);
    Add(QStringLiteral("!OBCA"), 0xC002);
    Add(QStringLiteral("!QVRE"), 0xC081);
    Add(QStringLiteral("!CPU"), 0xC085);
    Add(QStringLiteral("!HOBM0"), 0xC082);
    Add(QStringLiteral("!HOBM1"), 0xC083);
    Add(QStringLiteral("!OBMG"), 0xC084);
}

bool LabelTable::Add(const QString& name, qint32 value)
{
    if (IsFull())
        return false;
    const QString k = key(name);
    if (!index_.contains(k))
        index_.insert(k, int(names_.size()));
    names_.append(name);
    values_.append(value);
    return true;
}

qint32 LabelTable::Find(const QString& name) const
{
    const auto it = index_.constFind(key(name));
    return it == index_.cend() ? -2 : values_.at(*it);
}



} // namespace morva
