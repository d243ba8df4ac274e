#pragma once
// What the link tests on a pseudo-terminal share: letting bytes cross the line, ticking the link,
// and the parts of the link they do not look at.
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/ProgramDownload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace morva::test {

// Lets bytes cross both ways until the line has been quiet for quietPasses passes (2 s at most).
inline void SettleLine(SimulatedBoard& board, CommsLink& link, int quietPasses = 5)
{
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 last = -1;
    int quiet = 0;
    while (elapsed.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = board.activity;
        if (now == last && board.pending == 0 && link.Port().BytesWaiting() == 0) {
            if (++quiet >= quietPasses)
                return;
        } else {
            quiet = 0;
        }
        last = now;
        QThread::usleep(quietPasses > 2 ? 1000 : 200);
    }
}

// Ticks, letting the line settle after each, until the condition holds; the number of ticks
// given, or -1 after mostTicks.
inline int TicksUntil(SimulatedBoard& board, CommsLink& link, const std::function<bool()>& done, int mostTicks,
                      int quietPasses = 5)
{
    for (int ticks = 1; ticks <= mostTicks; ++ticks) {
        link.Tick();
        SettleLine(board, link, quietPasses);
        if (done())
            return ticks;
    }
    return -1;
}

class NoBoardPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

// The progress box: what it showed; the user closes it by clearing visible.
class RecordingProgressBox : public DownloadProgressBox {
public:
    void ShowProgressBox(const QString& caption) override
    {
        visible = true;
        captions.append(caption);
        progress.clear();
    }
    void SetProgress(int percent) override { progress.append(percent); }
    void HideProgressBox() override { visible = false; }
    bool ProgressBoxVisible() const override { return visible; }

    bool visible = false;
    QStringList captions;
    QList<int> progress;
};

} // namespace morva::test
