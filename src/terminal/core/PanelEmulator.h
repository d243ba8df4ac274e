#pragma once
// The emulated operator panel as a whole: the reader of the board's messages, the parts of the
// panel that the messages drive, and the reply path back to the board. It binds each message
// letter to the operation of its part and carries out what involves more than one part.
#include "terminal/core/PanelButtons.h"
#include "terminal/core/PanelCanvas.h"
#include "terminal/core/PanelDataEntry.h"
#include "terminal/core/PanelReader.h"
#include "terminal/core/PanelReplies.h"
#include "terminal/core/PanelScreen.h"
#include "terminal/core/PanelLogFiles.h"
#include "terminal/core/PanelToast.h"
#include "terminal/core/PanelTrace.h"

namespace morva {

class PanelEmulator : public PanelReplySink {
public:
    PanelEmulator();

    PanelReader& Reader() { return reader_; }
    // The terminal's port; replies before it is attached are lost.
    void AttachReplies(PanelReplySink* sink) { replies_ = sink; }
    void SendPanelReply(const QByteArray& bytes) override;

    // The screen: text, cursor, colours, width, rulers and the tool controls.
    PanelScreen& Screen() { return screen_; }
    // Letter S and "Reset": the buttons' reset, then the screen's.
    void DoHMIReset();
    // An "A/R" button: the shape's row table at the current width, then the connect reply.
    void ChooseAspectRatio(int index);
    // "Connect": 06 04, as the panel sends when its link comes up.
    void SendConnectReply();

    // Buttons, bar graphs and data entry. Buttons and bars stand on the screen (another canvas
    // may be attached in its place; none: O and Q do nothing).
    void AttachCanvas(PanelCanvas* canvas) { canvas_ = canvas; }
    PanelButtons& Buttons() { return buttons_; }
    PanelDataEntry& DataEntry() { return dataEntry_; }
    // The buttons' part of the panel reset.
    void ResetButtons();

    // Trace, toast, speech, clock and log files. The trace file, "To disk" and the log folder
    // are the terminal's options; until they are attached the panel keeps options of its own.
    void AttachOptions(TerminalOptions* options);
    PanelTrace& Trace() { return trace_; }
    PanelToast& Toast() { return toast_; }
    PanelLogFiles& LogFiles() { return logFiles_; }
    // "Show trace" and "Hide": the pane, the screen fitted to the room left, the connect reply.
    void ShowTracePane(bool shown);
    // The clock reply for now: a clock request and "Set RTC".
    void SendClockReply();

private:
    void bindLetters();
    // Fits the screen into the room above the trace pane, or the whole room without it; the
    // buttons follow the new font.
    void refitScreen(bool traceShown);

    PanelReader reader_;
    PanelReplySink* replies_ = nullptr;
    // The screen.
    PanelScreen screen_{*this};

    // Buttons, bar graphs and data entry.
    PanelCanvas* canvas_ = &screen_;
    PanelButtons buttons_{*this};
    PanelDataEntry dataEntry_{*this};

    // Trace, toast, speech, clock and log files.
    TerminalOptions ownOptions_;
    PanelTrace trace_{&ownOptions_};
    PanelToast toast_;
    PanelLogFiles logFiles_{&ownOptions_};
};

} // namespace morva
