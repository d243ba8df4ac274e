#pragma once
// What the port dialog's OK does to the link: the choice becomes ComPortNumber, the
// communications window's port button shows it, the link's port moves to it (reopened at once
// when it was open) and the 38400-baud permission is set; a connected link identifies the board
// at the new port before it sends anything else.
#include <QList>
#include <QString>

namespace morva {

class CommsLink;

// The communications window's port button cmdCom.
class PortButtonView {
public:
    virtual ~PortButtonView() = default;
    virtual void ShowPortCaption(const QString& caption) = 0;
};

// SelectComPort's hand-over and the rest of OK; a port that cannot be opened stays closed
// without a message.
void ApplyPortChoice(CommsLink& link, PortButtonView& button, const QString& path, bool allow38K);

} // namespace morva
