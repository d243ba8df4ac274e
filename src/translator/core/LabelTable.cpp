/*
 * Keeps labels in two parallel lists in order of entry, with a hash from the normalised name to a
 * position in them. Add appends a repeated name too, but the hash keeps the first position, so
 * look-ups give the first value while the lists hold every entry.
 */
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
    // Starting empty lets the seven symbols fit and puts them ahead of program labels of the same
    // name; 3001 - 7 leaves 2994 entries.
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
    QString scratch;
    return FindKey(Key(name, scratch));
}

qint32 LabelTable::FindKey(const QString& key) const
{
    const auto it = index_.constFind(key);
    return it == index_.cend() ? -2 : values_.at(*it);
}

// The returned reference is to scratch, so it holds only until scratch changes.
const QString& LabelTable::Key(const QString& name, QString& scratch)
{
    const char16_t* const s = QStringView(name).utf16();
    qsizetype begin = 0;
    qsizetype end = name.size();
    for (qsizetype i = 0; i < end; ++i) {
        // One character outside ASCII sends the whole name through key(), since the loop below
        // folds only a to z.
        if (s[i] >= 128) {
            scratch = key(name);
            return scratch;
        }
    }
    // The blanks that trimmed() removes, in ASCII.
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (begin < end && blank(s[begin]))
        ++begin;
    while (end > begin && blank(s[end - 1]))
        --end;
    scratch.resize(end - begin);
    QChar* const d = scratch.data();
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = s[i];
        d[i - begin] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c);
    }
    return scratch;
}



} // namespace morva
