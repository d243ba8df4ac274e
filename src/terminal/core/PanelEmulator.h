#pragma once
// The emulated operator panel as a whole: the reader of the board's messages, the parts of the
// panel that the messages drive, and the reply path back to the board. It binds each message
// letter to the operation of its part and carries out what involves more than one part.
#include "terminal/core/PanelReader.h"
#include "terminal/core/PanelReplies.h"

namespace morva {

class PanelEmulator : public PanelReplySink {
public:
    PanelEmulator();

    PanelReader& Reader() { return reader_; }
    // The terminal's port; replies before it is attached are lost.
    void AttachReplies(PanelReplySink* sink) { replies_ = sink; }
    void SendPanelReply(const QByteArray& bytes) override;

private:
    void bindLetters();

    PanelReader reader_;
    PanelReplySink* replies_ = nullptr;
};

} // namespace morva
