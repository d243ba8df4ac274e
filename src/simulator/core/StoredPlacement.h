#pragma once
// A window's place, size, visibility and state kept as plain values: the register model's while
// no window shows it.
#include "shell/core/WindowPlacement.h"

namespace morva {

class StoredPlacement : public PlaceableWindow {
public:
    double Top() const override { return top; }
    double Left() const override { return left; }
    double Width() const override { return width; }
    double Height() const override { return height; }
    void SetTop(double twips) override { top = twips; }
    void SetLeft(double twips) override { left = twips; }
    void SetWidth(double twips) override { width = twips; }
    void SetHeight(double twips) override { height = twips; }
    bool Visible() const override { return visible; }
    void SetVisible(bool shown) override { visible = shown; }
    int WindowState() const override { return state; }
    void SetWindowState(int windowState) override { state = windowState; }

    double top = 0;
    double left = 0;
    double width = 2400;
    double height = 4800;
    bool visible = false;
    int state = WindowNormal;
};

} // namespace morva
