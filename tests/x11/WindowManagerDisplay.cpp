#include "WindowManagerDisplay.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace morva::test {

namespace {

int numberAfter(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

QString WindowManagerName(WindowManager manager)
{
    switch (manager) {
    case WindowManager::Fluxbox:
        return QStringLiteral("fluxbox");
    case WindowManager::Icewm:
        return QStringLiteral("icewm");
    case WindowManager::Xfwm4:
        return QStringLiteral("xfwm4");
    case WindowManager::Metacity:
        return QStringLiteral("metacity");
    case WindowManager::Jwm:
        return QStringLiteral("jwm");
    case WindowManager::Openbox:
        break;
    }
    return QStringLiteral("openbox");
}

WindowManager WindowManagerNamed(const QString& name)
{
    for (const WindowManager manager :
         {WindowManager::Fluxbox, WindowManager::Icewm, WindowManager::Xfwm4, WindowManager::Metacity, WindowManager::Jwm}) {
        if (name == WindowManagerName(manager))
            return manager;
    }
    return WindowManager::Openbox;
}

WindowManagerDisplay::WindowManagerDisplay(QSize screen, WindowManager manager)
    : manager_(manager)
{
    // The server writes the display number it took on the descriptor given: its standard output.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"),
                                           QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(10000)) {
        failure_ = QStringLiteral("Xvfb does not start (is the xvfb package installed?)");
        return;
    }
    QDeadlineTimer serverDeadline(EventWaitMs);
    QByteArray number;
    while (!number.contains('\n') && !serverDeadline.hasExpired() && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(200);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        failure_ = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // The server has told its number: it runs once it answers a client (a window manager started
    // before may find no server to connect to, and end).
    const auto answers = [&] {
        return !Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).isEmpty();
    };
    bool answered = false;
    while (!(answered = answers()) && !serverDeadline.hasExpired() && !server_.waitForFinished(50)) {
    }
    if (!answered) {
        failure_ = QStringLiteral("Xvfb on %1 answers no client (%2): ")
                       .arg(name_, server_.state() == QProcess::Running ? QStringLiteral("still running") : QStringLiteral("ended"))
                   + QString::fromLocal8Bit(server_.readAllStandardError().right(400));
        return;
    }

    // The window manager gets a home of its own: it reads no configuration of the user's, and
    // what it writes there on a first run (fluxbox its ~/.fluxbox) goes with the test's home.
    const QString managerName = WindowManagerName(manager);
    const QString home = TestHome() + QStringLiteral("/") + managerName + name_.mid(1);
    QDir().mkpath(home + QStringLiteral("/.config"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    managerProcess_.setProcessEnvironment(env);
    // The home goes with the display's number, which a later set-up of the same test program may
    // take again: a file left by the window manager run there before says nothing of this one.
    const QString ready = home + QStringLiteral("/ready");
    QFile::remove(ready);
    QFile::remove(home + QStringLiteral("/errors"));
    QStringList arguments;
    if (manager == WindowManager::Openbox) {
        // openbox says it is running by running the start-up command given.
        managerProcess_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        arguments = {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready};
    } else {
        // fluxbox sets the root window's picture with a helper that, lacking the tool it uses,
        // maps a message window of its own a second or so after the start, in the middle of
        // the first test, and takes the focus to it: it leaves the root window as it is. The
        // style's overlay it reads is the system's unless its settings name another; the
        // settings' version is the one it writes on a first run, so that it does not start its
        // updater, which has it read everything again. It tells each default it takes.
        if (manager == WindowManager::Fluxbox && QDir().mkpath(home + QStringLiteral("/.fluxbox"))) {
            QFile overlay(home + QStringLiteral("/.fluxbox/overlay"));
            if (overlay.open(QIODevice::WriteOnly))
                overlay.write("background: unset\n");
            QFile init(home + QStringLiteral("/.fluxbox/init"));
            if (init.open(QIODevice::WriteOnly))
                init.write("session.styleOverlay: " + overlay.fileName().toLocal8Bit() + "\nsession.configVersion: 13\n");
        }
        // xfwm4 reads its settings from a settings service it reaches on the session bus: it
        // gets a bus of its own, which goes with the display.
        if (manager == WindowManager::Xfwm4) {
            bus_.setProcessEnvironment(env);
            bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address=1")});
            QByteArray address;
            QDeadlineTimer busDeadline(EventWaitMs);
            while (!address.contains('\n') && !busDeadline.hasExpired() && bus_.state() != QProcess::NotRunning) {
                bus_.waitForReadyRead(200);
                address += bus_.readAllStandardOutput();
            }
            if (!address.contains('\n')) {
                failure_ = QStringLiteral("dbus-daemon gave no address (is the dbus-daemon package installed?)");
                return;
            }
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
            // No accessibility bus: it would outlive the display.
            env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
            managerProcess_.setProcessEnvironment(env);
        }
        if (manager == WindowManager::Xfwm4)
            arguments = {QStringLiteral("--compositor=off")};
        else if (manager == WindowManager::Metacity)
            arguments = {QStringLiteral("--sm-disable"), QStringLiteral("--no-composite")};
        managerProcess_.setStandardErrorFile(home + QStringLiteral("/errors"), QIODevice::Append);
    }
    managerProcess_.start(managerName, arguments);
    if (!managerProcess_.waitForStarted(10000)) {
        failure_ = managerName + QStringLiteral(" does not start (is the ") + managerName + QStringLiteral(" package installed?)");
        return;
    }
    // The others run once the root window names their window of their own (that window naming
    // itself, not one of a manager gone) and the work area left by their bar.
    const auto running = [&] {
        if (manager == WindowManager::Openbox)
            return QFile::exists(ready);
        const QRegularExpression check(QStringLiteral("_NET_SUPPORTING_WM_CHECK\\(WINDOW\\): window id # (0x[0-9a-f]+)"));
        const QString root = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                                           QStringLiteral("_NET_WORKAREA")});
        const QRegularExpressionMatch named = check.match(root);
        if (!named.hasMatch() || !root.contains(QLatin1String("_NET_WORKAREA(CARDINAL) =")))
            return false;
        const QRegularExpressionMatch itself
            = check.match(Run(QStringLiteral("xprop"), {QStringLiteral("-id"), named.captured(1), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}));
        return itself.hasMatch() && itself.captured(1) == named.captured(1);
    };
    // A window manager that ends before it runs (it could not reach the server, on a busy
    // machine) is started again, twice at the most.
    QDeadlineTimer managerDeadline(EventWaitMs);
    bool up = false;
    int startsLeft = 2;
    while (!(up = running()) && !managerDeadline.hasExpired()) {
        if (managerProcess_.state() != QProcess::NotRunning && !managerProcess_.waitForFinished(20))
            continue;
        if (startsLeft-- == 0)
            break;
        managerProcess_.start(managerName, arguments);
        if (!managerProcess_.waitForStarted(10000))
            break;
    }
    if (!up) {
        // What there is to tell why: whether it still runs, what it said, what the root window has.
        QFile errors(home + QStringLiteral("/errors"));
        const QString said = errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll().right(400)) : QString();
        failure_ = managerName + QStringLiteral(" did not come up on ") + name_
                   + (managerProcess_.state() == QProcess::Running
                          ? QStringLiteral(" (still running)")
                          : QStringLiteral(" (ended with %1)").arg(managerProcess_.exitCode()))
                   + QStringLiteral("; it said: ") + said + QStringLiteral("; the root window has: ")
                   + Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                                   QStringLiteral("_NET_WORKAREA")});
        return;
    }
    managerPid_ = managerProcess_.processId();
    if (Run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}).isEmpty())
        failure_ = QStringLiteral("xdotool does not answer (is the xdotool package installed?)");
    else if (Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).isEmpty())
        failure_ = QStringLiteral("xprop does not answer (is the x11-utils package installed?)");
}

WindowManagerDisplay::WindowManagerDisplay(const QString& name, qint64 managerPid, WindowManager manager)
    : manager_(manager)
    , name_(name)
    , managerPid_(managerPid)
{
    if (name.isEmpty() || managerPid <= 0)
        failure_ = QStringLiteral("no display with a window manager was given");
}

bool WindowManagerDisplay::PauseManager() const
{
    if (managerPid_ <= 0 || ::kill(pid_t(managerPid_), SIGSTOP) != 0)
        return false;
    // Stopped once the system says so (the signal is taken at the process's next step).
    const QString stat = QStringLiteral("/proc/%1/stat").arg(managerPid_);
    QDeadlineTimer deadline(EventWaitMs);
    while (!deadline.hasExpired()) {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly))
            break;
        // "pid (name) state ...": the state follows the name's closing parenthesis.
        const QByteArray line = file.readAll();
        const qsizetype end = line.lastIndexOf(')');
        if (end >= 0 && line.mid(end + 2, 1) == "T")
            return true;
        QThread::msleep(5);
    }
    // Not seen stopped: it goes on, so that the display stays usable.
    ResumeManager();
    return false;
}

void WindowManagerDisplay::ResumeManager() const
{
    if (managerPid_ > 0)
        ::kill(pid_t(managerPid_), SIGCONT);
}

WindowManagerDisplay::~WindowManagerDisplay()
{
    stop(managerProcess_);
    stop(bus_);
    stop(server_);
}

QString WindowManagerDisplay::Run(const QString& tool, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) {
        stop(process);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

ManagedWindow WindowManagerDisplay::Look(const QString& id) const
{
    ManagedWindow window;
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString props = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS"),
                                                        QStringLiteral("_NET_WM_STATE")});
    if (!info.contains(QLatin1String("IsViewable")))
        return window;
    window.id = id;
    window.inside = QRect(numberAfter(info, QStringLiteral("Absolute upper-left X")),
                          numberAfter(info, QStringLiteral("Absolute upper-left Y")), numberAfter(info, QStringLiteral("Width")),
                          numberAfter(info, QStringLiteral("Height")));
    // Left, right, top, bottom.
    const QRegularExpressionMatch extents
        = QRegularExpression(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)")).match(props);
    if (extents.hasMatch()) {
        window.frame = window.inside.adjusted(-extents.captured(1).toInt(), -extents.captured(3).toInt(),
                                              extents.captured(2).toInt(), extents.captured(4).toInt());
    } else {
        window.frame = window.inside;
    }
    window.maximised = props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
                       && props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
    return window;
}

QRect WindowManagerDisplay::WorkArea() const
{
    const QRegularExpressionMatch area
        = QRegularExpression(QStringLiteral("_NET_WORKAREA\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"))
              .match(Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    if (!area.hasMatch())
        return {};
    return QRect(area.captured(1).toInt(), area.captured(2).toInt(), area.captured(3).toInt(), area.captured(4).toInt());
}

ManagedWindow WindowManagerDisplay::Find(qint64 pid, const QString& titlePattern) const
{
    const QStringList ids = Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--pid"), QString::number(pid),
                                                            QStringLiteral("--name"), titlePattern})
                                .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        // Only a window the window manager has framed is one the user sees.
        if (const ManagedWindow window = Look(id); window && window.frame != window.inside)
            return window;
    }
    return {};
}

ManagedWindow WindowManagerDisplay::Settled(qint64 pid, const QString& titlePattern, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    ManagedWindow last;
    int same = 0;
    while (!deadline.hasExpired()) {
        const ManagedWindow now = Find(pid, titlePattern);
        if (now && last && now.frame == last.frame && now.inside == last.inside && now.maximised == last.maximised) {
            if (++same == 3)
                return now;
        } else {
            same = 0;
        }
        last = now;
        QThread::msleep(40);
    }
    return {};
}

ManagedWindow WindowManagerDisplay::WaitFor(qint64 pid, const QString& titlePattern, bool maximised, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (const ManagedWindow now = Find(pid, titlePattern); now && now.maximised == maximised) {
            const ManagedWindow still = Settled(pid, titlePattern, int(deadline.remainingTime()));
            if (still && still.maximised == maximised)
                return still;
        }
        QThread::msleep(40);
    }
    return {};
}

bool WindowManagerDisplay::Gone(qint64 pid, const QString& titlePattern, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!Find(pid, titlePattern))
            return true;
        QThread::msleep(60);
    }
    return false;
}

void WindowManagerDisplay::Keys(const QString& windowId, const QString& keys) const
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
    // The window manager names the window active before it gives it the keyboard (fluxbox a
    // moment later): the keys wait for the focus, lest the first go to the window before.
    QDeadlineTimer deadline(EventWaitMs);
    while (Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() != windowId) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "window " << windowId.toStdString() << " did not get the keyboard for " << keys.toStdString();
            return;
        }
        QThread::msleep(20);
    }
    Run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")}
                                       + keys.split(u' ', Qt::SkipEmptyParts));
}

void WindowManagerDisplay::DoubleClickTitle(const ManagedWindow& window) const
{
    // Brought to the top first, as a user picks a window another one covers.
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
    const int x = window.frame.center().x();
    const int y = window.frame.top() + (window.inside.top() - window.frame.top()) / 2;
    // The hand comes from elsewhere: a window put under a pointer that stands still does not
    // always hear of it.
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                                    QString::number(window.frame.bottom())});
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                                    QString::number(y), QStringLiteral("click"), QStringLiteral("--repeat"),
                                    QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                                    QStringLiteral("1")});
}

void WindowManagerDisplay::ToggleMaximised(const ManagedWindow& window) const
{
    if (manager_ == WindowManager::Fluxbox)
        Keys(window.id, QStringLiteral("alt+F10"));
    else
        DoubleClickTitle(window);
}

} // namespace morva::test
