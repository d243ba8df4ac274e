#pragma once
// The simulated real-time clock: set from the PC clock at every processor reset, then one second
// further each time the PC clock's second changes (the register window's tmrRTC looks every
// 200 ms, also while a program waits). The staging registers, the event table and the event
// boxes are the program's and the user's: a reset leaves them alone. The clock frame shows the
// staging registers, not the clock.
#include "simulator/core/ports/SimulatorPorts.h"

#include <QString>

namespace morva {

// The window that shows the clock frame and the event boxes.
class RtcClockView {
public:
    virtual ~RtcClockView() = default;
    // The frame's texts changed: repaint them from FrameTexts() at the next frame.
    virtual void ClockFrameChanged() = 0;
    // An instruction unticked an event box.
    virtual void EventBoxesChanged() = 0;
};

// The three labels of the clock frame.
struct RtcFrameTexts {
    QString time;      // hh, mm and ss as two digits, joined by ":" (time mode) or "-" (date mode)
    QString dayNumber; // dn
    QString dayMask;   // one letter per weekday, DayMaskText of dm and dn
};

class RtcClock : public RealTimeClock {
public:
    static constexpr int TimerIntervalMs = 200;

    void AttachView(RtcClockView* view) { view_ = view; }

    // RealTimeClock
    void SetClockFromPc() override;
    void ShowClockFrame() override;
    RtcRegisters& Registers() override { return registers_; }
    bool TakeEvent(int n) override;

    // The clock timer: when the PC's time of day (to the second) differs from the one last
    // seen, the clock gains one second.
    void ClockTimerTick();

    // The boxes as the user ticks them.
    bool EventBox(int n) const;
    void SetEventBox(int n, bool ticked);

    RtcFrameTexts FrameTexts() const;
    const RtcTime& Clock() const { return registers_.clock; }

private:
    void advanceOneSecond();

    RtcRegisters registers_;
    bool boxes_[RtcEventCount] = {};
    QString lastPcTime_; // "HHMMSS"
    RtcClockView* view_ = nullptr;
};

// A value as at least two digits ("05", "123", "-05").
QString TwoDigits(int value);

} // namespace morva
