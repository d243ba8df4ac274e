#pragma once
// The toast "fraToastMsg" over the terminal window: a light blue box with the message and
// "Click to dismiss"; a click on either hides it. Its 100 ms timer drives the toast's count.
#include "terminal/core/PanelToast.h"

#include <QFrame>
#include <QTimer>

class QLabel;

namespace morva {

class PanelToastFrame : public QFrame, public ToastView {
public:
    PanelToastFrame(PanelToast& toast, QWidget* window);
    ~PanelToastFrame() override;

    // ToastView
    void ShowToastText(const QString& text) override;
    void ShowToastFrame(bool shown) override;
    void StartToastTimer() override;

    QLabel* lblToastMsg() const { return lblToastMsg_; }
    QTimer& tmrToastMsg() { return tmrToastMsg_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelToast& toast_;
    QTimer tmrToastMsg_;
    QLabel* lblToastMsg_;
    QLabel* lblDismissToastMsg_;
};

} // namespace morva
