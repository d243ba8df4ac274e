/*
 * Connects the board's messages to the parts of the panel. The constructor binds handlers to the
 * reader by letter, and a message then reaches its part with the fields it needs. Replies run the
 * other way: buttons and data entry hold this object as their sink, and it passes the bytes on to
 * the attached one. Operations that touch several parts, such as the reset or fitting the screen
 * again, are put in order here.
 */
#include "terminal/core/PanelEmulator.h"

#include "hash/core/PanelTalk.h"
#include "terminal/core/PanelBarGraph.h"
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

void PanelEmulator::ResetButtons()
{
    // Without a canvas there is no cell size to place F1 to F8 by, so the records stay as they are
    // and only the press is forgotten.
    if (canvas_)
        buttons_.ResetButtons(*canvas_);
    else
        buttons_.PanelButtonEvent(PanelButtonAction::Forget);
}

// The handlers capture this object's address, so they are valid only while it lives and stays in
// place.
void PanelEmulator::bindLetters()
{
    // The screen.
    reader_.Bind(char(PanelLetter::Print), [this](const PanelFields& f) { screen_.DoHMIText(f[1]); });
    reader_.Bind(char(PanelLetter::CursorRelative), [this](const PanelFields& f) { screen_.DoHMIMoveCursor(f[1], f[2]); });
    reader_.Bind(char(PanelLetter::Cursor), [this](const PanelFields& f) { screen_.DoHMISetCursor(f[1], f[2]); });
    reader_.Bind(char(PanelLetter::PushColours), [this](const PanelFields&) { screen_.DoHMIPushColours(); });
    reader_.Bind(char(PanelLetter::PopColours), [this](const PanelFields&) { screen_.DoHMIPopColours(); });
    reader_.Bind(char(PanelLetter::Foreground), [this](const PanelFields& f) { screen_.DoHMISetFGRGB(f[1], f[2], f[3]); });
    reader_.Bind(char(PanelLetter::Background), [this](const PanelFields& f) { screen_.DoHMISetBGRGB(f[1], f[2], f[3]); });
    reader_.Bind(char(PanelLetter::Colours), [this](const PanelFields& f) { screen_.DoHMISetColours(f[1], f[2]); });
    reader_.Bind(char(PanelLetter::ClearScreen), [this](const PanelFields&) { screen_.DoHMIClear(); });
    // Bound to the emulator's own reset, not the screen's, because the buttons are reset with it.
    reader_.Bind(char(PanelLetter::Reset), [this](const PanelFields&) { DoHMIReset(); });
    reader_.Bind(char(PanelLetter::ScreenWidth), [this](const PanelFields& f) { screen_.DoHMIWidth(f[1], f[2]); });
    reader_.Bind(char(PanelLetter::Rulers), [this](const PanelFields&) { screen_.DoHMIRulers(); });
    reader_.Bind(char(PanelLetter::Enables), [this](const PanelFields& f) { screen_.DoHMIEnables(f[1]); });

    // Buttons, bar graphs and data entry.
    reader_.Bind(char(PanelLetter::Button), [this](const PanelFields& f) {
        // Tested at each message and not once at binding, because the canvas can be changed or
        // detached later.
        if (canvas_)
            buttons_.DoHMIButton(f, *canvas_);
    });
    reader_.Bind(char(PanelLetter::HideAllButtons), [this](const PanelFields&) { buttons_.DoHMIHideAllButtons(); });
    reader_.Bind(char(PanelLetter::BarGraph), [this](const PanelFields& f) {
        if (canvas_)
            DoHMIBar(f, *canvas_);
    });
    reader_.Bind(char(PanelLetter::IntegerInput),
                 [this](const PanelFields& f) { dataEntry_.DoHMIDataEntry(f[1], f[2], f[3], f[4]); });

    // Trace, speech, clock and log files.
    reader_.Bind(char(PanelLetter::Trace), [this](const PanelFields& f) { trace_.AppendTrace(f[1], false); });
    reader_.Bind(char(PanelLetter::SpeakText), [this](const PanelFields& f) { toast_.SpeakIt(f[1], f[2], f[3], f[4]); });
    // Takes only the first field; the other three arguments are passed empty.
    reader_.Bind(char(PanelLetter::SpeakNumber), [this](const PanelFields& f) { toast_.SpeakIt(f[1], {}, {}, {}); });
    reader_.Bind(char(PanelLetter::GetClock), [this](const PanelFields&) { SendClockReply(); });
    reader_.Bind(char(PanelLetter::LogFileOpen), [this](const PanelFields& f) { logFiles_.doHMIFileOpen(f[1], f[2]); });
    reader_.Bind(char(PanelLetter::LogNewFile), [this](const PanelFields& f) { logFiles_.doHMINewFile(f[1]); });
    reader_.Bind(char(PanelLetter::LogText), [this](const PanelFields& f) { logFiles_.DoHMILog(f[1]); });
    reader_.Bind(char(PanelLetter::LogTime), [this](const PanelFields&) { logFiles_.DoHMILogTime(); });
    reader_.Bind(char(PanelLetter::LogDate), [this](const PanelFields&) { logFiles_.DoHMILogDate(); });
    reader_.Bind(char(PanelLetter::LogWrite), [this](const PanelFields&) { logFiles_.doHMILogWrite(); });

    // Messages were lost: the trace and each log say where.
    reader_.BindInputCut([this] {
        trace_.MarkDataLost();
        logFiles_.MarkRecordsLost();
    });
    reader_.BindSessionEnd([this](bool bytesLost) {
        // The trace gets a line only when bytes were lost, whereas the log files are told of the
        // end either way.
        if (bytesLost)
            trace_.MarkDataLost(ClosedSessionLine);
        logFiles_.EndSession(bytesLost);
    });
}

void PanelEmulator::AttachOptions(TerminalOptions* options)
{
    // Null goes back to the panel's own options, so trace and log files have an object to use and
    // share the same one. Attached options must outlive their use here.
    TerminalOptions* used = options ? options : &ownOptions_;
    trace_.AttachOptions(used);
    logFiles_.AttachOptions(used);
}

void PanelEmulator::ShowTracePane(bool shown)
{
    // The connect reply comes last, so that whatever the board draws in answer to it meets the
    // screen already fitted.
    trace_.SetShown(shown);
    refitScreen(shown);
    SendConnectReply();
}

void PanelEmulator::SendClockReply()
{
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function that takes a sink.
    morva::SendClockReply(*this);
}

void PanelEmulator::refitScreen(bool traceShown)
{
    // The old cell size has to be read before the calls below change the font, as the buttons are
    // scaled by new over old: a row going from 240 to 180 twips gives 0.75. An old size of zero
    // gives no factor, and the buttons are then left alone.
    const double columnWas = screen_.CharWidth();
    const double rowWas = screen_.CharHeight();
    screen_.SetTraceShown(traceShown);
    screen_.SetPanelWidth(0);
    // The width and the rows stay, only the font changes: the buttons go with the text.
    if (columnWas > 0 && rowWas > 0)
        buttons_.FollowScreen(screen_.CharWidth() / columnWas, screen_.CharHeight() / rowWas);
}

void PanelEmulator::DoHMIReset()
{
    // The buttons are placed by the canvas's measures as they stand before the screen's own reset;
    // with the calls swapped they would follow the measures after it.
    ResetButtons();
    screen_.ResetScreen();
}

void PanelEmulator::ChooseAspectRatio(int index)
{
    // An index outside the known shapes changes nothing on the screen, but the connect reply is
    // still sent.
    if (index >= 0 && index < PanelAspectCount)
        screen_.ChooseAspect(PanelAspect(index));
    SendConnectReply();
}

void PanelEmulator::SendConnectReply()
{
    morva::SendConnectReply(*this);
}

} // namespace morva
