#pragma once
// The live memory link (the MorvaLink panel of the communications window): a window of up to 16
// bytes of the running board's data memory, read on demand or every 50 ms to 5 s into the
// simulated data memory, written back from it, logged to "MorvaLinkData.txt"; and the
// permanent-memory view's rows. The panel's widgets show this and forward their input here.
// Bytes fetched from the board show the data-memory and floating-point windows.
#include "comms/core/LiveDataSink.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

class CommsLink;
class DataMemory;
class HasPlacement;

class LiveMemory : public LiveDataSink {
public:
    static constexpr int LiveMaxCount = 16;
    static inline const QString LogFileName = QStringLiteral("MorvaLinkData.txt");
    static const QList<int>& Intervals(); // 50 ms to 5 s

    // floatingPoint: the floating-point window's placement, shown with the data memory's.
    LiveMemory(CommsLink& link, DataMemory& memory, HasPlacement& floatingPoint);

    int LiveStart() const { return liveStart_; }
    int LiveEnd() const { return liveEnd_; }
    int LiveInterval() const { return liveInterval_; }
    int Count() const { return liveEnd_ - liveStart_ + 1; }
    // The last data-memory address the board has (the panel's top).
    int Top() const;

    // Typed addresses: the nearest whole number (halves to even), brought into 0..top.
    void SetLiveStart(const QString& text);
    void SetLiveEnd(const QString& text);
    // The up-down buttons of the start and of the count.
    void StartUp();
    void StartDown();
    void CountUp();
    void CountDown();
    void IntervalUp();
    void IntervalDown();

    // "16 bytes" and "1.0S".
    QString CountText() const;
    QString IntervalText() const;
    static QString IntervalText(int ms);

    // Get and each auto tick: event "G" with start and count, while a port is chosen and the
    // panel is shown.
    void RequestLiveFetch(bool panelShown);
    // Put: the simulated bytes of the window to the board (E0 03 start bytes), in every state.
    void Put(bool panelShown);
    // Perm with the keys held at the mouse press: only Shift alone sends 80 02.
    void PermStore(bool shift, bool ctrl, bool alt);

    bool logging = false; // chkMLLog
    QString LogPath() const;
    void ClearLog();

    void LiveDataFromBoard(const QByteArray& startAndData) override;

private:
    void ClampWindow();

    CommsLink& link_;
    DataMemory& memory_;
    HasPlacement& floatingPoint_;
    int liveStart_ = 0;
    int liveEnd_ = 15;
    int liveInterval_ = 1000;
    bool logFailureReported_ = false;
    bool logRecordsLost_ = false; // since the last line written
};

// The permanent-memory view of a dump (indicator byte, then data): the status label's text
// (empty: leave it as it is) and the rows, in the display radix (none unless the indicator
// is 0 or 1).
struct PermDumpView {
    QString status;
    QStringList rows;
};
PermDumpView ShowPermDump(const QByteArray& dump, int radix);

} // namespace morva
