#pragma once
// The character display window (frmLCD): its name, its settings section and its requests, for the
// callers that reach it by name:
// Run > Reset, the settings reader and writer, the Window menu and tests. Numbers travel as one
// character whose code is the number, the bar graph's as decimal text. Every request closes an
// open character map or custom-character editor first and answers the result of the latest
// display-type request.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString DisplayWindowName = QStringLiteral("frmLCD");
inline const QString DisplaySettingsSection = QStringLiteral("[LCD]");

enum LcdRequest : int {
    LcdResetPeripheral = 0,
    LcdLoadSettings = RequestLoadSettings,
    LcdSaveSettings = RequestSaveSettings,
    LcdRememberVisibility = 3,
    LcdSetDisplayType = 4,        // args(1) chr type
    LcdClearDisplay = 5,
    LcdCursorOn = 6,
    LcdCursorOff = 7,
    LcdCursorBlink = 8,
    LcdMoveCursor = 9,            // args(1) chr row, args(2) chr column
    LcdWriteTextRequest = 10,     // args(1) the text
    LcdWriteDayMaskRequest = 11,  // args(1) chr mask, args(2) chr day number
    LcdGetCursor = 12,            // args(1..3) receive chr row, column and cursor mode
    LcdDrawBarGraph = 13,         // args(1) value, args(2) width in dot columns, decimal
    LcdLoadCustomCharacters = 14, // args(2) the bytes (args(1) is not read)
};

} // namespace morva
