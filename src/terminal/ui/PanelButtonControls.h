#pragma once
// The panel buttons as widgets: a push button for each button the board shows, a child of the
// panel's screen, placed in twips inside the screen's drawing area; pressing or releasing any
// mouse button on one goes to the model. The repeat timer of the buttons is a QTimer here.
#include "terminal/core/PanelButtons.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>

class QPushButton;
class QWidget;

namespace morva {

class PanelButtonControls : public QObject, public PanelButtonView, public PanelButtonTimer {
    Q_OBJECT
public:
    // Attaches itself to the model as its view and timer until it is destroyed, which happens
    // with the screen.
    PanelButtonControls(QWidget* screen, PanelButtons& model);
    ~PanelButtonControls() override;

    // PanelButtonView
    void ShowButton(int index, const PanelButton& button) override;
    void RaiseButton(int index) override;

    // PanelButtonTimer
    void Start(int intervalMs) override;
    void Stop() override;
    bool Active() const override;

    // The control of a button; null until the button was first shown.
    QPushButton* cmdHMIUserButton(int index) const;

private:
    QPushButton* control(int index);

    QPointer<QWidget> screen_;
    PanelButtons& model_;
    std::array<QPointer<QPushButton>, PanelButtonCount> controls_{};
    QTimer tmrHMIButtons_;
};

} // namespace morva
