#pragma once
// A private X server (Xvfb, on a display number it finds free) with a window manager on it
// (openbox, fluxbox, icewm, xfwm4, metacity or jwm, each with a home of its own; xfwm4 with a
// session bus of its own, where it finds its settings), for the tests that must see the
// frames a window manager puts round windows. Both go with the object. The X tools (xdotool,
// xprop, xwininfo) act on its display as a user would.
#include "support/Waits.h"

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace morva::test {

// The window managers the tests run under: each frames windows in its own way (openbox a thin
// border, fluxbox a title bar and a bottom handle, icewm wide borders) and keeps its own bar
// off the work area (fluxbox, icewm and jwm). xfwm4 and metacity move a window mapped partly off
// the screen wholly onto it; jwm shows a window as large as the screen full screen.
enum class WindowManager { Openbox, Fluxbox, Icewm, Xfwm4, Metacity, Jwm };
// Its program's name ("openbox"), and the manager that name gives (openbox for any other).
QString WindowManagerName(WindowManager manager);
WindowManager WindowManagerNamed(const QString& name);

// A top-level window as the window manager shows it.
struct ManagedWindow {
    QString id;          // the X window's id; empty when no such window is mapped
    QRect frame;         // the frame's rectangle in device pixels (the inside and the decoration)
    QRect inside;        // the window's own rectangle in device pixels
    bool maximised = false;
    explicit operator bool() const { return !id.isEmpty(); }
};

class WindowManagerDisplay {
public:
    explicit WindowManagerDisplay(QSize screen, WindowManager manager = WindowManager::Openbox);
    // The display of another process, by its name (":N"), with the window manager's process.
    WindowManagerDisplay(const QString& name, qint64 managerPid, WindowManager manager = WindowManager::Openbox);
    ~WindowManagerDisplay();
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

    // Empty once the server and the window manager run; otherwise what went wrong.
    const QString& Failure() const { return failure_; }
    // ":N".
    const QString& Name() const { return name_; }
    qint64 ManagerPid() const { return managerPid_; }
    WindowManager Manager() const { return manager_; }
    // The window manager stopped, hearing of nothing until it goes on again; false when it did not
    // stop.
    bool PauseManager() const;
    void ResumeManager() const;

    // Runs an X tool against the display; its standard output (empty when it failed).
    QString Run(const QString& tool, const QStringList& arguments) const;

    // The mapped top-level window of the process whose title matches the pattern.
    ManagedWindow Find(qint64 pid, const QString& titlePattern) const;
    // The window's frame, inside and state now.
    ManagedWindow Look(const QString& id) const;
    // The work area the window manager leaves to windows, in device pixels.
    QRect WorkArea() const;
    // Waits until the window of the process stands still (the same frame and state for a
    // while) and answers it; an empty one when it is not mapped by then.
    ManagedWindow Settled(qint64 pid, const QString& titlePattern, int timeoutMs = EventWaitMs) const;
    // Waits until the window of the process is on the screen in the state asked for (maximised
    // or not), as the window manager reports it, and answers it once it stands still; an empty
    // one when it is not by then.
    ManagedWindow WaitFor(qint64 pid, const QString& titlePattern, bool maximised, int timeoutMs = EventWaitMs) const;
    // Waits until no window of the process matches the pattern. False when one still does.
    bool Gone(qint64 pid, const QString& titlePattern, int timeoutMs = EventWaitMs) const;

    // The user's hands: keys to the window after clicking it, a double click on a title bar
    // (the window manager maximises or restores the window), the window raised first.
    void Keys(const QString& windowId, const QString& keys) const;
    void DoubleClickTitle(const ManagedWindow& window) const;
    // Maximises or restores the window as the window manager's user does: a double click on the
    // title bar (openbox, icewm), or its key (fluxbox, whose double click shades a window).
    void ToggleMaximised(const ManagedWindow& window) const;

private:
    QProcess server_;
    QProcess bus_;
    QProcess managerProcess_;
    WindowManager manager_ = WindowManager::Openbox;
    QString name_;
    qint64 managerPid_ = 0;
    QString failure_;
};

} // namespace morva::test
