#pragma once
// The timers window: one panel per timer, stacked from the top, each reading value, [x] per, n,
// step, with a Zero button; a scroll bar moves by whole panels when there are more than four.
// Black background, green digits for a running timer and grey for a stopped one. Every key
// pressed in it also goes to the editor. It shows the TimerBank model and repaints at most once
// a frame; a box the user is typing into is left alone.
#include "peripherals/io/core/TimerBank.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace morva {

class WidgetPlacement;

class frmTimers : public QWidget, public TimersView {
    Q_OBJECT
public:
    explicit frmTimers(TimerBank& model, QWidget* parent = nullptr);
    ~frmTimers() override;

    // TimersView
    PlaceableWindow& Placement() override;
    void TimersChanged() override;
    void LayoutChanged() override;

    // Shows the model now (otherwise the next frame does).
    void Flush();

    struct Panel {
        QGroupBox* Frame1 = nullptr;
        QLineEdit* txtTime = nullptr;
        QPushButton* cmdZero = nullptr;
        QCheckBox* chkStep = nullptr;
        QLineEdit* txtStep = nullptr;
        QLabel* Label2 = nullptr;
    };
    const Panel& PanelAt(int i) const { return panels_[size_t(i)]; }
    QScrollBar* VScroll1() const { return VScroll1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanels();
    int panelOf(QObject* box, bool stepBox) const;

    TimerBank& model_;
    std::array<Panel, TimerBank::PanelCount> panels_;
    QScrollBar* VScroll1_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    int panelHeight_ = 0;
    int panelWidth_ = 0;
    bool laidOut_ = false; // the height was set for the timers shown
};

// Makes the timers window for the model and registers the model under "frmTimers" (its requests,
// its placement for the Window menu and ShowAll). The window is hidden and lives until the
// program quits; the model must outlive it.
frmTimers* RegisterTimersWindow(TimerBank& model);

} // namespace morva
