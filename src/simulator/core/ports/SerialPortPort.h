#pragma once
// What the executor needs of the simulated serial port: the transmit side that the print
// instructions send to, and the receive buffer that the serial-port instructions read. Bytes are
// one character per byte. The simulated serial port's model implements it
// (peripherals/devices/core/SimSerialPort); Run > Reset calls its Reset.
#include <QByteArray>
#include <QString>

namespace morva {

// The simulated serial port's own reset (Run > Reset): the transmitted side is emptied.
class SerialPortReset {
public:
    virtual ~SerialPortReset() = default;
    virtual void Reset() = 0;
};

class SerialPortPort : public SerialPortReset {
public:
    // What the program sends.
    virtual void TransmitText(const QByteArray& bytes) = 0;
    // Free room in the transmit holding buffer (100 less what it holds).
    virtual int ComTx_Space() const = 0;
    // The 0-based position of the first received byte with the code; 255 when there is none.
    virtual int COMRX_FindXInBuf(int code) const = 0;
    // The first count bytes leave the receive buffer (all of them when it holds no more).
    virtual void DeleteXCharacters(int count) = 0;
    // The first received byte, taken; -1 when there is none.
    virtual int ComRx_ReadOne() = 0;
    // The received byte at the 0-based position, left in place; -1 when there is none.
    virtual int ComRx_Peek(int position) const = 0;
    virtual int COMRX_BufLen() const = 0;
    // A decimal number taken from the front, looking at most at the first count bytes; "NaN"
    // when it has no digit.
    virtual QString COMRX_fGetNum(int count) = 0;
    // One or two hex digits taken after leading blanks; -1 when there is no digit.
    virtual int ComRx_GetHex() = 0;
    // Leading bytes with the code taken; their number.
    virtual int COMRX_Trim(int code) = 0;
    // 1 receive buffer full, 2 receive buffer empty, 4 holding buffer full, 8 holding buffer empty.
    virtual int COM_Flags() const = 0;
    virtual QByteArray GetRxBuffer() const = 0;
};

} // namespace morva
