/*
 * Maps one-based element numbers onto a zero-based string list. Writes past the end and the sized
 * constructor share resize, which pads with empty strings or drops from the end.
 */
#include "shell/core/windows/CallArgs.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

OneBasedStrings::OneBasedStrings(int size)
{
    resize(size);
}

OneBasedStrings::OneBasedStrings(std::initializer_list<QString> items)
    : items_(items)
{
}

QString& OneBasedStrings::grownElement(int i)
{
    // A write below 1 lands on element 1, so index 0 on an empty array grows it to one.
    if (i < 1)
        i = 1;
    if (i > items_.size())
        resize(i);
    return items_[i - 1];
}

void OneBasedStrings::resize(int size)
{
    if (size < 0)
        size = 0;
    while (items_.size() < size)
        items_.append(QString());
    while (items_.size() > size)
        items_.removeLast();
}

qint64 OneBasedStrings::number(int i) const
{
    return RoundToLong(Val(at(i))).value_or(0);
}

int OneBasedStrings::charCode(int i) const
{
    const QString s = at(i);
    return s.isEmpty() ? 0 : s.at(0).unicode();
}

} // namespace morva
