#pragma once
// The state of the simulated real-time clock: the clock itself, the staging registers through
// which the program reads and writes it, and the table of its eight events.
namespace morva {

inline constexpr int RtcEventCount = 8;

// The clock as the simulated board keeps it.
struct RtcTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayNumber = 0; // 0 Monday .. 6 Sunday
    int year = 0;      // two digits
    int month = 0;
    int day = 0;       // of the month
};

// The registers the RTC instructions work on. After RTCREADTIME hh, mm and ss hold hour, minute
// and second (time mode); after RTCREADDATE year, month and day (date mode).
struct RtcStaging {
    int hh = 0;
    int mm = 0;
    int ss = 0;
    int dn = 0;            // day number
    int dm = 0;            // day mask: bit 0 Monday .. bit 6 Sunday
    bool timeMode = false; // the frame joins hh, mm and ss with ":" in time mode, "-" in date mode
};

struct RtcEvent {
    int hour = 0;
    int minute = 0;
    int dayMask = 0;
};

struct RtcRegisters {
    RtcTime clock;
    RtcStaging staging;
    RtcEvent events[RtcEventCount];
};

} // namespace morva
