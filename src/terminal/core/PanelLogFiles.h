#pragma once
// Log files that a board program keeps on the PC through the panel: it opens a log by base name
// and naming mode, asks for a new file, builds a record from text, time and date stamps, and
// writes the record as one line. Up to 20 logs are kept apart by file control blocks, taken in
// order and never given back during a run. All logs go into the HMI log folder of the
// terminal's options.
//
// File names: the root; with the date bit of the mode "-_yyMMdd"; with the number bit "_-" and
// the sequence number as five digits; then the extension (".log" when the base name has none).
// Temp on 26 March 2015 with number 3: mode 0 Temp.log, 1 Temp-_150326.log, 2 Temp_-00003.log,
// 3 Temp-_150326_-00003.log.
//
// A base name comes from the board, so it must be a plain file name: no folder separators, no
// "..", no drive or colon, no control characters, a name before the extension and at most
// LogBaseNameMost characters. Anything else is refused with a box that names it.
#include "shell/core/services/RepeatedBoxes.h"
#include "terminal/core/TerminalLogFile.h"
#include "terminal/core/TerminalOptions.h"

#include <QString>
#include <array>

namespace morva {

inline constexpr int LogFcbCount = 20;
inline constexpr qint32 LogFileNumberMost = 99999;
inline constexpr int LogBaseNameMost = 100;
// The most characters a record gathers before it is written: a board that adds to a record and
// never writes it must not grow the program. What comes beyond is dropped, told once a run.
inline constexpr qsizetype LogRecordMost = qsizetype(1) << 20;

// The naming mode's bits.
namespace LogMode {
inline constexpr int Dated = 1;
inline constexpr int Numbered = 2;
} // namespace LogMode

struct LogFcb {
    QString Root; // empty: the block is vacant
    QString Extension;
    bool NewFile = false;
    int Mode = 0;
    QString DateStamp;
    qint32 FileNumber = 0;
    QString Pending;
    // A record has gone to the file the block names now.
    bool Written = false;
    // Messages were lost since the last record was written: the line the next one writes first
    // (empty: none).
    QString DroppedMark;
    // Messages were lost since the last record was written: the record that the next write
    // ends may lack its start (or be nothing but its end), so it is not written.
    bool RecordCut = false;
};

// Shows the log folder when it changes here (the folder browser).
class LogFolderView {
public:
    virtual ~LogFolderView() = default;
    virtual void ShowLogFolder(const QString& folder) = 0;
};

inline const QString FolderPrompt = QStringLiteral(
    "Select a folder for log files to be written, ideally a folder under My Documents or on your desktop. Vista, "
    "Win7 and later may block writing to other places.");
inline const QString NoFolderOnOpen = QStringLiteral(
    "Unable to open file folder for logging. Logging will be inhibited. You can select a folder in the settings tab.");
inline const QString NoFolderOnNewFile = QStringLiteral(
    "Unable to open file folder for logging. Logging will be inhibited.  You can select a folder in the settings "
    "tab.");
inline const QString MissingModeTitle = QStringLiteral("Missing logging mode");
inline const QString NoFcbTitle = QStringLiteral("Log file allocation problem");
inline const QString NotOpenTitle = QStringLiteral("Logging error.");
inline const QString RefusedNameTitle = QStringLiteral("Log file name refused");
inline const QString LongRecordTitle = QStringLiteral("Log record too long");

class PanelLogFiles {
public:
    explicit PanelLogFiles(TerminalOptions* options)
        : options_(options)
    {
    }

    void AttachOptions(TerminalOptions* options) { options_ = options; }
    void AttachView(LogFolderView* view) { view_ = view; }

    // The operations of the board's messages.
    void doHMIFileOpen(const QString& baseName, const QString& mode);
    void doHMINewFile(const QString& baseName);
    void DoHMILog(const QString& text);
    void DoHMILogTime();
    void DoHMILogDate();
    void doHMILogWrite();
    // Messages from the board were lost (dropped at the port's bound): a record begun before is
    // never joined to parts sent after the gap, so it goes, and so does the record that each
    // log's next write ends, since its start may have been lost in the gap; each log that was
    // open marks the place with DroppedRecordsLine: at once in the file it has written to, else
    // before its first record.
    void MarkRecordsLost();
    // The terminal's session ended: a record begun is dropped, never ended by what the next
    // session brings; with bytes lost, each log that was open marks the place as above, with
    // ClosedSessionLine. The next session's first record is written whole.
    void EndSession(bool bytesLost);

    // Asks for the folder when none is set, or always with force; true when one is set then.
    bool CreateLogDir(bool force);
    const QString& MyLogFolder() const { return options_->hmiLogFolder; }

    int GetFCB(const QString& baseName) const;
    int NextVacantFCB() const;
    int CreateFCB(const QString& baseName, int mode);
    void InitialiseFCB(int index, const QString& baseName, int mode);
    // The last sequence number in use for prefix + five digits + extension in the log folder,
    // searched upwards by thousands and then downwards by ones; 0 when none is found.
    qint32 FindFreeFile(const QString& prefix, const QString& extension) const;
    // The file name of the current block.
    QString BuildLogFileName() const { return fileName(fcbs_[current_]); }

    // Name parts: the 1-based position of the last ".", or -1; the text before it (the whole
    // name without a dot); from the dot on (empty without a dot or with the dot last).
    static int FindDot(const QString& name);
    static QString GetRoot(const QString& name);
    static QString GetExtension(const QString& name);
    // The number as exactly five digits.
    static QString strFileNum(qint32 number);
    // True for a base name that may name a file in the log folder.
    static bool IsPlainLogName(const QString& name);
    // The mode of an open request's text: the two low bits of the number rounded to a whole one;
    // NoLogMode for a text that is no plain number, BadLogMode for one too large to round.
    static constexpr int NoLogMode = -1;
    static constexpr int BadLogMode = -2;
    static int ModeOfText(const QString& text);

    const LogFcb& Fcb(int index) const { return fcbs_.at(index); }
    int CurrentFCB() const { return current_; }
    bool LogFileOpen() const { return logFileOpen_; }
    // Set when a request found no folder and the user chose none; open and new-file requests
    // then do nothing until a folder is set.
    bool LoggingInhibited() const { return inhibited_ && MyLogFolder().isEmpty(); }

private:
    QString logPath(const QString& fileName) const;
    static QString fileName(const LogFcb& fcb);
    bool refuseName(const QString& baseName);
    // Each log that was open drops its record begun and marks the place of lost records with
    // the line.
    void markGap(const QString& line);
    bool stillInhibited();

    TerminalOptions* options_;
    LogFolderView* view_ = nullptr;
    std::array<LogFcb, LogFcbCount> fcbs_{};
    int current_ = 0;
    bool logFileOpen_ = false;
    bool inhibited_ = false;
    // A record that could not be written has been told of.
    bool writeFailureReported_ = false;
    bool recordsLost_ = false; // since the last record written
    // A record cut at LogRecordMost has been told of.
    bool longRecordReported_ = false;
    // The boxes that the board's requests raise: one of each title while it is up, whatever
    // name each request gives; the box that tells how many more came names the first few.
    RepeatedBoxes boxes_;
};

} // namespace morva
