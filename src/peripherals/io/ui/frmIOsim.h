#pragma once
// The digital I/O window ("Inputs and Outputs"): one painted panel of columns, point 0 on the
// right, with the output group captions, the LEDs, the point numbers, the switches and the input
// group captions in five rows, and a scroll bar below it that moves the panel by whole columns
// when the window is narrower than the panel. It shows the DigitalIO model, repaints what changed
// at most once a frame and turns the mouse into the model's switch, LED and label rules.
#include "peripherals/io/core/DigitalIO.h"

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>

class QScrollBar;

namespace morva {

class IoPanel;
class WidgetPlacement;

// What a point of the panel is.
enum class IoPanelPart { None, Led, PointLabel, Switch, OutputCaption, InputCaption };

struct IoPanelHit {
    IoPanelPart part = IoPanelPart::None;
    int index = -1; // the point, or the caption label
};

class frmIOsim : public QWidget, public DigitalIOView {
    Q_OBJECT
public:
    explicit frmIOsim(DigitalIO& model, QWidget* parent = nullptr);
    ~frmIOsim() override;

    // DigitalIOView
    PlaceableWindow& Placement() override;
    void PanelChanged() override;
    void CaptionChanged() override;
    void FitWindowToPanel() override;
    void FullScreenPanel() override;

    // Repaints the panel now (otherwise the next frame does).
    void Flush();

    // Where the parts stand on the panel, in its pixels.
    QRect LedRect(int i) const;
    QRect PointLabelRect(int i) const;
    QRect SwitchRect(int i) const;
    QRect CaptionRect(IoPanelRow row, int label) const;
    // The part of the panel under a point of it (only what is shown counts).
    IoPanelHit HitAt(const QPoint& point) const;
    // The tooltip of a part: the design text until the pointer first rests on the LED or switch.
    QString ToolTipOf(const IoPanelHit& hit) const;

    QWidget* picIOContainer() const;
    QScrollBar* HScroll1() const { return HScroll1_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class IoPanel;
    QRect columnRect(int i, int top, int height) const;
    void scrolled(int value);
    void hover(const IoPanelHit& hit);

    DigitalIO& model_;
    IoPanel* panel_;
    QScrollBar* HScroll1_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    bool inResize_ = false;
    // The tooltips the pointer has set; none until it first rests on the LED or switch.
    std::array<std::optional<QString>, DigitalIOState::PointCount> ledTips_;
    std::array<std::optional<QString>, DigitalIOState::PointCount> switchTips_;
};

// Makes the I/O window for the model and registers the model under "frmIOsim" (its requests, its
// placement for the Window menu and ShowAll). The window is hidden and lives until the program
// quits; the model must outlive it.
frmIOsim* RegisterDigitalIOWindow(DigitalIO& model);

} // namespace morva
