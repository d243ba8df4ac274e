#pragma once
// A registered window whose Window-menu item does more than flip its visibility: the editor
// window's menu hands the item's click to it.

namespace morva {

class WindowMenuToggle {
public:
    virtual ~WindowMenuToggle() = default;
    // Shows the window when it is hidden, hides it when it is shown.
    virtual void ToggleShown() = 0;
};

} // namespace morva
