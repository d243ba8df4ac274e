#pragma once
// The digital I/O model with counting timers, and what it sent through the registry: the output
// images to the board link and the input-7 edges to the register window.
#include "peripherals/io/core/DigitalIO.h"
#include "shell/core/AppState.h"
#include "shell/core/RequestCodes.h"
#include "simulator/core/SimulatorCodes.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace morva::test {

class CountingTimers : public TimerTicks {
public:
    void TickTimers() override { ++ticks; }
    int ticks = 0;
};

class DigitalIOTest : public testing::Test {
protected:
    DigitalIOTest() { State().instructions.CurrentDialect = 5; }

    int Request(int code, std::initializer_list<QString> items)
    {
        args = CallArgs(items);
        return io.CallForm(code, args);
    }
    // The counts as single characters, as the board link sends them.
    void SetBoard(int inputs, int outputs, int keys, int firstKey, const QString& name)
    {
        args = CallArgs{QString(QChar(inputs)), QString(QChar(outputs)), QString(QChar(keys)), QString(QChar(firstKey)), name};
        io.CallForm(IoSetBoardIO, args);
    }
    // The output images sent to the board link, oldest first.
    QList<QByteArray> Pushed() const
    {
        QList<QByteArray> images;
        for (const RecordedCall& call : Windows().UnansweredCalls()) {
            if (call.window == CommsWindowName && call.code == CommsSetBoardOutputs)
                images.append(call.args.at(1).toLatin1());
        }
        return images;
    }
    int Input7Edges() const
    {
        int edges = 0;
        for (const RecordedCall& call : Windows().UnansweredCalls())
            edges += call.window == SimulatorWindows::Register && call.code == VpCountInput7Edge;
        return edges;
    }
    bool Output(int i) const { return io.IoState().OutputState[size_t(i)]; }
    KeyLatch Latch(int i) const { return io.IoState().KeyLatches[size_t(i)]; }

    CountingTimers timers;
    NoAnalogInputLinks analog;
    DigitalIO io{timers, analog};
    CallArgs args;
};

} // namespace morva::test
