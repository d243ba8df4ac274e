#pragma once
// The title window: the program's picture and version. At start-up it is shown modally and
// closes itself after five seconds; as the About box it also has an OK button.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace morva {

class frmHello : public QDialog {
    Q_OBJECT
public:
    explicit frmHello(QWidget* parent = nullptr);

    // Shows the OK button: the window serves as the About box.
    void ShowCloseButton();

    QLabel* Picture1() const { return picture1_; }
    QLabel* Label1() const { return label1_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    // Closes the window on its first tick (5 seconds); tests may shorten it.
    QTimer* Timer1() const { return timer1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture1_;
    QLabel* label1_;
    QPushButton* cmdClose_;
    QTimer* timer1_;
};

// Start-up's title screen: the title window, modal, until it closes itself or the picture is
// double-clicked.
void ShowTitleScreen(QWidget* parent = nullptr);
// The About box of the Help menus: the title window with its OK button, centred and modal.
void ShowAbout(QWidget* parent = nullptr);

} // namespace morva
