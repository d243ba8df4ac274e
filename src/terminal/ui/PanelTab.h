#pragma once
// The "PanelTalk (tm)" tab of the terminal window: the panel's title and screen, the tool
// buttons beside it ("Connect", "Reset", "CLS", "Ruler", "Set RTC", the "A/R" buttons, the
// width box with "Width", "Show trace") and the room below the screen for the trace pane.
// Controls sit at their design places (twips at design, 15 to the pixel).
#include <QWidget>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morva {

class PanelEmulator;
class PanelScreenWidget;

class PanelTab : public QWidget {
    Q_OBJECT
public:
    // Positions at design, twips from the tab's top-left corner. The screen's room ends at the
    // tab's bottom (above the trace pane while the pane shows) and before the tool column; the
    // tools, "Show trace" among them, stand clear of the screen and of the trace pane.
    static constexpr int ScreenTop = 600;
    static constexpr int TracePaneLeft = 240;
    static constexpr int TracePaneTop = 8280;
    static constexpr int RoomBottom = 10920;
    static constexpr int ToolColumnLeft = 10440;
    static constexpr int ShowTraceTop = 5160;

    explicit PanelTab(PanelEmulator& panel, QWidget* parent = nullptr);
    ~PanelTab() override;

    // The screen as the board program first finds it: the picture's colours as defaults, the 3:2
    // rows, 40 columns, and a panel reset.
    void LoadPanel();
    // Shows the groups of tool controls whose bit (PanelTools) is set, hides the others.
    void ShowTools(unsigned groups);

    QLabel* lblHMITitle() const { return lblHMITitle_; }
    PanelScreenWidget* picHMI1() const { return picHMI1_; }
    QPushButton* cmdHMIConnect() const { return cmdHMIConnect_; }
    QPushButton* cmdHMIReset() const { return cmdHMIReset_; }
    QPushButton* cmdHMICLS() const { return cmdHMICLS_; }
    QPushButton* cmdHMIRulers() const { return cmdHMIRulers_; }
    QPushButton* cmdSetRTC() const { return cmdSetRTC_; }
    QGroupBox* fraAspectRatio() const { return fraAspectRatio_; }
    QPushButton* optAspectRatio(int i) const { return optAspectRatio_.at(i); }
    QLineEdit* txtSetWidth() const { return txtSetWidth_; }
    QPushButton* cmdHMISetWidth() const { return cmdHMISetWidth_; }
    QPushButton* cmdShowTrace() const { return cmdShowTrace_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelEmulator& panel_;
    QLabel* lblHMITitle_;
    PanelScreenWidget* picHMI1_;
    QPushButton* cmdHMIConnect_;
    QPushButton* cmdHMIReset_;
    QPushButton* cmdHMICLS_;
    QPushButton* cmdHMIRulers_;
    QPushButton* cmdSetRTC_;
    QGroupBox* fraAspectRatio_;
    std::array<QPushButton*, 4> optAspectRatio_{};
    QButtonGroup* aspectGroup_;
    QLineEdit* txtSetWidth_;
    QPushButton* cmdHMISetWidth_;
    QPushButton* cmdShowTrace_;
};

} // namespace morva
