#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/ErrorBox.h"

#include <algorithm>

namespace morva {

namespace {

constexpr int SymbolPoints = 101; // inputs and outputs 0 to 100

struct MemoryLabelTable {
    int dataMemoryEnd = 0;
    QList<DataMemoryLabel> dataMemoryLabels;
    int dataMemoryLabelsCleared = 0;
    QString inputSymbolNames[SymbolPoints];
    QString outputSymbolNames[SymbolPoints];
};

MemoryLabelTable& table()
{
    static MemoryLabelTable labels;
    return labels;
}

bool isSymbolPoint(int point)
{
    return point >= 0 && point < SymbolPoints;
}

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

int DataMemoryEnd()
{
    return table().dataMemoryEnd;
}

void SetDataMemoryEnd(int lastAddress)
{
    table().dataMemoryEnd = qint16(lastAddress);
}

void ResizeDataMemoryLabels(int lastAddress)
{
    SetDataMemoryEnd(lastAddress);
    table().dataMemoryLabels = QList<DataMemoryLabel>(std::max(0, lastAddress + 1));
}

const QList<DataMemoryLabel>& DataMemoryLabels()
{
    return table().dataMemoryLabels;
}

int DataMemoryLabelsCleared()
{
    return table().dataMemoryLabelsCleared;
}

QString InputSymbolName(int point)
{
    return isSymbolPoint(point) ? table().inputSymbolNames[point] : QString();
}

QString OutputSymbolName(int point)
{
    return isSymbolPoint(point) ? table().outputSymbolNames[point] : QString();
}

void SetInputSymbolName(int point, const QString& name)
{
    if (isSymbolPoint(point))
        table().inputSymbolNames[point] = name;
}

void SetOutputSymbolName(int point, const QString& name)
{
    if (isSymbolPoint(point))
        table().outputSymbolNames[point] = name;
}

void SetMemLabel(int address, const QString& name, const QString& defType, int count)
{
    MemoryLabelTable& memory = table();
    const int end = memory.dataMemoryEnd;
    if (address < 0 || address > end || defType == u"DEFSEM")
        return;
    const int width = elementWidth(defType);
    if (width == 0) {
        ErrorBox(QStringLiteral("Internal error 111123-1: Unknown Typ in SetMemLabel. Please report to Morva."));
        return;
    }
    if (memory.dataMemoryLabels.size() < end + 1)
        memory.dataMemoryLabels.resize(end + 1);
    const int last = count >= 2 ? qMin(count - 1, 32767) : 0;
    for (int e = 0; e <= last; ++e) {
        const qint64 a = address + qint64(e) * width;
        if (a > end)
            break;
        DataMemoryLabel& record = memory.dataMemoryLabels[a];
        record.label = last == 0 ? name : name + u'(' + QString::number(e) + u')';
        record.defType = defType;
        record.highestIndex = qint16(last);
    }
}

void ClearSymbolLabels()
{
    MemoryLabelTable& state = table();
    for (QString& s : state.inputSymbolNames)
        s.clear();
    for (QString& s : state.outputSymbolNames)
        s.clear();
    if (state.dataMemoryEnd > 0) {
        for (DataMemoryLabel& record : state.dataMemoryLabels)
            record.label.clear();
        ++state.dataMemoryLabelsCleared;
    }
}

void ClearSpareArrays()
{
}

void ResetMemoryLabels()
{
    table() = MemoryLabelTable();
}

} // namespace morva
