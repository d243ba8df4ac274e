#pragma once
// What the comms monitor makes of its boxes: the frame its Rx button injects, the bytes its Tx
// button sends, the timer groups its SetTimers button asks for, and its port-state line.
#include <QByteArray>
#include <QString>
#include <optional>

namespace morva {

class SerialPortControl;

inline constexpr int MonitorMostGroups = 128;

// The simulated-receive box keeps this many lines at the most, the newest: a board that floods
// the link with bad frames cannot make it grow without end.
inline constexpr int MonitorMostLines = 2000;

// The text appended to what the box held, less its oldest lines beyond MonitorMostLines.
void AppendMonitorLines(QString& box, const QString& text);

// Every blank-separated group (line breaks do not separate) read as its leading hex digits (0
// when there are none; above FF only the low eight bits), the check byte appended, escaped and
// framed in FF. The header byte is taken as typed. Nothing, with the reason, for more than 128
// groups.
std::optional<QByteArray> MonitorRxFrame(const QString& text, QString& refusal);

// The three SetTimers boxes as one byte each (leading decimal digits, blanks ignored, 0 for
// none). Nothing, with the reason, when a number is above 255.
std::optional<QByteArray> MonitorTimerGroups(const QString& box0, const QString& box1, const QString& box2,
                                             QString& refusal);

// "Comm1:  .Open=True .Settings=9600,n,8,1".
QString MonitorPortLine(const SerialPortControl& port);

} // namespace morva
