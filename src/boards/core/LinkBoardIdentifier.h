#pragma once
// The Board Type dialog's way to the board link: linked while the link is not disconnected; a
// hand-chosen record goes to the link as the event "H" (what the communications window's request
// 11, IdentifyBoard, does), which the link decodes only while disconnected.
#include "boards/core/BoardIdentifier.h"

namespace morva {

class CommsLink;

class LinkBoardIdentifier : public BoardIdentifier {
public:
    explicit LinkBoardIdentifier(CommsLink& link) : link_(link) {}
    bool BoardLinked() const override;
    void IdentifyBoard(const QByteArray& record) override;

private:
    CommsLink& link_;
};

} // namespace morva
