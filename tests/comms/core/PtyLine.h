#pragma once
// What the link tests on a pseudo-terminal share: letting bytes cross the line, ticking the link,
// and the parts of the link they do not look at.
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkStatus.h"
#include "comms/core/ProgramDownload.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QTimer>
#include <functional>
#include <memory>

namespace morva::test {

// Runs events until every byte either side wrote has been taken in and answered by the other, and
// no reply of the board is still to come; false when that state has not come in EventWaitMs. The
// wait ends on that state, not on a quiet time: each round blocks until the next event of the line
// or of a timer.
[[nodiscard]] inline bool SettleLine(SimulatedBoard& board, CommsLink& link)
{
    const SerialPortControl& port = link.Port();
    const auto idle = [&] { return board.LineIdle() && port.BytesToSend() == 0 && !link.ReceivePending(); };
    const QDeadlineTimer deadline(EventWaitMs);
    QTimer wake; // ends the last blocking round at the deadline
    wake.setSingleShot(true);
    wake.start(EventWaitMs);
    for (;;) {
        QCoreApplication::processEvents();
        if (idle()) {
            // What the last round posted runs too, so that anything it would send is seen.
            QCoreApplication::processEvents();
            if (idle())
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Ticks the link count times, letting the line settle after each; false when it did not settle.
// Each tick moves the board's clock of late replies on by the tick's interval.
[[nodiscard]] inline bool Ticks(SimulatedBoard& board, CommsLink& link, int count)
{
    for (int tick = 0; tick < count; ++tick) {
        link.Tick();
        board.AdvanceClock(link.Timer1().interval());
        if (!SettleLine(board, link))
            return false;
    }
    return true;
}

// Ticks, letting the line settle after each, until the condition holds; the number of ticks
// given, or -1 after mostTicks or when the line does not settle.
inline int TicksUntil(SimulatedBoard& board, CommsLink& link, const std::function<bool()>& done, int mostTicks)
{
    for (int ticks = 1; ticks <= mostTicks; ++ticks) {
        if (!Ticks(board, link, 1))
            return -1;
        if (done())
            return ticks;
    }
    return -1;
}

// A link made of the parts given, on the board's line: loaded (its port open on the board's
// device) and showing a download's progress in the box given.
inline std::unique_ptr<CommsLink> LinkOnBoardLine(SimulatedBoard& board, const LinkParts& parts, DownloadProgressBox& box)
{
    auto link = std::make_unique<CommsLink>(parts);
    link->SetComPortNumber(board.DevicePath());
    link->Download().SetProgressBox(&box);
    link->Load();
    return link;
}

class NoBoardPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

// The progress box: what it showed; Close() is the user's close.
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
    void Close()
    {
        visible = false;
        emit Cancelled();
    }

    bool visible = false;
    QStringList captions;
    QList<int> progress;
};

} // namespace morva::test
