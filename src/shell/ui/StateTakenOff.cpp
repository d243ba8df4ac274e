#include "shell/ui/StateTakenOff.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#ifdef MORVA_HAS_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace morva {

namespace {

#ifdef MORVA_HAS_XCB

class StateDeletions : public QAbstractNativeEventFilter {
public:
    explicit StateDeletions(xcb_connection_t* connection)
        : connection_(connection)
    {
        state_ = atom("_NET_WM_STATE");
        vertical_ = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        horizontal_ = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        fullScreen_ = atom("_NET_WM_STATE_FULLSCREEN");
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || state_ == XCB_NONE)
            return false;
        const int type = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
        // Told in the order the X server sent it. The window system deletes the state itself
        // while the window is not mapped yet, and the window manager takes it off a window it
        // lets go: those stay unheard, as the window system has them.
        if (type == XCB_MAP_NOTIFY) {
            windows_[static_cast<const xcb_map_notify_event_t*>(message)->window].mapped = true;
        } else if (type == XCB_UNMAP_NOTIFY) {
            windows_[static_cast<const xcb_unmap_notify_event_t*>(message)->window].mapped = false;
        } else if (type == XCB_DESTROY_NOTIFY) {
            windows_.remove(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            auto* property = static_cast<xcb_property_notify_event_t*>(message);
            if (property->atom != state_)
                return false;
            Window& window = windows_[property->window];
            if (property->state != XCB_PROPERTY_DELETE) {
                // A window manager may maximise a side at a time (fluxbox sets the horizontal
                // state first): the window system reads one side as the normal state, and only
                // the state with both is heard as a maximised one.
                const Held held = heldOn(property->window);
                window.maximised = held != Held::None;
                window.maximisedHeard += held == Held::Whole ? 1 : 0;
            } else if (window.mapped && window.maximised && heldOn(property->window) == Held::None) {
                // A window manager may also rewrite a state by deleting it and setting it anew
                // (fluxbox asked to maximise): a state the X server has again by now is left to
                // its own event. The window system reads the state anew on a state set: it finds
                // none.
                window.maximised = false;
                property->state = XCB_PROPERTY_NEW_VALUE;
            }
        }
        return false;
    }

    // How much of a maximised (or full-screen) state the window's state on the X server holds now:
    // none, a side, or the whole (both sides, or the full screen).
    enum class Held { None, Side, Whole };
    Held heldOn(xcb_window_t window) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, state_, XCB_ATOM_ATOM, 0, 32), nullptr);
        bool vertical = false;
        bool horizontal = false;
        bool fullScreen = false;
        if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
                vertical = vertical || states[i] == vertical_;
                horizontal = horizontal || states[i] == horizontal_;
                fullScreen = fullScreen || states[i] == fullScreen_;
            }
        }
        std::free(reply);
        if (fullScreen || (vertical && horizontal))
            return Held::Whole;
        return vertical || horizontal ? Held::Side : Held::None;
    }

    bool maximised(xcb_window_t window) const
    {
        return heldOn(window) != Held::None;
    }

    unsigned maximisedHeard(xcb_window_t window) const
    {
        return windows_.value(window).maximisedHeard;
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    struct Window {
        bool mapped = false;    // as the X server last told
        bool maximised = false; // the last state set was a maximised (a side at least, or full-screen) one
        unsigned maximisedHeard = 0; // states set read as maximised on both sides (or full-screen)
    };
    xcb_connection_t* connection_;
    xcb_atom_t state_ = XCB_NONE;
    xcb_atom_t vertical_ = XCB_NONE;
    xcb_atom_t horizontal_ = XCB_NONE;
    xcb_atom_t fullScreen_ = XCB_NONE;
    QHash<xcb_window_t, Window> windows_;
};

#endif

} // namespace

#ifdef MORVA_HAS_XCB
namespace {

StateDeletions* stateDeletions()
{
    static StateDeletions* const watch = []() -> StateDeletions* {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return nullptr;
        auto* made = new StateDeletions(x11->connection());
        QCoreApplication::instance()->installNativeEventFilter(made);
        return made;
    }();
    return watch;
}

} // namespace
#endif

void HearStatesTakenOff()
{
#ifdef MORVA_HAS_XCB
    stateDeletions();
#endif
}

namespace {

// What the watch answers of the window's X window; fallback under another window system or for a
// window without one yet.
template <typename Answer, typename Ask>
Answer askedOfTheServer(const QWidget* window, Answer fallback, Ask ask)
{
#ifdef MORVA_HAS_XCB
    if (StateDeletions* watch = stateDeletions(); watch && window && window->testAttribute(Qt::WA_WState_Created))
        return ask(*watch, xcb_window_t(window->internalWinId()));
#else
    Q_UNUSED(window);
    Q_UNUSED(ask);
#endif
    return fallback;
}

} // namespace

bool MaximisedOnTheServer(const QWidget* window)
{
    return askedOfTheServer(window, false, [](const auto& watch, auto id) { return watch.maximised(id); });
}

unsigned MaximisedStatesHeard(const QWidget* window)
{
    return askedOfTheServer(window, 0u, [](const auto& watch, auto id) { return watch.maximisedHeard(id); });
}

} // namespace morva
