#pragma once
// The panel's screen, "picHMI1": a picture that keeps what is drawn on it, inside a sunken
// border of two pixels, with the title label above it. Twips are 15 to the pixel; the screen
// font is the system's fixed font.
#include "shell/core/windows/Twips.h"
#include "terminal/core/PanelSurface.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace morva {

class PanelScreenWidget : public QWidget, public PanelSurface {
    Q_OBJECT
public:
    static constexpr int BorderPixels = 2;
    // The picture's colours as it is made: white text on black.
    static constexpr PanelColour DesignForeColour = 16777215;
    static constexpr PanelColour DesignBackColour = 0;

    PanelScreenWidget(QLabel* title, QWidget* parent = nullptr);

    const QImage& Image() const { return image_; }

    // PanelSurface
    PanelTextExtent MeasureText(const QString& text, double points) const override;
    void DrawText(const QString& text, int x, int y, double points, PanelColour fore) override;
    void FillRect(int x, int y, int w, int h, PanelColour colour) override;
    void Clear(PanelColour colour) override;
    void SetOuterSize(int width, int height) override;
    int BorderWidth() const override { return 2 * BorderPixels * TwipsPerPixel; }
    int InnerWidth() const override { return image_.width() * TwipsPerPixel; }
    int InnerHeight() const override { return image_.height() * TwipsPerPixel; }
    int PixelTwips() const override { return TwipsPerPixel; }
    void SetTitle(const QString& text) override;
    void SetTitleWidth(int width) override;
    // What was drawn shows with the next paint, before any further input is handled.
    void ShowNow() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont screenFont(double points) const;

    QLabel* title_;
    QImage image_;
    PanelColour lastClear_ = DesignBackColour;
};

} // namespace morva
