#pragma once
// The pause countdown window: the count left of a PAUSE in cyan on black, centred on the screen.
// A double-click on the count or the close box unloads it, which ends the pause; keys pressed in
// it go to the editor. PauseWindow makes it when a pause first shows it, and again after every
// unload.
#include "simulator/core/ports/TimePorts.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace morva {

class frmPauseTime : public QWidget {
    Q_OBJECT
public:
    explicit frmPauseTime(QWidget* parent = nullptr);

    QLabel* Label1() const { return Label1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label1_;
};

// The executor's side of the window.
class PauseWindow : public PauseCountdown {
public:
    ~PauseWindow() override;

    void ShowPause() override;
    bool PauseVisible() const override;
    void ShowCount(const QString& count) override;
    void HidePause() override;

    // The window while it is loaded; null after an unload.
    frmPauseTime* Window() const { return window_.data(); }

private:
    QPointer<frmPauseTime> window_;
};

} // namespace morva
