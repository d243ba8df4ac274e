#pragma once
// Recording stand-ins of the peripherals' interfaces for tests and benchmarks.
#include "instructions/core/NumberDisplay.h"
#include "peripherals/devices/core/FloatAnalogPort.h"
#include "peripherals/io/core/FloatVariableRefresh.h"

#include <QList>
#include <QPair>
#include <QString>

namespace morva {

class StandInFloatVariableRefresh : public FloatVariableRefresh {
public:
    void RefreshFloatVariables(int address, int count) override { calls.append({address, count}); }
    QString FormatOne(int b1, int b2, int b3, int b4) const override { return IeeeFloatText(b1, b2, b3, b4); }
    QList<QPair<int, int>> calls; // address and count, oldest first
};

class StandInFloatAnalog : public FloatAnalogPort {
public:
    QString ReadAnalogInput(int, QString& value) override
    {
        value = QStringLiteral("0");
        return QString();
    }
    QString WriteAnalogOutput(int channel, const QString& value) override
    {
        outputs.append({channel, value});
        return QString();
    }

    QList<QPair<int, QString>> outputs; // channel and value text, oldest first
};

} // namespace morva
