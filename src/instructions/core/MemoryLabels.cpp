#include "instructions/core/MemoryLabels.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorBox.h"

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

void SetMemLabel(int address, const QString& name, const QString& defType, int count)
{
    PeripheralState& memory = State().peripherals;
    const int end = memory.DataMemoryEnd;
    if (address < 0 || address > end || defType == u"DEFSEM")
        return;
    const int width = elementWidth(defType);
    if (width == 0) {
        ErrorBox(QStringLiteral("Internal error 111123-1: Unknown Typ in SetMemLabel. Please report to Morva."));
        return;
    }
    if (memory.DataMemoryLabels.size() < end + 1)
        memory.DataMemoryLabels.resize(end + 1);
    const int last = count >= 2 ? qMin(count - 1, 32767) : 0;
    for (int e = 0; e <= last; ++e) {
        const qint64 a = address + qint64(e) * width;
        if (a > end)
            break;
        DataMemoryLabel& record = memory.DataMemoryLabels[a];
        record.label = last == 0 ? name : name + u'(' + QString::number(e) + u')';
        record.defType = defType;
        record.highestIndex = qint16(last);
    }
}

void ClearSymbolLabels()
{
    PeripheralState& state = State().peripherals;
    for (QString& s : state.InputSymbolNames)
        s.clear();
    for (QString& s : state.OutputSymbolNames)
        s.clear();
    if (state.DataMemoryEnd > 0) {
        for (DataMemoryLabel& record : state.DataMemoryLabels)
            record.label.clear();
        ++state.DataMemoryLabelsCleared;
    }
}

void ClearSpareArrays()
{
}

} // namespace morva
