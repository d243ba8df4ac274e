// A window of a fixed size at a scale of 1.5. The window manager sizes windows in steps of 2
// pixels of the screen's, and gives a fixed size that falls between two steps the step below.
// Moved once its frame is known (its place was given before any frame was seen), the window
// keeps the size it was given: asked for its own size again, the window manager refuses without
// a word, and the window would count the size asked for as its own, and write it.
#include "WindowManagerDisplay.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WidgetPlacement.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace morva::test {
namespace {

// The fixed size, in the program's pixels.
class FixedSizeWindow : public ::testing::TestWithParam<QSize> {};

TEST_P(FixedSizeWindow, MovedOnceFramedItKeepsTheSizeTheWindowManagerGave)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();

    QWidget window(nullptr, Qt::Tool);
    window.setWindowTitle(QStringLiteral("Fixed size"));
    window.setFixedSize(GetParam());
    // Made before it is placed, as a window the program makes at start-up: its place is the
    // inside's, and the window manager frames it where it stands.
    window.winId();
    WidgetPlacement placement(&window);
    placement.SetLeft(300 * TwipsPerPixel);
    placement.SetTop(200 * TwipsPerPixel);
    window.show();
    const QString id = QString::number(window.winId());
    const double scale = window.devicePixelRatio();
    // On the screen, framed, and moved to the place given.
    ManagedWindow shown;
    const bool placed = WaitUntil([&] {
        QCoreApplication::processEvents();
        shown = display.Look(id);
        return shown && shown.frame != shown.inside && std::abs(shown.frame.left() / scale - 300) <= 1
            && std::abs(shown.frame.top() / scale - 200) <= 1;
    });
    ASSERT_TRUE(shown) << "the window is not on the screen";
    ASSERT_NE(shown.frame, shown.inside) << "the window is not framed";
    EXPECT_TRUE(placed) << "the frame is at " << shown.frame.left() << "," << shown.frame.top() << " of the screen's";
    // The window manager's size, in the program's pixels, as the window system tells it.
    const QSize given(int(shown.inside.width() / scale + 0.5), int(shown.inside.height() / scale + 0.5));
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return window.size() == given;
    }, 3000)) << "the window holds " << window.width() << "x" << window.height() << " where the window manager gave "
              << given.width() << "x" << given.height() << " (" << shown.inside.width() << "x" << shown.inside.height()
              << " of the screen's)";
}

// 298 x 82 is 447 x 123 pixels of the screen's at 1.5, between two steps.
const auto fixedSizes = ::testing::Values(QSize(298, 82));
const auto fixedSizeName = [](const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
};
// The prefix names the window manager and the scale the tests run under (OnDisplayTestMain).
INSTANTIATE_TEST_SUITE_P(OpenboxScale1_5, FixedSizeWindow, fixedSizes, fixedSizeName);
INSTANTIATE_TEST_SUITE_P(IcewmScale1_5, FixedSizeWindow, fixedSizes, fixedSizeName);

} // namespace
} // namespace morva::test
