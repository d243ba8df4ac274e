#pragma once
// The main window's status fields and mode word, worked out from the state of the active editor
// window: the mode field ("Run", "R/O", "Ins", "Ovr") with its red back colour, the caret
// position, and the main window's caption ("RUN", "Read Only", "EDIT").
#include <QString>

namespace morva {

struct StatusBarInput {
    bool anyDocumentOpen = false;
    bool isRunning = false;  // the simulator's Go is running
    bool readOnly = false;   // the active window's editor control is read-only
    bool insertMode = true;  // typing inserts
    int line = 0;            // caret line, 0-based
    int column = 0;          // caret column, 0-based
    bool inTaskQueue = false;
};

struct StatusBarTexts {
    bool blank = true;      // no document: both fields empty, the caption "EDIT" (no mode is left)
    QString insertText;     // labelInsert
    QString caption;        // the main window's caption (the mode word)
    bool opaque = false;    // labelInsert shows its red back colour
    QString positionText;   // labelPosition
};

// The first of running, read-only, insert and overwrite decides the mode.
StatusBarTexts UpdateStatusBar(const StatusBarInput& input);

// The main window's mode words.
inline const QString ModeEdit = QStringLiteral("EDIT");
inline const QString ModeReadOnly = QStringLiteral("Read Only");
inline const QString ModeRun = QStringLiteral("RUN");
inline const QString ModeAutoBack = QStringLiteral("AUTOBACK");

} // namespace morva
