#pragma once
// The welcome window: the read-me text, the quick tour of the mini tutorials, and the choice
// whether it appears at the next start (ShowWelcomeMiniTute). Whichever way it closes, the main
// window it was given is shown again.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace morva {

class QuickTourPlayer;

class frmWelcome : public QDialog {
    Q_OBJECT
public:
    // The quick tour goes to the player; none: the offer does nothing.
    explicit frmWelcome(QWidget* mainWindow = nullptr, QuickTourPlayer* quickTour = nullptr);

    QLabel* Label1() const { return label1_; }
    QPlainTextEdit* Text1() const { return text1_; }
    QPushButton* cmdTutorial() const { return cmdTutorial_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QCheckBox* Check1() const { return check1_; }
    QLabel* Text2() const { return text2_; }
    // Shows "Later" after 15 seconds; tests may shorten it.
    QTimer* Timer1() const { return timer1_; }

    // "Later": the main window comes back and the welcome window closes.
    void Later();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // The check box, the tour and "Later" along the bottom edge, from the row's top and height.
    void placeBottomRow(int top, int rowHeight);
    void takeQuickTour();
    void showMainWindow();

    QPointer<QWidget> mainWindow_;
    QuickTourPlayer* quickTour_;
    QLabel* label1_;
    QPlainTextEdit* text1_;
    QPushButton* cmdTutorial_;
    QPushButton* cmdClose_;
    QCheckBox* check1_;
    QLabel* text2_;
    QTimer* timer1_;
};

// Shows the welcome window without waiting (start-up, after hiding the main window, and the
// main window's "Show Welcome Window"); an open one is brought to the front.
frmWelcome* ShowWelcomeWindow(QWidget* mainWindow, QuickTourPlayer* quickTour = nullptr);

} // namespace morva
