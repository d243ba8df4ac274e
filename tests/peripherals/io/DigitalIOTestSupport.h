#pragma once
// The digital I/O model with counting timers, and what it told the parts around it: the output
// images to the board link, the input-7 edges to the register window's counter and the refreshes
// of the program's symbols.
#include "support/SessionInstructions.h"
#include "peripherals/io/core/DigitalIO.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/RequestCodes.h"
#include "support/StateResets.h"
#include "simulator/core/run/RunFlag.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace morva::test {

class CountingTimers : public TimerTicks {
public:
    void TickTimers() override { ++ticks; }
    int ticks = 0;
};

class RecordingIOLinks : public Input7Counter, public BoardOutputLink, public IoSymbolRefresh {
public:
    void CountInput7Edge() override { ++input7Edges; }
    void SetBoardOutputs(const QByteArray& bits) override { pushed.append(bits); }
    bool BoardConnected() const override { return connected; }
    void RefreshSymbols() override { ++symbolRefreshes; }
    void Clear() { *this = RecordingIOLinks(); }

    int input7Edges = 0;
    QList<QByteArray> pushed; // oldest first
    int symbolRefreshes = 0;
    bool connected = false;
};

class DigitalIOTest : public testing::Test {
protected:
    DigitalIOTest()
    {
        test::SessionInstructions().SetCurrentDialect(5);
        io.Connect({.counter = &links, .board = &links, .symbols = &links, .run = &run, .tutorial = &tutorial,
                    .programRun = &programRun});
    }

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
    QList<QByteArray> Pushed() const { return links.pushed; }
    int Input7Edges() const { return links.input7Edges; }
    bool Output(int i) const { return io.IoState().OutputState[size_t(i)]; }
    KeyLatch Latch(int i) const { return io.IoState().KeyLatches[size_t(i)]; }

    RecordingIOLinks links;
    RunFlag run;
    TutorialFlags tutorial;
    // The run whose command line the tests set.
    ProgramRun programRun{State().shell};
    CountingTimers timers;
    NoAnalogInputLinks analog;
    CurrentBoard board{test::SessionInstructions()};
    DigitalIO io{timers, analog, test::SessionLabels(), board};
    CallArgs args;
};

} // namespace morva::test
