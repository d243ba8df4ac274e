/*
 * Keeps the names attached to data-memory addresses and to inputs and outputs, and a text of
 * constants with a hash index beside it. SetMemLabel checks addresses against the last address and
 * grows the label list to match when it has fallen behind. AddFEquEntry feeds the text and the
 * index together, and FindFEqu uses the index for as long as it gives the same answer as a search
 * of the text.
 */
#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/ErrorBox.h"

#include <algorithm>

namespace morva {

namespace {

int elementWidth(const QString& defType)
{
    if (defType == u"DEFBYTE" || defType == u"MEQU")
        return 1;
    if (defType == u"DEFWORD" || defType == u"DEFADDR")
        return 2;
    if (defType == u"DEFTIME24")
        return 3;
    if (defType == u"DEFLONG" || defType == u"DEFFLOAT")
        return 4;
    return 0;
}

} // namespace

void MemoryLabels::SetDataMemoryEnd(int lastAddress)
{
    dataMemoryEnd_ = qint16(lastAddress);
}

void MemoryLabels::ResizeDataMemoryLabels(int lastAddress)
{
    SetDataMemoryEnd(lastAddress);
    dataMemoryLabels_ = QList<DataMemoryLabel>(std::max(0, lastAddress + 1));
}

QString MemoryLabels::InputSymbolName(int point) const
{
    return point >= 0 && point < SymbolPoints ? inputSymbolNames_[point] : QString();
}

QString MemoryLabels::OutputSymbolName(int point) const
{
    return point >= 0 && point < SymbolPoints ? outputSymbolNames_[point] : QString();
}

void MemoryLabels::SetInputSymbolName(int point, const QString& name)
{
    if (point >= 0 && point < SymbolPoints)
        inputSymbolNames_[point] = name;
}

void MemoryLabels::SetOutputSymbolName(int point, const QString& name)
{
    if (point >= 0 && point < SymbolPoints)
        outputSymbolNames_[point] = name;
}

void MemoryLabels::SetMemLabel(int address, const QString& name, const QString& defType, int count)
{
    const int end = dataMemoryEnd_;
    if (address < 0 || address > end || defType == u"DEFSEM")
        return;
    const int width = elementWidth(defType);
    if (width == 0) {
        ErrorBox(QStringLiteral("Internal error 111123-1: Unknown Typ in SetMemLabel. Please report to Morva."));
        return;
    }
    if (dataMemoryLabels_.size() < end + 1)
        dataMemoryLabels_.resize(end + 1);
    // A count below 2 gives one label without an index. The cap keeps the highest index within
    // qint16.
    const int last = count >= 2 ? qMin(count - 1, 32767) : 0;
    for (int e = 0; e <= last; ++e) {
        // DEFWORD at 100 with count 3 labels 100, 102 and 104; elements past the end of the memory
        // get no label.
        const qint64 a = address + qint64(e) * width;
        if (a > end)
            break;
        DataMemoryLabel& record = dataMemoryLabels_[a];
        record.label = last == 0 ? name : name + u'(' + QString::number(e) + u')';
        record.defType = defType;
        record.highestIndex = qint16(last);
    }
}

void MemoryLabels::ClearFEquList()
{
    fEquList_.clear();
    fEquIndex_.clear();
    fEquIndexed_ = true;
}

void MemoryLabels::AddFEquEntry(const QString& entry)
{
    const qsizetype at = fEquList_.size();
    fEquList_ += entry;
    if (!fEquIndexed_)
        return;
    // "[" NAME "]" value: with no other bracket, a key can only be found where an entry starts.
    const qsizetype close = entry.indexOf(u']');
    // A bracket inside a name or value could let a key match in the middle of an entry, which the
    // index cannot know. One such entry therefore gives up the index until ClearFEquList.
    if (!entry.startsWith(u'[') || close < 0 || entry.indexOf(u'[', 1) >= 0 || entry.indexOf(u']', close + 1) >= 0) {
        fEquIndexed_ = false;
        fEquIndex_.clear();
        return;
    }
    // A later entry of the name does not replace the first.
    const QString key = entry.left(close + 1);
    if (!fEquIndex_.contains(key))
        fEquIndex_.insert(key, at);
}

qsizetype MemoryLabels::FindFEqu(const QString& key) const
{
    const bool plainKey = key.size() >= 2 && key.startsWith(u'[') && key.endsWith(u']')
        && key.indexOf(u'[', 1) < 0 && key.indexOf(u']') == key.size() - 1;
    if (!fEquIndexed_ || !plainKey)
        return fEquList_.indexOf(key);
    return fEquIndex_.value(key, -1);
}

void MemoryLabels::ClearSymbolLabels()
{
    for (QString& s : inputSymbolNames_)
        s.clear();
    for (QString& s : outputSymbolNames_)
        s.clear();
    if (dataMemoryEnd_ > 0) {
        // Only the label text goes; defType and highestIndex keep their last values.
        for (DataMemoryLabel& record : dataMemoryLabels_)
            record.label.clear();
        ++dataMemoryLabelsCleared_;
    }
}

} // namespace morva
