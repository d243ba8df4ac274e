#include "terminal/core/PanelEmulator.h"

#include "terminal/core/PanelClock.h"

namespace morva {

PanelEmulator::PanelEmulator()
{
    bindLetters();
}

void PanelEmulator::SendPanelReply(const QByteArray& bytes)
{
    if (replies_)
        replies_->SendPanelReply(bytes);
}

void PanelEmulator::bindLetters()
{
    // Trace, speech, clock and log files.
    reader_.Bind(char(PanelLetter::Trace), [this](const PanelFields& f) { trace_.AppendTrace(f[1], false); });
    reader_.Bind(char(PanelLetter::SpeakText), [this](const PanelFields& f) { toast_.SpeakIt(f[1], f[2], f[3], f[4]); });
    reader_.Bind(char(PanelLetter::SpeakNumber), [this](const PanelFields& f) { toast_.SpeakIt(f[1], {}, {}, {}); });
    reader_.Bind(char(PanelLetter::GetClock), [this](const PanelFields&) { SendClockReply(); });
    reader_.Bind(char(PanelLetter::LogFileOpen), [this](const PanelFields& f) { logFiles_.doHMIFileOpen(f[1], f[2]); });
    reader_.Bind(char(PanelLetter::LogNewFile), [this](const PanelFields& f) { logFiles_.doHMINewFile(f[1]); });
    reader_.Bind(char(PanelLetter::LogText), [this](const PanelFields& f) { logFiles_.DoHMILog(f[1]); });
    reader_.Bind(char(PanelLetter::LogTime), [this](const PanelFields&) { logFiles_.DoHMILogTime(); });
    reader_.Bind(char(PanelLetter::LogDate), [this](const PanelFields&) { logFiles_.DoHMILogDate(); });
    reader_.Bind(char(PanelLetter::LogWrite), [this](const PanelFields&) { logFiles_.doHMILogWrite(); });
}

void PanelEmulator::AttachOptions(TerminalOptions* options)
{
    TerminalOptions* used = options ? options : &ownOptions_;
    trace_.AttachOptions(used);
    logFiles_.AttachOptions(used);
}

void PanelEmulator::ShowTracePane(bool shown)
{
    trace_.SetShown(shown);
    refitScreen(shown);
    SendConnectReply(*this);
}

void PanelEmulator::SendClockReply()
{
    morva::SendClockReply(*this);
}

void PanelEmulator::refitScreen(bool)
{
    // The screen's own fitting is connected here when the screen joins the panel.
}

} // namespace morva
