/*
 * Passes the board's output and input bitmaps unchanged to the digital I/O object, which must
 * outlive this one.
 */
#include "comms/core/DigitalIOBoardPoints.h"

#include "peripherals/io/core/DigitalIO.h"

namespace morva {

void DigitalIOBoardPoints::OutputsFromBoard(const QByteArray& bitmap)
{
    io_.OutputsFromBoard(bitmap);
}

void DigitalIOBoardPoints::InputsFromBoard(const QByteArray& bitmap)
{
    io_.InputsFromBoard(bitmap);
}


} // namespace morva
