#include "terminal/core/PanelEmulator.h"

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
}

} // namespace morva
