#pragma once
// A small spinner of two arrow buttons, shared by the windows that step a value up or down
// (the floating-point window's list, the Module window's addresses and counts).
#include <QWidget>

class QToolButton;

namespace morva {

// A small spinner of two arrow buttons, up above down.
class TwoButtonSpinner : public QWidget {
    Q_OBJECT
public:
    explicit TwoButtonSpinner(QWidget* parent = nullptr);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void upClicked();
    void downClicked();

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace morva
