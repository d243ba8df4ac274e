#pragma once
// A one-line label for text that a board or a file decides, however long: it is as wide as the
// place its layout gives it, never wider, and a text that does not fit ends in "…" there. The
// text itself (text(), what accessibility reads) stays whole.
#include <QLabel>

namespace morva {

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // One line high; as narrow as the ellipsis, whatever the text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace morva
