// A window manager may maximise a window a side at a time: fluxbox, asked for both sides, sets the
// horizontal state first and the vertical one after. The window system reads a state with one
// side as the normal one, and so must the count of the maximised states heard: counted as an
// answer to the maximise the program asked for, the normal state told with it was taken for the
// user's un-maximise (a window restored maximised was then put in its normal place while the
// window manager was maximising it, and the window manager un-maximised it). The window manager
// is stopped while the test sets the two states on the X server as fluxbox does, each heard
// before the next is set.
#include "WindowManagerDisplay.h"
#include "shell/ui/StateTakenOff.h"
#include "support/Waits.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace morva::test {
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Counts the window's states set on the X server as the program hears them.
class StatesSet : public QAbstractNativeEventFilter {
public:
    xcb_window_t window = XCB_NONE;
    xcb_atom_t state = XCB_NONE;
    int heard = 0;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
            if (property->window == window && property->atom == state && property->state == XCB_PROPERTY_NEW_VALUE)
                ++heard;
        }
        return false;
    }
};

} // namespace

TEST(MaximisedASideAtATime, OnlyTheStateWithBothSidesIsHeardAsMaximised)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->connection());
    xcb_connection_t* connection = x11->connection();
    HearStatesTakenOff();

    QWidget window;
    window.setWindowTitle(QStringLiteral("A side at a time"));
    window.resize(320, 240);
    window.show();
    const QString id = QString::number(window.winId());
    ASSERT_TRUE(WaitUntil([&] { return bool(display.Look(id)); })) << "the window is not on the screen";
    const unsigned before = MaximisedStatesHeard(&window);

    // Heard after the program's own watch (the filter installed last is asked first).
    StatesSet set;
    set.window = xcb_window_t(window.winId());
    set.state = atom(connection, "_NET_WM_STATE");
    qGuiApp->installNativeEventFilter(&set);
    const xcb_atom_t horizontal = atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t vertical = atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const auto setState = [&](const std::vector<xcb_atom_t>& states) {
        const int earlier = set.heard;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, set.window, set.state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.data());
        xcb_flush(connection);
        return WaitUntil([&] { return set.heard > earlier; });
    };
    ASSERT_TRUE(display.PauseManager());
    const bool heardSide = setState({horizontal});
    const unsigned afterSide = MaximisedStatesHeard(&window);
    const bool heardBoth = setState({horizontal, vertical});
    display.ResumeManager();
    qGuiApp->removeNativeEventFilter(&set);
    ASSERT_TRUE(heardSide && heardBoth) << "the states set were not heard";
    EXPECT_EQ(afterSide, before) << "a side maximised is heard as a maximised state";
    EXPECT_GT(MaximisedStatesHeard(&window), afterSide) << "the state with both sides is not heard as a maximised one";
    EXPECT_TRUE(MaximisedOnTheServer(&window));
}

} // namespace morva::test
