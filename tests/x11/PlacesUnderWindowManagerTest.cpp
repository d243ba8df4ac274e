// The windows' places written at Exit and given back at the next start, with the program run as a
// user runs it: on an X server with a window manager, whose frames the offscreen platform cannot
// show. Each row is a run of starts, each with what the user does, ended by File > Exit. Whatever
// the row does, every start checks the same things:
// - a window the file shows comes back in the state it was written in, at the frame written;
// - a window un-maximised comes back to the frame it had before it was maximised;
// - what Exit writes is the frame the user last saw each window at in the normal state, its state
//   and whether it showed.
// - a first start frames the main window with its title bar on the screen;
// - no tool window lies over the main window's menu bar;
// - a start in which the user does nothing writes back the file it read, byte for byte.
// The rows run under openbox and under window managers that frame windows otherwise (fluxbox,
// icewm) or keep them on the screen otherwise (xfwm4, metacity): the table's prefix names the
// window manager. Every check waits for what the window manager reports (a window mapped, framed, maximised or
// gone), never for a time. Rows are added to the table; a window the rows use is added to the
// windows' table.
#include "WindowManagerDisplay.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace morva::test {
namespace {

// The windows the rows use: the title they show (a pattern), their settings section and the
// key of the Window menu item that shows or hides them (xdotool's names; two keys: the menu's,
// then the item's). The floating-point
// and data windows' titles name the row under the pointer while the pointer rests on one (a
// window restored from maximised leaves the pointer over whatever lay under it).
struct WindowKind {
    QString title;
    QString section;
    QString showKey;
};
const QHash<QString, WindowKind>& windowKinds()
{
    static const QHash<QString, WindowKind> kinds = {
        {QStringLiteral("main"), {QStringLiteral("^(EDIT|Program Editor)"), QStringLiteral("[EDITOR]"), {}}},
        {QStringLiteral("fp"), {QStringLiteral("^FP (processor|[0-9]+)$"), QStringLiteral("[FPOINT]"), QStringLiteral("ctrl+p")}},
        {QStringLiteral("timers"), {QStringLiteral("Timers$"), QStringLiteral("[TIMERS]"), QStringLiteral("ctrl+t")}},
        {QStringLiteral("data"), {QStringLiteral("^(Data|Mem [0-9]+)$"), QStringLiteral("[DATAMEM]"), QStringLiteral("ctrl+d")}},
        {QStringLiteral("registers"), {QStringLiteral("^Regs$"), QStringLiteral("[VP]"), QStringLiteral("ctrl+r")}},
        {QStringLiteral("serial"), {QStringLiteral("^Serial I/O$"), QStringLiteral("[SIO]"), QStringLiteral("alt+w s")}},
    };
    return kinds;
}

// What the user does between a start and Exit: a tool window shown or hidden with its menu
// item (the key pressed in the main window), maximised or restored as the window manager lets
// the user (a double click on its title bar, or its key), a window made larger or smaller by
// the size given (in the program's pixels).
struct Action {
    enum Kind { Toggle, Maximise, Unmaximise, Resize } kind;
    QString window;
    QSize by = {};
};
Action toggle(const QString& window) { return {Action::Toggle, window}; }
Action maximise(const QString& window) { return {Action::Maximise, window}; }
Action unmaximise(const QString& window) { return {Action::Unmaximise, window}; }
Action resize(const QString& window, QSize by) { return {Action::Resize, window, by}; }

struct Session {
    double scale = 1; // QT_SCALE_FACTOR
    QList<Action> actions;
};

struct Row {
    const char* name;
    QSize screen;
    QList<Session> sessions; // the first one is a first start
    WindowManager manager = WindowManager::Openbox;
};

QList<Row> rows(WindowManager manager)
{
    QList<Row> table;
    // Under the window managers that move a window mapped partly off the screen wholly onto it
    // (xfwm4, metacity), and jwm, which shows a window as large as the screen full screen: a
    // first start with the windows shown that are higher than the room below the main window's
    // menu bar at the larger scales (Serial I/O, the registers), then two starts with nothing
    // done, on the screens where they did not fit, at each scale.
    if (manager == WindowManager::Xfwm4 || manager == WindowManager::Metacity || manager == WindowManager::Jwm) {
        for (const auto& [screen, scale] :
             {std::pair{QSize(1366, 768), 1.0}, std::pair{QSize(800, 600), 1.5}, std::pair{QSize(1920, 1080), 2.0}}) {
            const Session shown{scale, {toggle(QStringLiteral("timers")), toggle(QStringLiteral("data")),
                                        toggle(QStringLiteral("registers")), toggle(QStringLiteral("serial"))}};
            table.append({"RestartedWithNoChange", screen, {shown, {scale, {}}, {scale, {}}}, manager});
        }
        return table;
    }
    const QString main = QStringLiteral("main");
    const QString fp = QStringLiteral("fp");
    const QString timers = QStringLiteral("timers");
    const QString data = QStringLiteral("data");
    // The tool windows the window manager lets the user maximise: openbox any, fluxbox none of
    // a fixed width (the floating-point and timers windows), icewm none (a utility window).
    const QStringList maximisable = manager == WindowManager::Openbox   ? QStringList{fp, timers, data}
                                    : manager == WindowManager::Fluxbox ? QStringList{data}
                                                                        : QStringList{};
    // Shown and maximised in the same run; the next start shows them maximised and writes them
    // so again; the one after un-maximises them, each to the frame it had before.
    Session shownAndMaximised{1, {toggle(fp), toggle(timers), toggle(data)}};
    Session unmaximised{1, {}};
    for (const QString& window : maximisable) {
        shownAndMaximised.actions.append(maximise(window));
        unmaximised.actions.append(unmaximise(window));
    }
    if (!maximisable.isEmpty())
        table.append({"MaximisedInTheRunFirstShown", QSize(1366, 768), {shownAndMaximised, {1, {}}, unmaximised}});
    // Shown from the settings and hidden with the menu item, shown again and hidden again.
    for (const auto& [screen, scale] : {std::pair{QSize(1366, 768), 1.0}, std::pair{QSize(1920, 1080), 2.0}}) {
        table.append({"HiddenWithTheMenuItem", screen,
                      {{scale, {toggle(fp)}}, {scale, {toggle(fp), toggle(fp), toggle(fp)}}, {scale, {toggle(fp)}}}});
    }
    // Written at one scale, started at another and back: the windows shown come back shown.
    table.append({"ScaleChanged", QSize(1366, 768), {{1, {toggle(fp), toggle(data)}}, {2, {}}, {1, {}}}});
    // Shown, then started twice with nothing done: the same file each time.
    table.append({"RestartedWithNoChange", QSize(1366, 768),
                  {{1, {toggle(fp), toggle(timers), toggle(data)}}, {1, {}}, {1, {}}}});
    // Sized by the user: written so, and back at that size (Timers keeps its width and grows
    // no higher than its rows).
    table.append({"SizedByTheUser", QSize(1366, 768),
                  {{1, {toggle(timers), toggle(data), resize(timers, QSize(0, -60)), resize(data, QSize(-40, 50)),
                        resize(main, QSize(-200, -150))}},
                   {1, {}},
                   {1, {}}}});
    // Sized by the user and maximised, round after round: each start un-maximises them to the
    // frame they had before.
    Session first{1, {resize(main, QSize(-200, -150)), maximise(main)}};
    Session round{1, {unmaximise(main), maximise(main)}};
    Session last{1, {unmaximise(main)}};
    if (!maximisable.isEmpty()) {
        const QString& tool = maximisable.first();
        first.actions = {toggle(tool), resize(main, QSize(-200, -150)), maximise(main), maximise(tool)};
        round.actions = {unmaximise(main), unmaximise(tool), maximise(main), maximise(tool)};
        last.actions = {unmaximise(main), unmaximise(tool)};
    }
    table.append({"MaximisedKeepsItsNormalFrame", QSize(1366, 768), {first, round, round, last}});
    for (Row& row : table)
        row.manager = manager;
    return table;
}

// A section's lines after its header.
QHash<QString, QString> sectionOf(const QString& file, const QString& header)
{
    QHash<QString, QString> values;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    bool inside = false;
    for (const QString& raw : QString::fromLatin1(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inside = line == header;
            continue;
        }
        if (inside && line.contains(u'='))
            values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return values;
}

// What a section says of its window's place, in pixels.
struct Written {
    QRect frame;
    bool visible = false;
    int state = 0;
};
std::optional<Written> writtenPlace(const QString& file, const QString& header)
{
    const QHash<QString, QString> s = sectionOf(file, header);
    if (!s.contains(QStringLiteral("TOP")))
        return std::nullopt;
    const auto px = [&s](const char* key) { return int(std::lround(s.value(QLatin1String(key)).toDouble() / 15)); };
    return Written{QRect(px("LEFT"), px("TOP"), px("WIDTH"), px("HEIGHT")), s.value(QStringLiteral("VISIBLE")) == "True",
                   s.value(QStringLiteral("WINDOWSTATE")).toInt()};
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The lines of a settings file that the other one lacks, each with its section, marked with the
// file it is in.
std::string changedLines(const QByteArray& before, const QByteArray& after)
{
    const auto lines = [](const QByteArray& file) {
        QList<QByteArray> named;
        QByteArray section;
        for (const QByteArray& raw : file.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith('['))
                section = line;
            named.append(section + ' ' + line);
        }
        return named;
    };
    const QList<QByteArray> was = lines(before);
    const QList<QByteArray> is = lines(after);
    std::string changed;
    for (const QByteArray& line : was) {
        if (!is.contains(line))
            changed += "  read:    " + line.toStdString() + "\n";
    }
    for (const QByteArray& line : is) {
        if (!was.contains(line))
            changed += "  written: " + line.toStdString() + "\n";
    }
    return changed.empty() ? std::string("  the same lines in another order or spacing\n") : changed;
}

// At a scale above 1 a frame's border of one device pixel is half a pixel of the program's: a
// frame is where it was seen to within a pixel. At scale 1, exactly.
::testing::AssertionResult sameFrame(const QRect& seen, const QRect& expected, double scale)
{
    const int slack = scale == 1 ? 0 : 1;
    if (std::abs(seen.left() - expected.left()) <= slack && std::abs(seen.top() - expected.top()) <= slack
        && std::abs(seen.width() - expected.width()) <= slack && std::abs(seen.height() - expected.height()) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(seen).toStdString() << " where " << text(expected).toStdString()
                                         << " was expected";
}

// The program started on the display, as a user starts it: a private home, the window system's
// scale, no title screen and no welcome window.
class ProgramOnDisplay {
public:
    static inline const QString noteTitle = QStringLiteral("^This is a simulation$");

    ProgramOnDisplay(const WindowManagerDisplay& display, const QString& home, double scale)
        : display_(display), scale_(scale)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("DISPLAY"), display.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        env.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
        // The X and desktop libraries keep blocks to the end of the process, and the keyboard
        // library hands strndup a string that is not ended within its bound; the program's own
        // leaks and string reads are the window tests' to find, offscreen.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS"))
                                                       + QStringLiteral(":detect_leaks=0:strict_string_checks=0"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        iniFile_ = home + QStringLiteral("/.local/share/Morva32/INIFile/Morva32.INI");
    }
    ~ProgramOnDisplay()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    const QString& IniFile() const { return iniFile_; }
    qint64 Pid() const { return program_.processId(); }
    double Scale() const { return scale_; }

    // Started, with its main window on the screen and the connection hints answered (they show
    // at every start: the answer keeps them on). The hints may come after the main window
    // stands still: it waits for both. False when either never showed.
    bool Start()
    {
        program_.start(QStringLiteral(MORVA_PROGRAM), {HiddenSwitchName(HiddenSwitch::NoTitle), SwitchNoMT});
        if (!program_.waitForStarted(10000))
            return false;
        // The hints may come before or after the main window shows.
        const QString hints = QStringLiteral("^A hint or two");
        const QString main = windowKinds().value(QStringLiteral("main")).title;
        int quiet = 0;
        bool answered = false;
        // On a busy machine (the managers' rows run side by side) a start takes long: it is given
        // as long as any event waited for.
        QDeadlineTimer deadline(EventWaitMs);
        while (!deadline.hasExpired() && program_.state() == QProcess::Running) {
            if (const ManagedWindow box = display_.Find(Pid(), hints)) {
                display_.Keys(box.id, QStringLiteral("Return"));
                answered = display_.Gone(Pid(), hints);
                quiet = 0;
            }
            if (AnswerNote())
                quiet = 0;
            if (answered && display_.Find(Pid(), main) && ++quiet >= 5)
                return bool(display_.Settled(Pid(), main));
            QThread::msleep(100);
        }
        return false;
    }

    // File > Exit, and the program ended well.
    bool Exit()
    {
        AnswerNote();
        const ManagedWindow main = display_.Find(Pid(), windowKinds().value(QStringLiteral("main")).title);
        if (!main)
            return false;
        Press(main.id, QStringLiteral("alt+f x"));
        if (program_.waitForFinished(20000))
            return program_.exitStatus() == QProcess::NormalExit && program_.exitCode() == 0;
        // What keeps it: the windows it shows.
        for (const QString& id : display_.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                                         QString::number(Pid()), QStringLiteral("--name"),
                                                                         QStringLiteral(".")})
                                     .split(u'\n', Qt::SkipEmptyParts))
            ADD_FAILURE() << "still shown: " << display_.Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).toStdString();
        return false;
    }

    // Keys to the window; two keys open a menu, then pick its item. The item waits until the menu
    // shows: on a busy machine an "x" sent at once may reach the editor before the menu opens (and
    // the program then asks to save it). Another window of the program mapped meanwhile (a tooltip
    // under a pointer that stands still) is no sign of it: only a window that is a menu is.
    void Press(const QString& windowId, const QString& keys) const
    {
        AnswerNote();
        const QStringList parts = keys.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 2) {
            display_.Keys(windowId, keys);
            return;
        }
        const auto menuShown = [this] {
            const QStringList shown = display_.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                                               QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                                               QString::number(Pid()), QStringLiteral("--class"),
                                                                               QStringLiteral(".")})
                                          .split(u'\n', Qt::SkipEmptyParts);
            return std::any_of(shown.begin(), shown.end(), [this](const QString& id) {
                return display_.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")})
                    .contains(QLatin1String("_MENU"));
            });
        };
        // The program takes the menu's key as the menu's once it has heard that its window is
        // active, which the window manager tells it after it gives the window the keyboard (fluxbox
        // on a busy machine a while after): a key in between is the editor's, and is lost. The
        // user then presses it again, and so does this, twice at most.
        const auto opens = [&](int waitMs) {
            display_.Keys(windowId, parts.first());
            QDeadlineTimer menuOpen(waitMs);
            while (!menuShown()) {
                if (menuOpen.hasExpired())
                    return false;
                QThread::msleep(50);
            }
            return true;
        };
        if (!opens(5000) && !opens(5000) && !opens(EventWaitMs)) {
            ADD_FAILURE() << "no menu opened at " << parts.first().toStdString();
            return;
        }
        display_.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), parts.last()});
    }

    // The note the Serial I/O window shows the first time it is active in a run: answered when it
    // shows (a window manager that gives a window the focus as it maps it shows it unasked).
    bool AnswerNote() const
    {
        const ManagedWindow note = display_.Find(Pid(), noteTitle);
        if (!note)
            return false;
        display_.Keys(note.id, QStringLiteral("Return"));
        return display_.Gone(Pid(), noteTitle);
    }
    // The Serial I/O window made active, as the user clicks it: its note shows and is answered.
    bool ActivateAndAnswerNote(const QString& windowId) const
    {
        display_.Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
        QDeadlineTimer deadline(EventWaitMs);
        while (!deadline.hasExpired()) {
            if (AnswerNote())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The window's frame in the program's pixels.
    QRect Logical(const QRect& device) const
    {
        const auto px = [this](int v) { return int(std::lround(v / scale_)); };
        return QRect(QPoint(px(device.left()), px(device.top())),
                     QSize(px(device.right() + 1) - px(device.left()), px(device.bottom() + 1) - px(device.top())));
    }

private:
    const WindowManagerDisplay& display_;
    double scale_;
    QProcess program_;
    QString iniFile_;
};

// What a start saw of a window.
struct Seen {
    bool visible = false;
    bool maximised = false;
    std::optional<QRect> normal; // the frame last seen in the normal state
};

class PlacesUnderWindowManager : public ::testing::TestWithParam<Row> {
protected:
    // No tool window of the table lies over the main window's menu bar (the top rows of its
    // inside), whatever else it covers; every window not maximised lies wholly on the work area,
    // its frame with it, so that all of it can be reached.
    static void expectMenuBarUncovered(const WindowManagerDisplay& display, const ProgramOnDisplay& program)
    {
        // At a scale that is not whole, a frame placed at the work area's edge in the program's
        // pixels may pass it by one pixel of the screen's.
        const int slack = program.Scale() == std::floor(program.Scale()) ? 0 : 1;
        const QRect work = display.WorkArea().adjusted(-slack, -slack, slack, slack);
        for (auto it = windowKinds().begin(); it != windowKinds().end(); ++it) {
            const ManagedWindow w = display.Find(program.Pid(), it->title);
            if (w && !w.maximised && work.isValid()) {
                EXPECT_TRUE(work.contains(w.frame)) << it.key().toStdString() << " at " << text(w.frame).toStdString()
                                                    << " is not wholly on the work area " << text(work).toStdString();
            }
        }
        const ManagedWindow main = display.Find(program.Pid(), windowKinds().value(QStringLiteral("main")).title);
        if (!main || main.maximised)
            return;
        // The menu bar's first rows at any scale: lower than any menu bar the program shows.
        const QRect menuBar(main.inside.topLeft(), QSize(main.inside.width(), int(std::lround(10 * program.Scale()))));
        for (auto it = windowKinds().begin(); it != windowKinds().end(); ++it) {
            if (it.key() == QLatin1String("main"))
                continue;
            const ManagedWindow w = display.Find(program.Pid(), it->title);
            if (w && !w.maximised) {
                EXPECT_FALSE(w.frame.intersects(menuBar))
                    << it.key().toStdString() << " at " << text(w.frame).toStdString() << " covers the menu bar at "
                    << text(menuBar).toStdString();
            }
        }
    }

    // Every window of the table as it is now; records what was seen.
    void look(const WindowManagerDisplay& display, const ProgramOnDisplay& program, QHash<QString, Seen>& seen,
              const QString& only = {})
    {
        for (auto it = windowKinds().begin(); it != windowKinds().end(); ++it) {
            if (!only.isEmpty() && it.key() != only)
                continue;
            const ManagedWindow w = display.Find(program.Pid(), it->title) ? display.Settled(program.Pid(), it->title)
                                                                           : ManagedWindow();
            Seen& s = seen[it.key()];
            s.visible = bool(w);
            if (!w)
                continue;
            s.maximised = w.maximised;
            if (!w.maximised)
                s.normal = program.Logical(w.frame);
        }
    }
};

TEST_P(PlacesUnderWindowManager, ExitWritesTheFramesSeenAndTheNextStartShowsThem)
{
    const Row& row = GetParam();
    WindowManagerDisplay display(row.screen, row.manager);
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    QTemporaryDir home(TestHome() + QStringLiteral("/user-XXXXXX"));
    ASSERT_TRUE(home.isValid());

    for (int n = 0; n < row.sessions.size(); ++n) {
        const Session& session = row.sessions.at(n);
        SCOPED_TRACE(QStringLiteral("start %1 at scale %2").arg(n + 1).arg(session.scale).toStdString());
        ProgramOnDisplay program(display, home.path(), session.scale);
        QByteArray fileRead;
        if (QFile file(program.IniFile()); file.open(QIODevice::ReadOnly))
            fileRead = file.readAll();
        QHash<QString, std::optional<Written>> read;
        for (auto it = windowKinds().begin(); it != windowKinds().end(); ++it)
            read.insert(it.key(), writtenPlace(program.IniFile(), it->section));
        ASSERT_TRUE(program.Start());

        // Each window the file shows comes back as written (at the scale it was written at).
        QHash<QString, Seen> seen;
        const bool sameScale = n == 0 || row.sessions.at(n - 1).scale == session.scale;
        for (auto it = read.begin(); it != read.end(); ++it) {
            if (!*it || !(*it)->visible)
                continue;
            const QString& title = windowKinds().value(it.key()).title;
            if (!display.WaitFor(program.Pid(), title, (*it)->state == 2))
                ADD_FAILURE() << it.key().toStdString() << " does not come back in the state written";
            look(display, program, seen, it.key());
            const Seen& s = seen.value(it.key());
            EXPECT_TRUE(s.visible) << it.key().toStdString() << " is not shown";
            EXPECT_EQ(s.maximised, (*it)->state == 2) << it.key().toStdString() << " comes back in another state";
            if (sameScale && s.normal) {
                EXPECT_TRUE(sameFrame(*s.normal, (*it)->frame, session.scale)) << it.key().toStdString() << " comes back elsewhere";
            }
        }
        look(display, program, seen);
        // A first start frames the main window with its title bar on the screen.
        if (n == 0) {
            const ManagedWindow main = display.Settled(program.Pid(), windowKinds().value(QStringLiteral("main")).title);
            ASSERT_TRUE(main);
            EXPECT_GE(main.frame.left(), 0) << text(main.frame).toStdString();
            EXPECT_GE(main.frame.top(), 0) << text(main.frame).toStdString();
            // Not taken for maximised: the user never maximised it.
            EXPECT_FALSE(main.maximised) << "a first start's main window shows maximised at " << text(main.frame).toStdString();
        }
        expectMenuBarUncovered(display, program);

        for (const Action& action : session.actions) {
            const QString title = windowKinds().value(action.window).title;
            if (action.kind == Action::Toggle) {
                const ManagedWindow main = display.Settled(program.Pid(), windowKinds().value(QStringLiteral("main")).title);
                ASSERT_TRUE(main) << "the main window is not on the screen";
                const QHash<QString, Seen> was = seen;
                const Seen before = was.value(action.window);
                program.Press(main.id, windowKinds().value(action.window).showKey);
                // Shown: in the state it was hidden in. Hidden: gone from the screen.
                if (before.visible)
                    EXPECT_TRUE(display.Gone(program.Pid(), title)) << action.window.toStdString() << " is not hidden";
                else
                    EXPECT_TRUE(display.WaitFor(program.Pid(), title, before.maximised)) << action.window.toStdString() << " is not shown";
                if (!before.visible && action.window == QLatin1String("serial")) {
                    const ManagedWindow serial = display.Find(program.Pid(), title);
                    EXPECT_TRUE(serial && program.ActivateAndAnswerNote(serial.id)) << "the Serial I/O window's note is not shown";
                }
                look(display, program, seen);
                expectMenuBarUncovered(display, program);
                // A window shown again shows where it was last seen; shown for the first time in
                // this start, where the file put it.
                for (auto it = seen.begin(); it != seen.end(); ++it) {
                    const Seen before = was.value(it.key());
                    if (!it->visible || before.visible || !it->normal || it->maximised)
                        continue;
                    const std::optional<Written>& file = read.value(it.key());
                    std::optional<QRect> expected = before.normal;
                    if (!expected && file && sameScale && file->state == 0)
                        expected = file->frame;
                    if (expected) {
                        EXPECT_TRUE(sameFrame(*it->normal, *expected, session.scale))
                            << it.key().toStdString() << " is shown elsewhere";
                    }
                }
                continue;
            }
            const ManagedWindow w = display.Settled(program.Pid(), title);
            ASSERT_TRUE(w) << action.window.toStdString() << " is not on the screen";
            if (action.kind == Action::Resize) {
                // The inside made larger or smaller, as the window manager does it for the user's
                // drag of a corner; the user lets go once it shows the size.
                const QSize asked(w.inside.width() + int(std::lround(action.by.width() * session.scale)),
                                  w.inside.height() + int(std::lround(action.by.height() * session.scale)));
                display.Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), w.id, QString::number(asked.width()),
                                                        QString::number(asked.height())});
                ManagedWindow sized;
                QDeadlineTimer deadline(8000);
                while (!deadline.hasExpired() && !(sized && sized.inside.size() == asked)) {
                    QThread::msleep(40);
                    if (const ManagedWindow now = display.Settled(program.Pid(), title, int(deadline.remainingTime())))
                        sized = now;
                }
                EXPECT_TRUE(sized && sized.inside.size() == asked)
                    << action.window.toStdString() << " is " << (sized ? text(sized.inside).toStdString() : std::string("gone"))
                    << " inside, sized to " << asked.width() << "x" << asked.height();
                look(display, program, seen, action.window);
                expectMenuBarUncovered(display, program);
                continue;
            }
            // Before it is maximised: the frame to come back to.
            const std::optional<QRect> before = !w.maximised ? std::optional(program.Logical(w.frame))
                                                : seen.value(action.window).normal
                                                    ? seen.value(action.window).normal
                                                    : (read.value(action.window) ? std::optional(read.value(action.window)->frame)
                                                                                 : std::nullopt);
            display.ToggleMaximised(w);
            const ManagedWindow after = display.WaitFor(program.Pid(), title, action.kind == Action::Maximise);
            ASSERT_TRUE(after) << action.window.toStdString() << " is not "
                               << (action.kind == Action::Maximise ? "maximised" : "restored");
            if (action.kind == Action::Unmaximise && before) {
                EXPECT_TRUE(sameFrame(program.Logical(after.frame), *before, session.scale))
                    << action.window.toStdString() << " un-maximised elsewhere";
            }
            look(display, program, seen, action.window);
            if (action.kind == Action::Unmaximise)
                expectMenuBarUncovered(display, program);
        }

        ASSERT_TRUE(program.Exit());
        // What was written is what the user saw last.
        for (auto it = seen.begin(); it != seen.end(); ++it) {
            const std::optional<Written> written = writtenPlace(program.IniFile(), windowKinds().value(it.key()).section);
            if (!it->visible && !it->normal)
                continue; // never seen in this start
            ASSERT_TRUE(written) << it.key().toStdString() << " has no place written";
            EXPECT_EQ(written->visible, it->visible) << it.key().toStdString();
            EXPECT_EQ(written->state, it->maximised && it->visible ? 2 : 0) << it.key().toStdString();
            std::optional<QRect> expected = it->normal;
            if (!expected && read.value(it.key()))
                expected = read.value(it.key())->frame; // maximised all the time: kept as read
            if (expected) {
                EXPECT_TRUE(sameFrame(written->frame, *expected, session.scale))
                    << it.key().toStdString() << " is written elsewhere";
            }
        }
        // A start in which the user does nothing writes back what it read.
        if (session.actions.isEmpty() && sameScale) {
            for (auto it = read.begin(); it != read.end(); ++it) {
                const std::optional<Written> written = writtenPlace(program.IniFile(), windowKinds().value(it.key()).section);
                if (!*it || !written)
                    continue;
                EXPECT_EQ(text(written->frame).toStdString(), text((*it)->frame).toStdString()) << it.key().toStdString() << " moved in a start that left it";
                EXPECT_EQ(written->visible, (*it)->visible) << it.key().toStdString();
                EXPECT_EQ(written->state, (*it)->state) << it.key().toStdString();
            }
            QFile file(program.IniFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray fileWritten = file.readAll();
            EXPECT_TRUE(fileWritten == fileRead) << "the file changed in a start that left it:\n"
                                                 << changedLines(fileRead, fileWritten);
        }
    }
}

std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    const double scale = info.param.sessions.front().scale;
    const int tenths = int(std::lround(scale * 10)) % 10;
    return std::string(info.param.name) + "_" + std::to_string(info.param.screen.width()) + "x"
           + std::to_string(info.param.screen.height()) + "_scale" + std::to_string(int(scale))
           + (tenths ? "_" + std::to_string(tenths) : std::string());
}
// Each window manager's rows are a suite of their own, run in a process of their own.
INSTANTIATE_TEST_SUITE_P(Openbox, PlacesUnderWindowManager, ::testing::ValuesIn(rows(WindowManager::Openbox)), rowName);
INSTANTIATE_TEST_SUITE_P(Fluxbox, PlacesUnderWindowManager, ::testing::ValuesIn(rows(WindowManager::Fluxbox)), rowName);
INSTANTIATE_TEST_SUITE_P(Icewm, PlacesUnderWindowManager, ::testing::ValuesIn(rows(WindowManager::Icewm)), rowName);
INSTANTIATE_TEST_SUITE_P(Xfwm4, PlacesUnderWindowManager, ::testing::ValuesIn(rows(WindowManager::Xfwm4)), rowName);
INSTANTIATE_TEST_SUITE_P(Metacity, PlacesUnderWindowManager, ::testing::ValuesIn(rows(WindowManager::Metacity)), rowName);

} // namespace
} // namespace morva::test
