// The full screen under a window manager. The user asks for it through the window manager (the
// full-screen entry of openbox's and jwm's window menus, xfwm4's alt+F11: a _NET_WM_STATE request
// to the root window, here from a client of its own): the window goes full screen and stays there,
// and asked out of it, comes back to its frame. jwm, at a scale of 1.5 or 2, shows a window of a
// fixed size half as wide and high as the screen full screen as it maps it, though nobody asked:
// the window is taken out of it, framed.
#include "WindowManagerDisplay.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace morva::test {
namespace {

WindowManagerDisplay onTheTestsDisplay()
{
    return WindowManagerDisplay(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
}

// Asks the window manager to put the window in the full screen or take it out, as a pager or the
// window manager's own menu does, from a connection of its own.
void askFullScreen(const QString& display, const QString& id, bool on)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(id.toULong());
    message.type = atom("_NET_WM_STATE");
    message.data.data32[0] = on ? 1 : 0; // add, remove
    message.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
    message.data.data32[2] = 0;
    message.data.data32[3] = 2; // asked by the user, through a pager or the window manager
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // A round trip before the connection goes: one closed at once may lose the request.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

bool fullScreenOnTheServer(const WindowManagerDisplay& display, const QString& id)
{
    return display.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")})
        .contains(QLatin1String("_NET_WM_STATE_FULLSCREEN"));
}

// On the screen framed, at the same frame for three looks in a row.
ManagedWindow framedAndStill(const WindowManagerDisplay& display, const QString& id)
{
    ManagedWindow last;
    int same = 0;
    WaitUntil([&] {
        const ManagedWindow now = display.Look(id);
        same = now && now.frame != now.inside && last && now.frame == last.frame ? same + 1 : 0;
        last = now;
        return same >= 3;
    });
    return same >= 3 ? last : ManagedWindow();
}

// Shows the window with its frame's corner at the place (the program's pixels) and waits until it
// stands there framed.
ManagedWindow shownFramed(const WindowManagerDisplay& display, QWidget& window, WidgetPlacement& placement, const QPoint& corner)
{
    placement.SetLeft(corner.x() * TwipsPerPixel);
    placement.SetTop(corner.y() * TwipsPerPixel);
    window.show();
    return framedAndStill(display, QString::number(window.winId()));
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A window as the program has them: the main window, a tool window the user may resize (Data).
struct Shape {
    const char* name;
    Qt::WindowType type;
};

class FullScreenAsked : public ::testing::TestWithParam<Shape> {};

TEST_P(FullScreenAsked, StandsAndComesBackOutToTheFrame)
{
    const WindowManagerDisplay display = onTheTestsDisplay();
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    // The program's monitors: the display's screen. Without them the screen is one of 1024 x 768,
    // and xfwm4's full screen, whose size comes before its state, a size past it, refused.
    InstallScreenMonitors();
    KeepWindowsOutOfFullScreen();
    QWidget window(nullptr, GetParam().type);
    window.setWindowTitle(QStringLiteral("Full screen asked"));
    window.resize(300, 200);
    WidgetPlacement placement(&window);
    const ManagedWindow framed = shownFramed(display, window, placement, QPoint(200, 150));
    ASSERT_TRUE(framed) << "the window is not on the screen framed";
    const QString id = QString::number(window.winId());

    // The program hears the window manager's events as they come, as in its own event loop: the
    // server is looked at (a wait for another process) only once the program has heard the state.
    const auto ask = [&](bool on) {
        askFullScreen(display.Name(), id, on);
        return WaitUntil([&] { return window.isFullScreen() == on && fullScreenOnTheServer(display, id) == on; }, 10000);
    };
    // Asked twice, a while apart: the full screen stands each time, and the window comes back out
    // of it to its frame.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(ask(true)) << "the window did not go full screen: on the server " << fullScreenOnTheServer(display, id)
                               << ", for the program " << window.isFullScreen();
        EXPECT_TRUE(HoldsFor([&] { return fullScreenOnTheServer(display, id) && window.isFullScreen(); }, 1500))
            << "the full screen the user asked was taken away";
        ASSERT_TRUE(ask(false)) << "the window did not leave the full screen";
        const ManagedWindow back = framedAndStill(display, id);
        ASSERT_TRUE(back) << "the window is not framed again";
        EXPECT_EQ(text(back.frame), text(framed.frame)) << "out of the full screen, the window is not at its frame";
    }
}

const auto mainWindow = ::testing::Values(Shape{"Window", Qt::Window});
const auto resizable = ::testing::Values(Shape{"Window", Qt::Window}, Shape{"ToolWindow", Qt::Tool});
const auto shapeName = [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); };
// The prefix names the window manager and the scale the tests run under (OnDisplayTestMain).
INSTANTIATE_TEST_SUITE_P(OpenboxScale1, FullScreenAsked, mainWindow, shapeName);
INSTANTIATE_TEST_SUITE_P(MetacityScale1, FullScreenAsked, mainWindow, shapeName);
INSTANTIATE_TEST_SUITE_P(Xfwm4Scale1, FullScreenAsked, mainWindow, shapeName);
INSTANTIATE_TEST_SUITE_P(Xfwm4Scale1_5, FullScreenAsked, resizable, shapeName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1, FullScreenAsked, resizable, shapeName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1_5, FullScreenAsked, resizable, shapeName);
INSTANTIATE_TEST_SUITE_P(JwmScale1_5, FullScreenAsked, resizable, shapeName);

// A window of a fixed size half as wide and high as the screen, mapped under jwm at a scale: not
// full screen, framed, in the place it was given.
class FullScreenUnasked : public ::testing::TestWithParam<const char*> {};

TEST_P(FullScreenUnasked, AWindowOfAFixedSizeHalfTheScreensIsFramedAtItsMap)
{
    const WindowManagerDisplay display = onTheTestsDisplay();
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    KeepWindowsOutOfFullScreen();
    QWidget window(nullptr, Qt::Tool);
    window.setWindowTitle(QStringLiteral("Full screen unasked"));
    window.winId();
    const double scale = window.devicePixelRatio();
    // Half the screen's pixels, in the program's.
    window.setFixedSize(window.screen()->geometry().size() / 2);
    WidgetPlacement placement(&window);
    const ManagedWindow framed = shownFramed(display, window, placement, QPoint(100, 100));
    ASSERT_TRUE(framed) << "the window is not on the screen framed";
    const QString id = QString::number(window.winId());
    EXPECT_FALSE(fullScreenOnTheServer(display, id));
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_NEAR(framed.frame.left() / scale, 100, 1) << text(framed.frame);
    EXPECT_NEAR(framed.frame.top() / scale, 100, 1) << text(framed.frame);
}

INSTANTIATE_TEST_SUITE_P(JwmScale1_5, FullScreenUnasked, ::testing::Values("HalfTheScreen"));
INSTANTIATE_TEST_SUITE_P(JwmScale2, FullScreenUnasked, ::testing::Values("HalfTheScreen"));

} // namespace
} // namespace morva::test
