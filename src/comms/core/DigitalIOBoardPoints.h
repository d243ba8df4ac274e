#pragma once
// The board's points as the link reads them, handed to the simulated digital I/O.
#include "comms/core/LinkServices.h"

#include <QByteArray>

namespace morva {

class DigitalIO;

// The board's points go to the simulated I/O (its requests 6 and 7).
class DigitalIOBoardPoints : public BoardPointsSink {
public:
    explicit DigitalIOBoardPoints(DigitalIO& io)
        : io_(io)
    {
    }
    void OutputsFromBoard(const QByteArray& bitmap) override;
    void InputsFromBoard(const QByteArray& bitmap) override;

private:
    DigitalIO& io_;
};

} // namespace morva
