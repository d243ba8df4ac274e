// Every tool window of the simulator on the screens the program starts on, at every scale it
// allows: below the main window's menu bar, a window lies whole on the work area, or is cut to it
// with its controls in a view that scrolls, or is one the user sizes whose least size fits there.
#include "ToolWindows.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/ui/frmNexlo.h"
#include "peripherals/devices/ui/frmOBQC.h"
#include "peripherals/io/ui/frmNVEM.h"
#include "support/ui/ScreenFits.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace morva::test {
namespace {

class WindowsOnSmallScreensTest : public ToolWindowsTest {
protected:
    QuadratureCounter quadrature;
    NetworkStatus network;
};

TEST_F(WindowsOnSmallScreensTest, EveryToolWindowFitsBelowTheMenuBarOrScrollsOnEveryScreenAtEveryScale)
{
    const auto lcdIn = [this](int mode) {
        auto* window = new frmLCD(lcd);
        window->ClickAt(window->ModeLabelRect(mode).center());
        return window;
    };
    // The windows that pass keys on, the others of the Window menu, and the display in its wider views.
    auto windows = toolWindows();
    windows += {
        {"frmNVEM", [&] { return new frmNVEM(nv); }},
        {"frmOBQC", [&] { return new frmOBQC(quadrature); }},
        {"frmNexlo", [&] { return new frmNexlo(network); }},
        {"frmLCD map", [&] { return lcdIn(0); }},
        {"frmLCD editor", [&] { return lcdIn(1); }},
    };

    std::string table = ScreenFitsTableHead();
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        ExpectReachableOnEveryScreen(name, window.get(), table);
    }
    std::cout << table;
}

} // namespace
} // namespace morva::test
