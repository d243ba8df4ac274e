/*
 * Keeps the panel's picture in an image, so that what was drawn survives from one paint to the
 * next. Text and fills go into the image, with twips turned into pixels on the way, and paintEvent
 * only copies it inside the border. Drawing does not ask for a repaint by itself; ShowNow and a
 * change of size do.
 */
#include "terminal/ui/PanelScreenWidget.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace morva {

namespace {

// Size at design, twips.
constexpr int DesignWidth = 6375;
constexpr int DesignHeight = 6015;

int pixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

QColor qcolour(PanelColour c)
{
    // The colour number holds red in its low byte, then green, then blue: 0x0000FF is pure red.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The rectangle from (x, y) to (x + w, y + h) in twips, in pixels.
QRect pixelRect(int x, int y, int w, int h)
{
    // Both edges are rounded, not the size, so that neighbours meet without gap or overlap: widths
    // of 20 twips side by side have edges at 0, 1, 3 and 4 pixels. Adding as double keeps x + w
    // from overflowing.
    const int left = pixels(x);
    const int top = pixels(y);
    return QRect(left, top, pixels(double(x) + w) - left, pixels(double(y) + h) - top);
}

} // namespace

PanelScreenWidget::PanelScreenWidget(QLabel* title, QWidget* parent)
    : QWidget(parent)
    , title_(title)
{
    setObjectName(QStringLiteral("picHMI1"));
    // 6375 by 6015 twips is 425 by 401 pixels, leaving a picture of 421 by 397 inside the border.
    SetOuterSize(DesignWidth, DesignHeight);
    image_.fill(qcolour(DesignBackColour));
}

QFont PanelScreenWidget::screenFont(double points) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    return font;
}

PanelTextExtent PanelScreenWidget::MeasureText(const QString& text, double points) const
{
    // Measuring for the image's own resolution keeps the result in step with DrawText.
    const QFontMetricsF metrics(screenFont(points), &image_);
    return {metrics.horizontalAdvance(text) * TwipsPerPixel, metrics.height() * TwipsPerPixel};
}

void PanelScreenWidget::DrawText(const QString& text, int x, int y, double points, PanelColour fore)
{
    QPainter painter(&image_);
    const QFont font = screenFont(points);
    painter.setFont(font);
    painter.setPen(qcolour(fore));
    const QFontMetricsF metrics(font, &image_);
    // QPainter takes the baseline, so the ascent is added to make y the top of the text.
    painter.drawText(QPointF(pixels(x), pixels(y) + metrics.ascent()), text);
}

void PanelScreenWidget::FillRect(int x, int y, int w, int h, PanelColour colour)
{
    QPainter painter(&image_);
    painter.fillRect(pixelRect(x, y, w, h), qcolour(colour));
}

void PanelScreenWidget::Clear(PanelColour colour)
{
    // Remembered for SetOuterSize, which fills newly gained space with it.
    lastClear_ = colour;
    image_.fill(qcolour(colour));
}

void PanelScreenWidget::SetOuterSize(int width, int height)
{
    // The lower limit keeps the picture's size from going negative.
    const int w = std::max(pixels(width), 2 * BorderPixels);
    const int h = std::max(pixels(height), 2 * BorderPixels);
    setFixedSize(w, h);
    QImage image(w - 2 * BorderPixels, h - 2 * BorderPixels, QImage::Format_RGB32);
    image.fill(qcolour(lastClear_));
    {
        // The old picture stays at the top left, cut off if the new one is smaller. The block ends
        // the painter before the image is assigned.
        QPainter painter(&image);
        painter.drawImage(0, 0, image_);
    }
    image_ = image;
    update();
}

void PanelScreenWidget::SetTitle(const QString& text)
{
    if (title_)
        title_->setText(text);
}

void PanelScreenWidget::SetTitleWidth(int width)
{
    if (title_)
        title_->setFixedWidth(pixels(width));
}

void PanelScreenWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    // A sunken border: dark above and left, light below and right.
    painter.fillRect(outer, palette().color(QPalette::Light));
    // The dark fill leaves out the last column and row, where the light one stays visible; the
    // picture then covers the middle.
    painter.fillRect(QRect(outer.topLeft(), QSize(outer.width() - 1, outer.height() - 1)), palette().color(QPalette::Dark));
    painter.drawImage(BorderPixels, BorderPixels, image_);
}

} // namespace morva
