#pragma once
// The terminal's choices that last from one run to the next: the baud and character options with
// the communication settings text built from their captions, the receive view, the ten transmit
// lines, the log boxes and the log file names, and their lines in the [TERMINAL] section.
#include "shell/core/settings/SettingsSection.h"

#include <QString>
#include <QStringList>
#include <array>

namespace morva {

inline constexpr int BaudOptionCount = 8;
inline constexpr int CharOptionCount = 5;
inline constexpr int DefaultBaudIndex = 7;
inline constexpr int DefaultCharIndex = 0;
inline constexpr int TransmitLineCount = 10;

// The option buttons' captions, in index order.
const QStringList& BaudCaptions();
const QStringList& CharCaptions();
// "38400" from "7:38400", "N,8,1" from "0: N,8,1"; empty for an index with no option.
QString BaudText(int index);
QString FormatText(int index);
// The baud text, "," and the format text: "38400,N,8,1".
QString CommSettingsText(int baudIndex, int charIndex);

enum class RxView { Unchosen, Ascii, Hex };

inline const QString DefaultAsciiLogFile = QStringLiteral("ASCII_logfile.log");
inline const QString DefaultHexLogFile = QStringLiteral("Hex_logfile.log");
inline const QString DefaultTraceFile = QStringLiteral("HMI_tracefile.txt");

struct TerminalOptions {
    RxView rxView = RxView::Unchosen; // unchosen shows the hex view
    std::array<QString, TransmitLineCount> txLines;
    int baudIndex = DefaultBaudIndex;
    int charIndex = DefaultCharIndex;
    bool logAscii = false;
    bool logHex = false;
    bool logHmi = false;
    bool logSent = false;
    QString hmiLogFolder;
    QString hmiTraceFile = DefaultTraceFile;
    QString asciiLogFile = DefaultAsciiLogFile;
    QString hexLogFile = DefaultHexLogFile;
};

// Appends the section's lines after the placement lines, in the section's order.
void WriteTerminalOptions(const TerminalOptions& options, SettingsWriter& section);
// Reads the rest of the section, from the reader's index on, into the options. An
// unknown key, and a baud or character index with no option, become the invalid item (the index
// keeps its value); a receive or transmit format other than "ASCII" or "HEX" shows the
// "Bad format specifier in ini file " box and reading goes on.
void ReadTerminalOptions(TerminalOptions& options, SettingsReader& section);

} // namespace morva
