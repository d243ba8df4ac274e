#pragma once
// What the executor needs of the character display: its requests, each closing an open map or
// editor view of the display first and answering the result of the latest display-type request
// (0 while a supported type is in force, -2 after an unsupported one). The display model
// implements it (display/core/LcdModel).
#include <QByteArray>

namespace morva {

class DisplayPort {
public:
    virtual ~DisplayPort() = default;

    // The display type; an unsupported one is reported in the display's own error box.
    virtual int SetType(int type) = 0;
    virtual int Clear() = 0;
    virtual int CursorOn() = 0;
    virtual int CursorOff() = 0;
    virtual int CursorBlink() = 0;
    // Row and column from 0, not tested against the display's size.
    virtual int MoveCursor(int row, int column) = 0;
    // Each byte is one cell's code; no code has a control meaning.
    virtual int Write(const QByteArray& text) = 0;
    // The seven-letter day text of the mask (bit 0 Monday), today's letter marked.
    virtual int WriteDayMask(int mask, int dayNumber) = 0;
    // The cursor's row and column and the cursor mode last asked (0 off, 1 on, 2 blink).
    virtual int GetCursor(int& row, int& column, int& mode) = 0;
    // A bar of value dot columns in a field of width dot columns at the cursor.
    virtual int BarGraph(int value, int width) = 0;
    // The eight custom characters, 8 bytes each.
    virtual int LoadCustomCharacters(const QByteArray& bytes) = 0;
    // Whether the display window is shown.
    virtual bool IsShown() const = 0;
};

} // namespace morva
