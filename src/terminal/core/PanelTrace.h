#pragma once
// The panel's trace: text that the board sends for tracing is collected in a buffer of the last
// 50000 characters, shown in the trace pane unless the pane is frozen, and appended to the trace
// file when "To disk" is ticked. The file name and "To disk" are the terminal's options.
#include "terminal/core/TerminalLogFile.h"
#include "terminal/core/TerminalOptions.h"

#include <QString>
#include <QTime>

namespace morva {

class LogFilePicker;

inline constexpr qsizetype TraceBufferKeep = 50000;

// What the trace pane shows.
class TraceView {
public:
    virtual ~TraceView() = default;
    // The trace to show changed: the view shows ShownText() (the whole trace, with the caret
    // after its last character) when it next paints. It is called for every line: the view
    // copies nothing here.
    virtual void TraceChanged() = 0;
    virtual void ShowTracePane(bool shown) = 0;
    virtual void ShowFrozen(bool frozen) = 0;
};

class PanelTrace {
public:
    explicit PanelTrace(TerminalOptions* options)
        : options_(options)
    {
    }

    void AttachOptions(TerminalOptions* options) { options_ = options; }
    void AttachView(TraceView* view);

    // Appends the text as it is (or, with clear, empties the buffer); with "To disk" ticked the
    // text also goes to the trace file. The pane follows unless it is frozen.
    void AppendTrace(const QString& text, bool clear);
    // Appends the text to the trace file as it is; a file that cannot be written is reported.
    void AppendTraceFile(const QString& text) const;
    // "CLS": the pane and the buffer are emptied; the file is left as it is.
    void ClearTrace() { AppendTrace(QString(), true); }
    // The divider: a line of hyphens and the time of day, on a line of its own.
    void AppendDivider();
    // Messages from the board were lost (dropped at the port's bound, or the port closed before
    // they were handled): the trace says where, with the line given.
    void MarkDataLost(const QString& line = DroppedRecordsLine);
    // "Freeze" and "Update": the pane stops following the buffer, or shows it again.
    void ToggleFreeze();
    // The "Clear" buttons beside the trace file: the file is emptied.
    void ClearTraceFile() const;
    // The "..." of the trace file: the picker's choice replaces the name; a cancel keeps it.
    void PickTraceFile(LogFilePicker& picker);

    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    bool Frozen() const { return frozen_; }
    // The last TraceBufferKeep characters.
    QString Buffer() const;
    // What the pane shows: the buffer, or while frozen, the buffer as it was when frozen.
    QString ShownText() const { return frozen_ ? frozenText_ : Buffer(); }
    bool ToDisk() const { return options_->logHmi; }
    void SetToDisk(bool on) { options_->logHmi = on; }
    const QString& FileName() const { return options_->hmiTraceFile; }

    // The divider's text at a time of day.
    static QString DividerText(const QTime& time);

private:
    TerminalOptions* options_;
    TraceView* view_ = nullptr;
    // The trace; it may run up to twice TraceBufferKeep before its start is cut, so that a line
    // added costs its own length, not the buffer's.
    QString buffer_;
    QString frozenText_;
    bool frozen_ = false;
    bool shown_ = false;
    mutable LogFileWriter file_;
};

} // namespace morva
