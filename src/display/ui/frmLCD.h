#pragma once
// The character display window: one painted view of the LcdModel. A black frame holds the column
// numbers, the mode labels CM (character map), CC (custom characters) and PM (pixel mode) at its
// left edge, the cells (a PC-font glyph or 5 x 8 dots each), the underline cursor and, in the
// views, the hint under the cells and the custom-character editor's pixel grid and buttons. The
// window takes the size of its frame, unless the work area cannot hold it: then it is cut to the
// work area and the frame scrolls in it. It repaints at most once a frame and sends the model the
// cursor blink's 400 ms tick.
#include "display/core/LcdModel.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QPainter;

namespace morva {

class WidgetPlacement;

class frmLCD : public QWidget, public LcdView {
    Q_OBJECT
public:
    // Pixels.
    static constexpr int DesignLeft0 = 24;  // the grid's origin in the frame, at least
    static constexpr int Top0 = 16;
    static constexpr int StripHeight = 17;  // the column numbers, the mode labels, the hint
    static constexpr int UnderlineHeight = 5;

    explicit frmLCD(LcdModel& model, QWidget* parent = nullptr);
    ~frmLCD() override;

    // LcdView
    PlaceableWindow& Placement() override;
    void DisplayChanged() override;

    // Shows the model now (otherwise the next frame does).
    void Flush();

    // The grid's origin across: the mode labels' column, wide enough for the widest label.
    int Left0() const { return left0_; }
    // The cell pitch measured from the display font.
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    // Where things lie, in the frame's pixels (the window's, unless it is cut and scrolled).
    QRect CellRect(int index) const;
    QRect PixelBoxRect(int box) const;
    QRect ModeLabelRect(int n) const; // 0 CM, 1 CC, 2 PM
    QRect DefaultRect() const;
    QRect AllOnRect() const;
    QRect AllOffRect() const;
    QRect CommentRect() const;
    QSize FrameSize() const;

    // A click at a point of the frame, as the mouse gives it.
    void ClickAt(const QPoint& point);

private:
    class Surface;

    void paint(QPainter& painter, const QRect& rect);
    // The tip for a point of the frame (empty: none).
    QString tipAt(const QPoint& point) const;
    void copyToClipboard(const std::optional<QString>& text);
    int cellAt(const QPoint& point) const;
    int displayWidth(int columns) const { return cellWidth_ * columns + 2 * left0_; }
    void fitWindow();

    LcdModel& model_;
    std::unique_ptr<WidgetPlacement> placement_;
    Surface* surface_ = nullptr; // the painted frame, which takes the clicks
    QTimer frame_;
    QTimer blink_;
    QFont displayFont_;
    int cellWidth_ = 23;
    int cellHeight_ = 36;
    int left0_ = DesignLeft0;
};

// Makes the display window for the model and registers the model under "frmLCD" (its requests,
// its placement for the Window menu and ShowAll). The window is hidden and lives until the
// program quits; the model must outlive it.
frmLCD* RegisterDisplayWindow(LcdModel& model);

} // namespace morva
