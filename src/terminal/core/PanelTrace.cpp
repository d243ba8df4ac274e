/*
 * Collects trace text in a bounded buffer and passes it to the trace file and the pane. Appending,
 * dividers, loss marks and clearing all go through AppendTrace, which tells the view only that
 * something changed; the view then fetches the text itself. The options pointer must be set before
 * text is appended, as it holds the file name and the disk switch.
 */
#include "terminal/core/PanelTrace.h"

#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "terminal/core/TerminalSession.h"

namespace morva {

void PanelTrace::AttachView(TraceView* view)
{
    view_ = view;
    if (view_) {
        view_->ShowTracePane(shown_);
        view_->ShowFrozen(frozen_);
        view_->TraceChanged();
    }
}

QString PanelTrace::Buffer() const
{
    return buffer_.size() > TraceBufferKeep ? buffer_.right(TraceBufferKeep) : buffer_;
}

void PanelTrace::AppendTrace(const QString& text, bool clear)
{
    if (clear) {
        buffer_.clear();
    } else {
        buffer_ += text;
        // At 100001 characters the oldest 50001 are removed, leaving 50000.
        if (buffer_.size() > 2 * TraceBufferKeep)
            buffer_.remove(0, buffer_.size() - TraceBufferKeep);
        if (ToDisk() && !text.isEmpty())
            AppendTraceFile(text);
    }
    // Freezing stops only the pane; the buffer and the file have already taken the text.
    if (frozen_)
        return;
    if (view_)
        view_->TraceChanged();
}

void PanelTrace::AppendTraceFile(const QString& text) const
{
    file_.Append(FileName(), text);
}

QString PanelTrace::DividerText(const QTime& time)
{
    return NewLine + QString(41, u'-') + u' ' + SystemTimeOfDay(time) + NewLine;
}

void PanelTrace::AppendDivider()
{
    AppendTrace(DividerText(Now().time()), false);
}

void PanelTrace::MarkDataLost(const QString& line)
{
    AppendTrace(NewLine + line + NewLine, false);
}

void PanelTrace::ToggleFreeze()
{
    frozen_ = !frozen_;
    frozenText_ = frozen_ ? Buffer() : QString();
    if (view_)
        view_->ShowFrozen(frozen_);
    // An empty append adds nothing but makes the view show what arrived while frozen.
    if (!frozen_)
        AppendTrace(QString(), false);
}

void PanelTrace::ClearTraceFile() const
{
    file_.Empty(FileName());
}

void PanelTrace::PickTraceFile(LogFilePicker& picker)
{
    const QString chosen = picker.PickLogFile(TerminalLogPath(options_->hmiTraceFile));
    if (!chosen.isEmpty())
        options_->hmiTraceFile = chosen;
}

void PanelTrace::SetShown(bool shown)
{
    shown_ = shown;
    if (view_)
        view_->ShowTracePane(shown_);
}

} // namespace morva
