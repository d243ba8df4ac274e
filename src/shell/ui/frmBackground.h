#pragma once
// The backdrop ("anti-static mat"): a full-screen background behind the program's windows with
// a clock and a slogan that changes every five minutes.
#include <QWidget>

class QLabel;
class QTimer;

namespace morva {

class frmBackground : public QWidget {
    Q_OBJECT
public:
    explicit frmBackground(QWidget* parent = nullptr);

    QLabel* Picture1() const { return picture1_; }
    QLabel* Label1() const { return label1_; }
    QLabel* lblTime() const { return lblTime_; }
    QLabel* lblQry() const { return lblQry_; }
    QLabel* lblHelp() const { return lblHelp_; }
    // The clock and the slogan countdown, once a second each; tests may shorten them.
    QTimer* Timer1() const { return timer1_; }
    QTimer* Timer2() const { return timer2_; }
    int SloganCountdown() const { return countdown_; }

    void ShowTime();      // Timer1's tick
    void CountSlogan();   // Timer2's tick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawSlogan();
    void placeLabels();

    QLabel* picture1_;
    QLabel* label1_;
    QLabel* lblTime_;
    QLabel* lblQry_;
    QLabel* lblHelp_;
    QTimer* timer1_;
    QTimer* timer2_;
    int countdown_ = 0;
};

// The editor's Window item "Anti-static mat": closes the backdrop when it is visible, else
// shows it (loading it when needed) and sends it to the back. Returns the backdrop while it is
// shown, null once it is closed.
frmBackground* ToggleBackground();

} // namespace morva
