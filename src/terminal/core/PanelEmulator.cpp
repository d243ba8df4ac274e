#include "terminal/core/PanelEmulator.h"

#include "hash/core/PanelTalk.h"
#include "terminal/core/PanelBarGraph.h"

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
    if (canvas_)
        buttons_.ResetButtons(*canvas_);
    else
        buttons_.PanelButtonEvent(PanelButtonAction::Forget);
}

void PanelEmulator::bindLetters()
{
    // Buttons, bar graphs and data entry.
    reader_.Bind(char(PanelLetter::Button), [this](const PanelFields& f) {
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
}

} // namespace morva
