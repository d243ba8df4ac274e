#pragma once
// The placement of a QWidget window in twips: top and left of its frame, width and height of its
// inside, all of the normal state whatever the window's state. (The inside size keeps a saved
// size from drifting by the frame when the window is restored before it is first shown.)
#include "shell/core/WindowPlacement.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace morva {

class WidgetPlacement : public QObject, public PlaceableWindow {
public:
    explicit WidgetPlacement(QWidget* window);

    double Top() const override;
    double Left() const override;
    double Width() const override;
    double Height() const override;
    void SetTop(double twips) override;
    void SetLeft(double twips) override;
    void SetWidth(double twips) override;
    void SetHeight(double twips) override;
    bool Visible() const override;
    void SetVisible(bool visible) override;
    int WindowState() const override;
    void SetWindowState(int state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inNormalState() const;
    // Notes the window's place while it is in the normal state.
    void noteNormal();
    // The frame's top-left corner and the inside size, in pixels, of the normal state.
    QRect normalRect() const;
    void setNormalRect(const QRect& rect);

    QPointer<QWidget> window_;
    QRect normal_; // the last place seen in the normal state
};

} // namespace morva
