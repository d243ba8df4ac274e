#pragma once
// What the executor needs of the small device windows: the on-board quadrature counter, the
// serial-device (TSP) status panel and the network status window. Their models implement them
// (peripherals/devices/core: QuadratureCounter, SerialDeviceStatus, NetworkStatus).
#include <QString>

namespace morva {

// The quadrature counter's channel 0 as its count box holds it.
class QuadratureCounterPort {
public:
    virtual ~QuadratureCounterPort() = default;
    // The count box's text.
    virtual QString CountText() const = 0;
    // The text goes to the count box, whose rule keeps the count in range (a refused text leaves
    // the count as it was).
    virtual void SetCountText(const QString& text) = 0;
    // True when the "Miscount" box was ticked; it is cleared in either case.
    virtual bool TakeMiscount() = 0;
};

// The counter's cells, made at start-up (the rate box set to "1000").
class QuadratureCells {
public:
    virtual ~QuadratureCells() = default;
    virtual void CreateQuadratureCells() = 0;
};

// The serial-device status panel: 0 Idle, 1 Busy, 2 Data, 3 Err.
class TspStatusPort {
public:
    virtual ~TspStatusPort() = default;
    // A transfer starts: a shown panel in the normal state goes Busy, a minimised one Idle.
    virtual void BeginTransfer() = 0;
    // The status the device reports; a minimised panel goes Idle and reports 0.
    virtual int GetTspStatus() = 0;
};

// The network's status as the user presets it.
class NetworkStatusPort {
public:
    virtual ~NetworkStatusPort() = default;
    // The network starts (in automatic mode the idle-poll flag is cleared) or stops (ticked).
    virtual void Start() = 0;
    virtual void Stopp() = 0;
    // 255 when the idle-poll flag is ticked, else 0.
    virtual int Idle() const = 0;
    // The texts the user typed in the three boxes.
    virtual QString PollCountText() const = 0;
    virtual QString ErrorCountText() const = 0;
    virtual QString ComErrText() const = 0;
};

} // namespace morva
