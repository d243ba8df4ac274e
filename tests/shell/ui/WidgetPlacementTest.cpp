// The placement of real windows: a maximised window keeps its normal rectangle in the settings.
#include "FakeMonitors.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"
#include "support/SettingsSections.h"
#include "support/Waits.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/ui/WindowFrame.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace morva;
using test::FakeMonitors;

namespace {

// One monitor: 1920 x 1080 with a task bar of 40 pixels at the bottom.
class SingleMonitor : public testing::Test {
protected:
    SingleMonitor() { monitors.Add(65537, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)); }
    FakeMonitors monitors;
    ScopedMonitorPlatform scope{&monitors};
};

// The section read next.
SettingsReader section;

void setLines(const QStringList& lines)
{
    section = test::SectionReader(lines);
}

// The lines saved, which are also the section read next.
QStringList saved(const PlaceableWindow& placement)
{
    SettingsWriter written;
    SaveWindowPosition(placement, written);
    setLines(written.Written());
    return written.Written();
}

// Stands in for a window manager that has not answered yet: while it holds, the window system's
// reports of the window's place and size go unheard (the offscreen window system reports a place
// given at once, which no window manager does before its late answer to what was asked before).
class AnswerHeld : public QObject {
public:
    explicit AnswerHeld(QWidget* window)
        : window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool holding = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return holding && window_ && watched == window_->windowHandle()
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize);
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

TEST(WidgetPlacement, AMaximisedWindowSavesItsNormalRectangle)
{
    QMainWindow window;
    window.move(100, 80);
    window.resize(400, 300);
    window.show();
    window.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());

    WidgetPlacement placement(&window);
    EXPECT_EQ(saved(placement),
              (QStringList{"TOP=1200", "LEFT=1500", "HEIGHT=4560", "WIDTH=6060", "VISIBLE=True", "WINDOWSTATE=2"}))
        << "the frame's rectangle: the inside and a frame of 2 pixels";

    // Restored into a fresh window: the normal rectangle first, then maximised.
    QMainWindow again;
    WidgetPlacement placed(&again);
    RestoreWindowPosition(placed, section);
    QCoreApplication::processEvents();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.isMaximized());
    again.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.pos(), QPoint(100, 80));
    EXPECT_EQ(again.size(), QSize(400, 300));
}

// A window manager maximising a window gives it the new place and size first and tells the new
// state after, in one batch of events: the place the user gave keeps being the normal one, saved
// with the maximised state, and given back when the window is un-maximised at the next start. A
// size the user gives before maximising is the normal one.
TEST(WidgetPlacement, MaximisedByTheWindowManagerTheWindowKeepsTheUsersSize)
{
    QMainWindow window;
    WidgetPlacement placement(&window);
    window.setGeometry(59 + 2, 40 + 2, 685 - 4, 409 - 4);
    window.show();
    QCoreApplication::processEvents();
    const QStringList users{"TOP=600", "LEFT=885", "HEIGHT=6135", "WIDTH=10275", "VISIBLE=True", "WINDOWSTATE=0"};
    ASSERT_EQ(saved(placement), users);

    // The window manager's maximise: the work area's place and size, then the state.
    const QRect work = window.screen()->availableGeometry();
    window.setGeometry(work.marginsRemoved(QMargins(2, 2, 2, 2)));
    window.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    QStringList maximised = users;
    maximised.last() = "WINDOWSTATE=2";
    EXPECT_EQ(saved(placement), maximised);

    // The next start, un-maximised by the window manager, which may give back a place of its own
    // (the place it was first mapped at, maximised): the user's place and size.
    QMainWindow again;
    WidgetPlacement placed(&again);
    RestoreWindowPosition(placed, section);
    QCoreApplication::processEvents();
    ASSERT_TRUE(again.isMaximized());
    again.windowHandle()->setWindowStates(Qt::WindowNoState);
    again.setGeometry(work.marginsRemoved(QMargins(2, 2, 2, 2)));
    QCoreApplication::processEvents();
    ASSERT_FALSE(again.isMaximized());
    EXPECT_EQ(again.frameGeometry(), QRect(59, 40, 685, 409));
    EXPECT_EQ(saved(placed), users);

    // Sized by the user, then maximised: the new size is the normal one.
    QCoreApplication::processEvents();
    again.resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(again.size(), QSize(500, 300));
    again.showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(saved(placed).join(" ").toStdString(), "TOP=600 LEFT=885 HEIGHT=4560 WIDTH=7560 VISIBLE=True WINDOWSTATE=2");
}

// Maximised by the program in the same batch of events that moved or sized it: the normal place
// is the one the window showed as it was maximised, not one noted before.
TEST(WidgetPlacement, MaximisedByTheProgramRightAfterAChangeTheWindowKeepsTheNewPlace)
{
    const std::pair<const char*, std::function<void(QWidget&)>> changes[] = {
        {"moved", [](QWidget& w) { w.move(200, 150); }},
        {"sized", [](QWidget& w) { w.resize(500, 300); }},
        {"moved and sized", [](QWidget& w) { w.setGeometry(200, 150, 500, 300); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        QMainWindow window;
        WidgetPlacement placement(&window);
        window.setGeometry(61, 42, 681, 405);
        window.show();
        QCoreApplication::processEvents();
        change(window);
        const QRect normal = window.frameGeometry();
        placement.SetWindowState(WindowMaximised);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.isMaximized());
        EXPECT_EQ(saved(placement).join(" ").toStdString(),
                  QStringLiteral("TOP=%1 LEFT=%2 HEIGHT=%3 WIDTH=%4 VISIBLE=True WINDOWSTATE=2")
                      .arg(normal.top() * 15)
                      .arg(normal.left() * 15)
                      .arg(normal.height() * 15)
                      .arg(normal.width() * 15)
                      .toStdString());
    }
}

TEST(WidgetPlacement, AHiddenMaximisedWindowSavesWhatItWasGiven)
{
    const QStringList lines{"TOP=1200", "LEFT=1500", "HEIGHT=4500", "WIDTH=6000", "VISIBLE=False", "WINDOWSTATE=2"};
    QWidget window;
    WidgetPlacement placement(&window);
    setLines(lines);
    RestoreWindowPosition(placement, section);
    ASSERT_TRUE(window.isMaximized());
    EXPECT_EQ(saved(placement), lines);
}

// The lines hold the outer rectangle (the frame's): a shown window sits exactly on it, right to
// the edge of the work area, and saving gives the same lines back, start after start.
TEST_F(SingleMonitor, AShownWindowKeepsItsOuterRectangleFromStartToStart)
{
    // At the bottom right of the work area, whose bottom is at pixel 1040.
    const QStringList lines{"TOP=11100", "LEFT=22500", "HEIGHT=4500", "WIDTH=6000", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE(start);
        QMainWindow window;
        WidgetPlacement placement(&window);
        RestoreWindowPosition(placement, section);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.isVisible());
        ASSERT_NE(window.frameGeometry(), window.geometry()) << "the platform frames its windows";
        EXPECT_EQ(window.frameGeometry(), QRect(1500, 740, 400, 300));
        EXPECT_EQ(saved(placement), lines);
    }
}

// A window manager puts its frame round a window only after the window is shown. Maximised
// before that, the window would keep its unframed size as the normal one and come back one
// frame larger when restored: the maximising waits until the frame is known or the window is
// on the screen without one. A frameless window is such a window on every platform.
TEST_F(SingleMonitor, AShownWindowIsMaximisedOnlyOnceItsFrameIsKnown)
{
    const QStringList lines{"TOP=1200", "LEFT=1500", "HEIGHT=4500", "WIDTH=6000", "VISIBLE=True", "WINDOWSTATE=2"};
    setLines(lines);
    QMainWindow window(nullptr, Qt::FramelessWindowHint);
    WidgetPlacement placement(&window);
    RestoreWindowPosition(placement, section);
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMaximized()) << "not on the screen yet";
    EXPECT_EQ(window.geometry(), QRect(100, 80, 400, 300));
    EXPECT_EQ(saved(placement), lines) << "the state waiting is the state saved";

    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    EXPECT_EQ(window.normalGeometry(), QRect(100, 80, 400, 300));
    EXPECT_EQ(saved(placement), lines);

    // Asked for the normal state before the frame was known: nothing waits any longer.
    setLines(lines);
    QMainWindow other(nullptr, Qt::FramelessWindowHint);
    WidgetPlacement again(&other);
    RestoreWindowPosition(again, section);
    again.SetWindowState(WindowNormal);
    QCoreApplication::processEvents();
    EXPECT_FALSE(other.isMaximized());
    EXPECT_EQ(again.WindowState(), WindowNormal);
}

// A window manager may put a window somewhere of its own while it frames it, before the window
// is on the screen (its placement policy, or the inside's place within the new frame reported
// for a moment). The saved place is given once the window shows, so a window left alone keeps
// its place from start to start.
TEST_F(SingleMonitor, AShownWindowTakesItsPlaceOnceItIsOnTheScreen)
{
    const QStringList lines{"TOP=3900", "LEFT=10470", "HEIGHT=720", "WIDTH=3900", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QWidget window(nullptr, Qt::Tool);
        WidgetPlacement placement(&window);
        RestoreWindowPosition(placement, section);
        ASSERT_TRUE(window.isVisible());
        ASSERT_FALSE(window.windowHandle()->isExposed()) << "not on the screen yet";
        window.move(0, 0); // the window manager's place while it maps the window
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(698, 260));
        EXPECT_EQ(saved(placement), lines);
    }
}

namespace {

// Has the window system frame the window without the widget being told: it learns of a frame
// only when the window moves or is resized, so its own record still says none, as after a
// window manager framed the window where it was put.
void frameBehindItsBack(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    handle->setFlags(handle->flags() & ~Qt::FramelessWindowHint);
    handle->setWindowStates(Qt::WindowNoState);
}

} // namespace

// The place saved is the frame's, whatever the widget has heard of its frame, and a window
// restored from it comes back with its frame on the same pixel.
TEST_F(SingleMonitor, AWindowFramedWhereItWasPutSavesItsFrame)
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(300, 200, 400, 300);
    window.show();
    QCoreApplication::processEvents();
    frameBehindItsBack(window);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
    ASSERT_EQ(window.frameGeometry(), window.geometry()) << "the widget has not heard of the frame";

    WidgetPlacement placement(&window);
    const QStringList lines{"TOP=2970", "LEFT=4470", "HEIGHT=4560", "WIDTH=6060", "VISIBLE=True", "WINDOWSTATE=0"};
    EXPECT_EQ(saved(placement), lines) << "the frame at (298, 198), 404 x 304";

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QWidget again(nullptr, Qt::Tool);
        WidgetPlacement placed(&again);
        RestoreWindowPosition(placed, section);
        QCoreApplication::processEvents();
        EXPECT_EQ(again.frameGeometry(), QRect(298, 198, 404, 304));
        EXPECT_EQ(saved(placed), lines);
    }
}

// A window shown from the settings before the window manager has framed it, and pulled onto the
// work area meanwhile (left half off its right edge), keeps the size it was saved with: its frame
// still to come counts as the frame last seen round a window of its kind. Until the window manager
// has it on the screen, framed, it writes back the place it read (Exit on a busy machine, or under
// a window manager slow to frame it, must not write a frame guessed or half given); then the
// place it shows.
TEST_F(SingleMonitor, AWindowPulledOntoTheScreenBeforeItIsFramedKeepsItsSize)
{
    QWidget framed(nullptr, Qt::Tool);
    framed.setGeometry(100, 100, 200, 100);
    framed.show();
    QCoreApplication::processEvents();
    NoteFrame(&framed);
    ASSERT_EQ(FrameGuess(&framed), QSize(4, 4));

    // Left half off the right edge; left on a monitor on the right that is gone since.
    for (const int left : {1865, 2500}) {
        SCOPED_TRACE(left);
        QWidget window(nullptr, Qt::Tool);
        window.winId();
        // Not framed yet: the window system has no frame round it.
        window.windowHandle()->setFlags(window.windowHandle()->flags() | Qt::FramelessWindowHint);
        WidgetPlacement placement(&window);
        const QStringList lines{"TOP=1950", "LEFT=" + QString::number(left * 15), "HEIGHT=" + QString::number(393 * 15),
                                "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"};
        setLines(lines);
        RestoreWindowPosition(placement, section);
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(window.size(), QSize(200, 389));
        EXPECT_EQ(saved(placement), lines) << "not on the screen yet";
        // On the screen, and not framed yet.
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        setLines(lines);
        EXPECT_EQ(saved(placement), lines) << "its frame not known yet";
        // Framed by the window manager: the place it shows.
        frameBehindItsBack(window);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
        EXPECT_EQ(saved(placement), (QStringList{"TOP=1950", "LEFT=25740", "HEIGHT=5895", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"}));
    }
}

// A window manager may report a frame round a window it has just put on the screen before it has
// finished it (fluxbox, with the inside a pixel higher in it, or a pixel short at the top and the
// foot), and report the frame it keeps a moment later, the window where it was. The frame so
// finished keeps its corner where the window was to go, and its size. A frame changed at its
// sides is the window manager's for another state (the borders taken off a window being
// maximised), and a window moved since stays where it was moved.
TEST_F(SingleMonitor, AFrameFinishedOnceTheWindowIsPlacedKeepsItsCornerWhereTheWindowWasToGo)
{
    struct Case {
        const char* name;
        QMargins first;
        QPoint movedTo;     // where the window was moved before the frame changed, if anywhere
        QMargins then;
        QPoint inside;      // where the inside ends
    };
    const QMargins finished(1, 20, 1, 4);
    const Case cases[] = {
        {"the inside a pixel higher at first", QMargins(1, 19, 1, 5), {}, finished, QPoint(1163, 20)},
        {"a pixel short at first", QMargins(1, 19, 1, 3), {}, finished, QPoint(1163, 20)},
        {"its borders taken off", finished, {}, QMargins(0, 19, 0, 3), QPoint(1163, 20)},
        {"moved since", QMargins(1, 19, 1, 3), QPoint(600, 300), finished, QPoint(600, 300)},
    };
    // The frame at (1162, 0), 204 x 392.
    const QStringList lines{"TOP=0", "LEFT=17430", "HEIGHT=5880", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMargins reported = c.first;
        // Framed as the window manager puts it on the screen.
        ScopedFrameReport manager([&reported](const QWidget* w, const QMargins&) {
            return w->windowHandle() && w->windowHandle()->isExposed() ? reported : QMargins();
        });
        setLines(lines);
        QWidget window(nullptr, Qt::Tool);
        WidgetPlacement placement(&window);
        AnswerHeld answer(&window);
        answer.holding = false;
        RestoreWindowPosition(placement, section);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        ASSERT_EQ(window.geometry().topLeft(), QPoint(1162 + c.first.left(), c.first.top()));
        if (!c.movedTo.isNull()) {
            window.setGeometry(QRect(c.movedTo, window.size()));
            QCoreApplication::processEvents();
        }
        const bool lateAnswer = c.movedTo.isNull() && c.then == finished;
        answer.holding = lateAnswer;
        reported = c.then;
        QExposeEvent exposed(QRegion(window.rect()));
        QCoreApplication::sendEvent(window.windowHandle(), &exposed);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.geometry().topLeft(), c.inside);
        // The window manager answers the move before late (the window back where the first frame
        // put its inside), before it answers the place given with the finished frame: the window
        // is put in its place again. A window manager that keeps it there has the last word.
        if (lateAnswer) {
            const QPoint early(1162 + c.first.left(), c.first.top());
            window.setGeometry(QRect(early, window.size()));
            QCoreApplication::processEvents();
            EXPECT_EQ(window.geometry().topLeft(), c.inside) << "put in its place again";
            answer.holding = false;
            window.setGeometry(QRect(early, window.size()));
            QCoreApplication::processEvents();
            EXPECT_EQ(window.geometry().topLeft(), early) << "kept there by the window manager";
            window.setGeometry(QRect(c.inside, window.size()));
            QCoreApplication::processEvents();
        }
        // Kept where and as large as the section gave it, start after start.
        if (c.movedTo.isNull() && c.then == finished) {
            EXPECT_EQ(FrameAround(window.geometry(), c.then), QRect(1162, 0, 204, 392));
            EXPECT_EQ(saved(placement), lines);
        }
    }
}

// fluxbox reports a first frame a pixel short at the top and foot before it finishes it: a first
// start's window at a size of its own (the analog window, 287 x 65 inside, its height fitted to
// its rows) keeps that size in the finished frame, as the next start gives it from the frame
// written. Cut by the unfinished frame's shortfall, it wrote 87 high, and the restart 89.
TEST_F(SingleMonitor, AFirstStartsWindowKeepsItsOwnSizeInTheFrameFinishedRoundIt)
{
    struct Room : FirstStartRoom {
        QRect TakePlace(const ToolWindowShape& window) override { return QRect(QPoint(1077, 0), window.outer); }
    } room;
    QMargins reported(1, 19, 1, 3);
    ScopedFrameReport manager([&reported](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? reported : QMargins();
    });
    QWidget window(nullptr, Qt::Tool);
    window.resize(287, 65);
    WidgetPlacement placement(&window);
    placement.SetDefaultPlace({.room = &room, .name = "frmAnalog"});
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    ASSERT_EQ(window.size(), QSize(287, 65));
    reported = QMargins(1, 20, 1, 4);
    QExposeEvent exposed(QRegion(window.rect()));
    QCoreApplication::sendEvent(window.windowHandle(), &exposed);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(287, 65));
    EXPECT_EQ(FrameAround(window.geometry(), reported).topLeft(), QPoint(1077, 0));
    EXPECT_EQ(placement.Height(), 89 * 15);
}

// fluxbox at scale 2, under load, may finish a window's frame only as it answers the place given:
// - it may leave the window where it mapped it (its inside at the corner its frame was to have,
//   the title bar over the main window's menu bar) and tell it with the frame a pixel shorter at
//   its foot;
// - it may put on borders its first frame had not (a pixel of the screen's rounds to none of the
//   program's, or to one).
// Neither is a move or a size of the user's: the window is put in its place again, and its frame
// keeps the size it was given (a restart with no change writes the place it read).
TEST_F(SingleMonitor, AFrameFinishedAsThePlaceIsAnsweredLeavesTheWindowInItsPlace)
{
    const struct {
        const char* name;
        QMargins first;
        QMargins finished;
        bool leftWhereMapped;
    } cases[] = {
        {"left where mapped, its foot a pixel shorter", QMargins(1, 20, 1, 3), QMargins(1, 20, 1, 2), true},
        {"left where mapped, its title a pixel taller, its foot a pixel shorter", QMargins(1, 20, 1, 3),
         QMargins(1, 21, 1, 2), true},
        {"its borders put on", QMargins(0, 9, 0, 1), QMargins(1, 10, 1, 2), false},
    };
    // The frame at (100, 200), 206 x 123.
    const QRect placed(100, 200, 206, 123);
    const QStringList lines{"TOP=3000", "LEFT=1500", "HEIGHT=1845", "WIDTH=3090", "VISIBLE=True", "WINDOWSTATE=0"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mapped, then framed.
        QMargins reported;
        ScopedFrameReport manager([&reported](const QWidget* w, const QMargins&) {
            return w->windowHandle() && w->windowHandle()->isExposed() ? reported : QMargins();
        });
        setLines(lines);
        QWidget window(nullptr, Qt::Tool);
        window.resize(204, 100);
        WidgetPlacement placement(&window);
        AnswerHeld answer(&window);
        answer.holding = false;
        RestoreWindowPosition(placement, section);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        const QPoint mapped = window.geometry().topLeft();
        reported = c.first;
        // The place given once framed is answered only with the finished frame.
        answer.holding = true;
        QExposeEvent exposed(QRegion(window.rect()));
        QCoreApplication::sendEvent(window.windowHandle(), &exposed);
        QCoreApplication::processEvents();
        ASSERT_EQ(FrameAround(window.geometry(), c.first), placed);
        reported = c.finished;
        if (c.leftWhereMapped) {
            window.setGeometry(QRect(mapped, window.size()));
        } else {
            QExposeEvent again(QRegion(window.rect()));
            QCoreApplication::sendEvent(window.windowHandle(), &again);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(FrameAround(window.geometry(), c.finished), placed);
        EXPECT_EQ(saved(placement), lines);
    }
}

// fluxbox may draw a window's first frame a pixel off (its title a pixel shorter, its foot a pixel
// taller) and finish it once the window is in its place, which keeps the frame where it was. That
// finished frame is the normal state's: maximised and un-maximised, the window comes back within
// it, to the place it was saved at, and not a pixel above the work area.
TEST_F(SingleMonitor, AWindowUnMaximisedComesBackWithinTheFrameItWasFinishedWith)
{
    const QMargins first(1, 19, 1, 5);
    const QMargins finished(1, 20, 1, 4);
    QMargins reported = first;
    ScopedFrameReport manager([&reported](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? reported : QMargins();
    });
    // The frame at (1162, 0), 204 x 392.
    const QStringList lines{"TOP=0", "LEFT=17430", "HEIGHT=5880", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    QWidget window(nullptr, Qt::Tool);
    WidgetPlacement placement(&window);
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    ASSERT_EQ(FrameAround(window.geometry(), first), QRect(1162, 0, 204, 392));

    reported = finished;
    QExposeEvent exposed(QRegion(window.rect()));
    QCoreApplication::sendEvent(window.windowHandle(), &exposed);
    QCoreApplication::processEvents();
    const QRect inside = window.geometry();
    ASSERT_EQ(FrameAround(inside, finished), QRect(1162, 0, 204, 392));

    // Maximised: the borders off, then the work area, then the state. Un-maximised: the frame
    // back, the state, then the size.
    reported = QMargins(0, 19, 0, 3);
    window.setGeometry(QRect(0, 19, 1920, 1040 - 22));
    window.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    reported = finished;
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(inside);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isMaximized());
    EXPECT_EQ(FrameAround(window.geometry(), finished), QRect(1162, 0, 204, 392));
    EXPECT_EQ(saved(placement), lines);
}

namespace {

// Plays a window manager that lets a window go and maps it anew: before the window hears it is on
// the screen again, it hears the maximised state of the map let go, and the normal state of the
// new map is on its way.
struct StatesOfTwoMaps : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* handle = static_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !handle->isExposed() || !armed)
            return false;
        // The exposures held back until the states are told.
        if (!std::exchange(telling, true)) {
            handle->setWindowStates(Qt::WindowMaximized);
            QCoreApplication::processEvents();
            handle->setWindowStates(Qt::WindowNoState);
            armed = false;
        }
        return true;
    }
    bool armed = true;
    bool telling = false;
};

} // namespace

// A window maximised, hidden and shown again at once is maximised again once the window manager
// has mapped it anew (it takes the state off a window it lets go). A window manager may tell the
// state of the map it let go while the window is off the screen, and the new map's after the window
// is on it: the state is asked of the new map though the window holds it already, and the window
// comes back maximised, with its normal place kept; un-maximised by the user then, it stays so.
TEST_F(SingleMonitor, AWindowShownAgainIsMaximisedThoughTheStateOfItsLastMapWasToldMeanwhile)
{
    const QStringList lines{"TOP=3000", "LEFT=4500", "HEIGHT=3600", "WIDTH=4800", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    QWidget window;
    WidgetPlacement placement(&window);
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    placement.SetWindowState(WindowMaximised);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());

    window.hide();
    window.show();
    StatesOfTwoMaps manager;
    window.windowHandle()->installEventFilter(&manager);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_FALSE(manager.armed) << "the window was not mapped anew";
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry(), window.screen()->availableGeometry()) << "maximised in name only";
    EXPECT_EQ(placement.WindowState(), WindowMaximised);
    EXPECT_EQ(saved(placement).join(' ').toStdString(), (lines.mid(0, 5) + QStringList{"WINDOWSTATE=2"}).join(' ').toStdString());

    // Un-maximised by the user: it stays so, at its place.
    window.windowHandle()->setWindowStates(Qt::WindowNoState);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isMaximized()) << "maximised again against the user";
    EXPECT_EQ(window.frameGeometry(), QRect(300, 200, 320, 240));
    EXPECT_EQ(saved(placement).join(' ').toStdString(), lines.join(' ').toStdString());
}

// A window of a fixed size saved partly past the work area's edge is pulled onto it with no frame
// known, and again with its own once framed; put back by the window manager's late answer to the
// move before, it goes to the place it was pulled to.
TEST_F(SingleMonitor, AWindowPutBackByALateAnswerGoesWhereItWasPulledTo)
{
    const QMargins frame(4, 30, 4, 4); // wider than any frame guessed from those seen
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? frame : QMargins();
    });
    // The frame at (1800, 0): past the right edge.
    setLines({"TOP=0", "LEFT=27000", "HEIGHT=5880", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"});
    QWidget window(nullptr, Qt::Tool);
    window.setFixedSize(202, 368);
    WidgetPlacement placement(&window);
    AnswerHeld answer(&window);
    RestoreWindowPosition(placement, section);
    const QPoint mapped = window.geometry().topLeft();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    const QRect pulled(1710, 0, 210, 402);
    ASSERT_EQ(FrameAround(window.geometry(), frame), pulled);
    window.setGeometry(QRect(mapped, window.size()));
    QCoreApplication::processEvents();
    EXPECT_EQ(FrameAround(window.geometry(), frame), pulled);
}

// A window manager may answer the place given once the frame is known by putting the window's
// inside at the screen's corner, its title bar above the work area (openbox at scale 2, now and
// then), by putting it at the screen's left edge, its frame a border past it (xfwm4 at 1.5, now and
// then), or by framing it where its inside was (i3, under load): that answer is not the user's,
// and the window is put in its place again. Moved by the window manager anywhere else on the work
// area, it stays. Once the window manager has answered the place (the window reported where it
// was put), every move is the user's and stands, also partly off the screen, at once and at the
// next move.
TEST(WidgetPlacement, AWindowPushedOffTheWorkAreaAsThePlaceIsAnsweredGoesBackToItsPlace)
{
    // Bars keep the screen's left and top off the work area: the offscreen window system keeps
    // a window's inside on the screen.
    FakeMonitors monitors;
    monitors.Add(65537, QRect(0, 0, 1920, 1080), QRect(60, 40, 1800, 1000));
    const ScopedMonitorPlatform scope(&monitors);
    const QMargins frame(1, 20, 1, 3);
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? frame : QMargins();
    });
    struct Case {
        const char* name;
        bool answered;          // moved once the window manager has answered the place: the user's move
        QPoint movedTo;         // the inside's corner
        QRect expected;         // the frame
        QPoint movedNext = {};  // moved again by the user a moment later, if at all: it stays there
    };
    const QRect placed(100, 200, 206, 123);
    const Case cases[] = {
        {"to the screen's corner", false, QPoint(2, 2), placed},
        {"to the screen's left edge, its frame's top at the screen's", false, QPoint(2, 20), placed},
        {"its title bar above the work area alone", false, QPoint(301, 45), placed},
        {"its frame past the work area's left edge alone", false, QPoint(40, 301), placed},
        // i3, late: the frame where the inside was.
        {"by its frame's offset", false, QPoint(102, 240), placed},
        {"elsewhere on the work area", false, QPoint(501, 420), QRect(500, 400, 206, 123)},
        {"by the user, past the left edge", true, QPoint(11, 291), QRect(10, 271, 206, 123), QPoint(31, 300)},
        {"by the user, its title bar above the work area", true, QPoint(301, 24), QRect(300, 4, 206, 123), QPoint(601, 25)},
        {"by the user, to the screen's corner", true, QPoint(2, 2), QRect(1, -18, 206, 123), QPoint(20, 22)},
        {"by the user, by its frame's offset", true, QPoint(102, 240), QRect(101, 220, 206, 123)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLines({"TOP=3000", "LEFT=1500", "HEIGHT=1845", "WIDTH=3090", "VISIBLE=True", "WINDOWSTATE=0"});
        QWidget window(nullptr, Qt::Tool);
        window.setFixedSize(204, 100);
        WidgetPlacement placement(&window);
        AnswerHeld answer(&window);
        answer.holding = !c.answered;
        RestoreWindowPosition(placement, section);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        ASSERT_EQ(FrameAround(window.geometry(), frame), placed);
        answer.holding = false;
        window.setGeometry(QRect(c.movedTo, window.size()));
        QCoreApplication::processEvents();
        EXPECT_EQ(FrameAround(window.geometry(), frame), c.expected);
        if (!c.movedNext.isNull()) {
            window.setGeometry(QRect(c.movedNext, window.size()));
            QCoreApplication::processEvents();
            EXPECT_EQ(window.geometry().topLeft(), c.movedNext) << "the next move put back";
        }
    }
}

// A window manager may frame a window before it has it on the screen, and answer a size asked for
// meanwhile with the size it mapped the window at (fluxbox, late). The size read
// is given once the window shows, as its place is, and the frame keeps the size it was saved at.
TEST_F(SingleMonitor, ASizeReadIsGivenOnceTheWindowIsOnTheScreen)
{
    const QMargins frame(1, 13, 1, 3);
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) { return w->isVisible() ? frame : QMargins(); });
    // The frame at (250, 32), 204 x 321.
    const QStringList lines{"TOP=480", "LEFT=3750", "HEIGHT=4815", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    QWidget window(nullptr, Qt::Tool);
    window.resize(202, 368);
    WidgetPlacement placement(&window);
    RestoreWindowPosition(placement, section);
    ASSERT_TRUE(window.isVisible());
    ASSERT_FALSE(window.windowHandle()->isExposed());
    // The window manager answers late with the size it mapped the window at: the outer size read,
    // taken whole while no frame was known.
    window.resize(204, 321);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    EXPECT_EQ(FrameAround(window.geometry(), frame), QRect(250, 32, 204, 321));
    EXPECT_EQ(saved(placement), lines);
}

// The window manager may also answer the size given once the window is on the screen late, with
// the size it mapped the window at (fluxbox under load; at 1.5 a pixel of the screen's narrower):
// the window is given its size again, and the frame keeps the size it was saved at.
TEST_F(SingleMonitor, ASizeAnsweredLateWithTheSizeMappedIsGivenAgain)
{
    const QMargins frame(1, 13, 1, 3);
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? frame : QMargins();
    });
    const QStringList lines{"TOP=480", "LEFT=3750", "HEIGHT=4815", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    QWidget window(nullptr, Qt::Tool);
    window.resize(202, 368);
    WidgetPlacement placement(&window);
    AnswerHeld answer(&window);
    RestoreWindowPosition(placement, section);
    const QSize mapped = window.size();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    ASSERT_EQ(FrameAround(window.geometry(), frame), QRect(250, 32, 204, 321));
    ASSERT_NE(window.size(), mapped);
    window.resize(mapped - QSize(1, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(FrameAround(window.geometry(), frame), QRect(250, 32, 204, 321));
    EXPECT_EQ(saved(placement), lines);
}

// A window that grows no higher than its rows, saved cut (by the room of a first start), is given
// the size read once its frame is known: the rows it could not take while its frame was not known
// were not its own choice, and the frame keeps the size it was saved at.
TEST_F(SingleMonitor, AWindowSavedCutKeepsItsSizeThoughItWasHeldToItsRowsWhileNotFramed)
{
    const QMargins frame(4, 39, 4, 4);
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? frame : QMargins();
    });
    // The frame at (210, 61), 328 x 495: the inside 320 x 452, of the 464 its rows take.
    const QStringList lines{"TOP=915", "LEFT=3150", "HEIGHT=7425", "WIDTH=4920", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    QWidget window(nullptr, Qt::Tool);
    window.resize(320, 464);
    window.setMaximumHeight(464);
    WidgetPlacement placement(&window);
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    EXPECT_EQ(FrameAround(window.geometry(), frame), QRect(210, 61, 328, 495));
    EXPECT_EQ(saved(placement), lines);
}

// A window of a fixed size that scrolls when cut, shown from its section: a frame taller than its
// own (a handle at its foot) does not cut it, where the work area holds it whole. Such a frame is
// guessed from a window that can be sized, before any window of its kind is framed in the run, or
// is the window's own: fluxbox now and then maps a window of a fixed size with a handle. Put into a
// view, a window of a fixed size would become one the window manager lets the user size. Framed
// as it was saved, it writes back what it read.
TEST_F(SingleMonitor, AFixedWindowThatScrollsWhenCutIsNotCutByAFrameGuessedFromAnotherKind)
{
    QWidget sized(nullptr, Qt::Tool);
    sized.resize(100, 100);
    NoteFrame(&sized, QMargins(1, 20, 1, 4));
    const QMargins asSaved(1, 20, 1, 1);
    for (const QMargins& own : {asSaved, QMargins(1, 20, 1, 4)}) {
        SCOPED_TRACE(own == asSaved ? "framed as it was saved" : "framed with a handle");
        ScopedFrameReport manager([&own](const QWidget* w, const QMargins&) {
            return w->windowHandle() && w->windowHandle()->isExposed() ? own : QMargins();
        });
        // The frame 260 x 48 at (1, 59): the inside 258 x 27.
        const QStringList lines{"TOP=885", "LEFT=15", "HEIGHT=720", "WIDTH=3900", "VISIBLE=True", "WINDOWSTATE=0"};
        setLines(lines);
        QWidget window(nullptr, Qt::Tool);
        window.setFixedSize(258, 27);
        ScrollWhenCut(&window);
        WidgetPlacement placement(&window);
        RestoreWindowPosition(placement, section);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.windowHandle()->isExposed());
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "put into a view: the window can be sized";
        EXPECT_EQ(window.size(), QSize(258, 27));
        EXPECT_EQ(FrameAround(window.geometry(), own).topLeft(), QPoint(1, 59));
        if (own == asSaved)
            EXPECT_EQ(saved(placement), lines);
    }
}

// A window of a fixed size that scrolls when cut, read cut on the work area's foot (as a first
// start's room cuts one below the main window's bars), is measured where its frame is to go once
// the frame is known: put there by its inside before it was framed, its frame's corner is a title
// bar higher, where it would lie whole, and it must not be given its whole size there.
TEST_F(SingleMonitor, AWindowReadCutOnTheWorkAreasFootStaysCutOnceFramed)
{
    const QMargins frame(1, 20, 1, 1);
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? frame : QMargins();
    });
    // 258 x 300 inside, 260 x 321 outside; read at (100, 730), cut to the foot: 260 x 310.
    const QStringList lines{"TOP=10950", "LEFT=1500", "HEIGHT=4650", "WIDTH=3900", "VISIBLE=True", "WINDOWSTATE=0"};
    setLines(lines);
    QWidget window(nullptr, Qt::Tool);
    auto* control = new QWidget(&window);
    control->setGeometry(0, 0, 258, 300);
    window.setFixedSize(258, 300);
    ScrollWhenCut(&window);
    WidgetPlacement placement(&window);
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle()->isExposed());
    EXPECT_EQ(FrameAround(window.geometry(), frame), QRect(100, 730, 260, 310));
    EXPECT_EQ(saved(placement), lines);
}

// A window of a fixed size made when it is first shown, before any window of its kind is framed
// in the run, is pulled onto the work area with the frame it was saved with, not a frame guessed
// taller (another kind's, a main window's with a handle at its foot): saved with its foot on the
// work area's bottom, it keeps the top it was saved at, start after start.
TEST_F(SingleMonitor, AWindowOfAFixedSizeSavedAtTheWorkAreasFootKeepsItsTopWhileItsFrameIsGuessed)
{
    QWidget kind(nullptr, Qt::Tool);
    kind.setFixedSize(100, 100);
    NoteFrame(&kind, QMargins(2, 2, 2, 8));
    ASSERT_EQ(FrameGuess(&kind), QSize(4, 10));

    struct NoRequests : CallFormTarget {
        int CallForm(int, CallArgs&) override { return 0; }
    } target;
    // 200 x 300 inside a frame of 2 pixels, its foot on the work area's bottom (1040). Made by
    // its "VISIBLE=True" line, while the program starts: shown with the main window.
    const QStringList lines{"TOP=11040", "LEFT=1500", "HEIGHT=4560", "WIDTH=3060", "VISIBLE=True", "WINDOWSTATE=0"};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        NoteFrame(&kind, QMargins(2, 2, 2, 8));
        QMainWindow main;
        KeepToolWindowsAbove(&main);
        StoredPlacement kept;
        QPointer<QWidget> window;
        std::unique_ptr<WidgetPlacement> placement;
        WindowOnFirstShow onFirstShow(
            QStringLiteral("frmFixedSizeTest"), target,
            [&]() -> PlaceableWindow* { return placement ? static_cast<PlaceableWindow*>(placement.get()) : &kept; },
            [&]() -> QObject* {
                window = new QWidget(nullptr, Qt::Tool);
                window->setFixedSize(200, 300);
                placement = std::make_unique<WidgetPlacement>(window);
                return window.data();
            },
            WindowOnFirstShow::Size::Own);
        setLines(lines);
        RestoreWindowPosition(kept, section);
        ASSERT_NE(onFirstShow.MadeWindow(), nullptr);
        ASSERT_FALSE(window->isVisible()) << "held for the main window";
        main.show();
        ASSERT_TRUE(test::WaitUntil([&] { return window->isVisible(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(window->windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
        EXPECT_EQ(saved(*placement), lines);
    }
    NoteFrame(&kind, QMargins(2, 2, 2, 2));
}

// A window of a size of its own whose controls scroll when it is cut, made when it is first shown
// from a section: cut where the work area cannot hold it whole (on its foot, or below the main
// window's bars as the room of a first start cuts it), it comes back cut as it was and writes what
// it read; a size it cannot have been cut to (a side longer than its own: settings of another
// build, or edited by hand), or a smaller one where the work area holds it whole, leaves it its
// own size.
TEST_F(SingleMonitor, AWindowOfItsOwnSizeIsCutOnlyToASizeItWasCutTo)
{
    // Inside 260 x 300, in a frame of 2 pixels a side: 264 x 304 outside.
    const struct {
        const char* name;
        QRect read;   // the frame read
        QSize inside; // the window's inside as it shows
        bool writesWhatItRead;
    } cases[] = {
        {"a size of another build, higher than its own", QRect(300, 300, 200, 400), QSize(260, 300), false},
        {"a size of another build, wider than its own", QRect(300, 300, 400, 100), QSize(260, 300), false},
        {"cut on the work area's foot", QRect(300, 840, 264, 200), QSize(260, 196), true},
        {"a smaller size where the work area holds it whole", QRect(300, 300, 200, 150), QSize(260, 300), false},
    };
    QWidget kind;
    kind.setFixedSize(100, 100);
    NoteFrame(&kind, QMargins(2, 2, 2, 2));
    struct NoRequests : CallFormTarget {
        int CallForm(int, CallArgs&) override { return 0; }
    } target;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredPlacement kept;
        QPointer<QWidget> window;
        std::unique_ptr<WidgetPlacement> placement;
        WindowOnFirstShow onFirstShow(
            QStringLiteral("frmCutTest"), target,
            [&]() -> PlaceableWindow* { return placement ? static_cast<PlaceableWindow*>(placement.get()) : &kept; },
            [&]() -> QObject* {
                window = new QWidget;
                auto* control = new QWidget(window);
                control->setGeometry(0, 0, 260, 300);
                window->setFixedSize(260, 300);
                ScrollWhenCut(window);
                placement = std::make_unique<WidgetPlacement>(window);
                return window.data();
            },
            WindowOnFirstShow::Size::Own);
        const auto twips = [](int px) { return QString::number(px * 15); };
        const QStringList lines{"TOP=" + twips(c.read.top()), "LEFT=" + twips(c.read.left()), "HEIGHT=" + twips(c.read.height()),
                                "WIDTH=" + twips(c.read.width()), "VISIBLE=True", "WINDOWSTATE=0"};
        setLines(lines);
        RestoreWindowPosition(kept, section);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), c.inside);
        EXPECT_EQ(window->frameGeometry().topLeft(), c.read.topLeft());
        EXPECT_EQ(DesignedSize(window), QSize(260, 300));
        if (c.writesWhatItRead)
            EXPECT_EQ(saved(*placement), lines);
    }
}

// A window manager may show a window of a fixed size full screen, without its frame, as it maps it
// (jwm a window half as wide and high as the screen, at a scale of 1.5), though nobody asked. The
// window comes back in its state, framed at its place, and writes that place; a dialog without a
// place of its own comes back in its state too, and so does a window shown again and given the
// full screen with its new map.
// A full screen the user asks through the window manager once a window is on the screen (its
// menu, a key) stands, a moment after the map and at each time after, whether the window has a
// fixed size or not: the window comes back out of it to its frame, and writes that.
TEST_F(SingleMonitor, OnlyAFullScreenGivenWithTheMapOfAFixedWindowIsTakenAway)
{
    KeepWindowsOutOfFullScreen();
    const QStringList lines{"TOP=3900", "LEFT=10470", "HEIGHT=720", "WIDTH=3900", "VISIBLE=True", "WINDOWSTATE=0"};
    const QRect placed(698, 260, 260, 48);
    const auto fullScreen = [](QWidget& window) {
        window.windowHandle()->setWindowStates(Qt::WindowFullScreen);
    };
    // A moment: the events of the map and those after it handled.
    const auto aMoment = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    QWidget fixed(nullptr, Qt::Tool);
    fixed.setFixedSize(256, 44);
    QWidget resizable(nullptr, Qt::Tool);
    for (QWidget* window : {&fixed, &resizable}) {
        SCOPED_TRACE(window == &fixed ? "of a fixed size" : "resizable");
        setLines(lines);
        WidgetPlacement placement(window);
        RestoreWindowPosition(placement, section);
        ASSERT_TRUE(window->isVisible());
        if (window == &fixed) {
            // The window manager's full screen with the map: the screen's place and size, no
            // frame, then the state.
            fullScreen(*window);
            aMoment();
            EXPECT_FALSE(window->isFullScreen()) << "the full screen given with the map stands";
        }
        aMoment();
        ASSERT_EQ(window->frameGeometry(), placed);
        EXPECT_EQ(saved(placement), lines);

        // The user's full screen, at once and again later; and out of it again each time.
        for (int time = 0; time < 3; ++time) {
            SCOPED_TRACE(time);
            fullScreen(*window);
            aMoment();
            EXPECT_TRUE(window->isFullScreen()) << "the full screen the user asked is taken away";
            aMoment();
            EXPECT_TRUE(window->isFullScreen());
            window->windowHandle()->setWindowStates(Qt::WindowNoState);
            aMoment();
            EXPECT_FALSE(window->isFullScreen());
            EXPECT_EQ(window->frameGeometry(), placed);
            EXPECT_EQ(saved(placement), lines);
        }
        window->hide();
        aMoment();
    }

    // Shown again, mapped anew: the full screen given with the map is taken away again.
    WidgetPlacement placement(&fixed);
    fixed.show();
    fullScreen(fixed);
    aMoment();
    EXPECT_FALSE(fixed.isFullScreen()) << "shown again";
    EXPECT_EQ(fixed.frameGeometry(), placed);

    QDialog dialog;
    dialog.setFixedSize(300, 200);
    dialog.show();
    fullScreen(dialog);
    aMoment();
    EXPECT_FALSE(dialog.isFullScreen());
}

// A window never shown writes back the place and size it read, whatever frame the window manager
// was expected to put round it as the settings were read and as they are written: the frames
// seen change while the program starts (the first windows framed, then others of other kinds).
// Each of `sizes` (height, width in twips) is read and written at four starts, the frames of the
// reading and of the writing swapped at each.
void ExpectNeverShownWritesBackWhatItRead(const std::function<void(QWidget&)>& make,
                                          const std::function<void(PlaceableWindow&)>& restore,
                                          const QMargins& thin, const QMargins& thick,
                                          const std::initializer_list<std::pair<int, int>>& sizes)
{
    QWidget kind;
    const QMargins before = FrameMarginsGuess(&kind);
    for (const auto& [height, width] : sizes) {
        const QStringList lines{"TOP=1200", "LEFT=1500", "HEIGHT=" + QString::number(height),
                                "WIDTH=" + QString::number(width), "VISIBLE=False", "WINDOWSTATE=0"};
        setLines(lines);
        for (int start = 1; start <= 4; ++start) {
            SCOPED_TRACE(std::to_string(height) + " start " + std::to_string(start));
            QWidget window;
            make(window);
            const QSize own = window.size();
            WidgetPlacement placement(&window);
            NoteFrame(&kind, start % 2 ? thin : thick);
            restore(placement);
            NoteFrame(&kind, start % 2 ? thick : thin);
            if (window.minimumSize() == window.maximumSize())
                EXPECT_EQ(window.size(), own); // a window of its own size keeps it
            EXPECT_EQ(saved(placement).join(" ").toStdString(), lines.join(" ").toStdString());
        }
    }
    NoteFrame(&kind, before);
}

TEST_F(SingleMonitor, AWindowNeverShownWritesBackWhatItRead)
{
    // Its own outer size with the frame of the reading, and another.
    ExpectNeverShownWritesBackWhatItRead([](QWidget& w) { w.resize(400, 300); },
                                         [](PlaceableWindow& p) { RestoreWindowPosition(p, section); },
                                         QMargins(2, 20, 2, 2), QMargins(4, 22, 4, 4),
                                         {{(300 + 22) * 15, (400 + 4) * 15}, {5535, 6780}});
}

TEST_F(SingleMonitor, AWindowOfItsOwnSizeNeverShownWritesBackWhatItRead)
{
    // A window of a fixed, designed size takes only its place from the lines (TSP at scale 2:
    // no frame known yet at one start, a title bar of 13 at another).
    ExpectNeverShownWritesBackWhatItRead([](QWidget& w) { w.setFixedSize(255, 81); },
                                         [](PlaceableWindow& p) { RestoreWindowPositionKeepingSize(p, section); },
                                         QMargins(0, 0, 0, 0), QMargins(1, 13, 1, 0),
                                         {{(81 + 13) * 15, (255 + 2) * 15}, {81 * 15, 255 * 15}});
}

// A window that grows while it shows (the Module window as the board connects, from 258 x 27 to
// 258 x 257) stays on the work area: an edge the growth takes past the work area comes back, the
// window moving up or left by as much, never past the work area's top. A side the user left off
// the work area before, a window that still fits, and one that shrinks stay where they are.
TEST_F(SingleMonitor, AWindowThatGrowsStaysOnTheWorkArea)
{
    KeepGrowingWindowsOnScreen();
    const QRect work(0, 0, 1920, 1040);
    const struct {
        const char* name;
        QRect inside; // before it grows
        QSize grown;
        bool movesUp;
        bool movesLeft;
    } cases[] = {
        {"taller past the bottom", QRect(700, 1000, 258, 27), QSize(258, 257), true, false},
        {"wider past the right edge", QRect(1800, 100, 100, 50), QSize(300, 50), false, true},
        {"higher than the work area", QRect(10, 500, 200, 100), QSize(200, 1200), true, false},
        {"left partly below the screen by the user", QRect(700, 1030, 258, 27), QSize(258, 257), false, false},
        {"still fits", QRect(700, 100, 258, 27), QSize(258, 257), false, false},
        {"shrinks", QRect(700, 700, 258, 257), QSize(258, 27), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window(nullptr, Qt::Tool);
        window.setFixedSize(c.inside.size());
        window.move(c.inside.topLeft());
        window.show();
        QCoreApplication::processEvents();
        const QRect before = window.frameGeometry();
        window.setFixedSize(c.grown);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect after = window.frameGeometry();
        EXPECT_EQ(after.size() - before.size(), c.grown - c.inside.size());
        if (c.movesUp) {
            EXPECT_EQ(after.top(), qMax(work.top(), work.bottom() + 1 - after.height()));
        } else {
            EXPECT_EQ(after.top(), before.top());
        }
        if (c.movesLeft) {
            EXPECT_EQ(after.right(), work.right());
        } else {
            EXPECT_EQ(after.left(), before.left());
        }
    }
}

// A first start puts a window that would cover the main window's title and menu bars wherever it
// lay wholly on the work area (the serial window, 544 x 525 outside, at 1920 x 1080 and twice the
// scale: 960 x 540, beside a main window that leaves no room as wide) just below the menu bar, its
// foot off the screen, and it stays there once its frame is known: shown as it takes its place,
// or given it hidden (a first start writes the place of every window) and shown later.
TEST(WidgetPlacement, AFirstStartsWindowBelowTheMenuBarKeepsItsTop)
{
    FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 960, 540));
    ScopedMonitorPlatform scope(&monitors);
    struct Room : FirstStartRoom {
        MainWindowParts main{.frame = QRect(0, 0, 546, 540), .textArea = QRect(1, 41, 544, 472), .titleHeight = 21};
        QRect TakePlace(const ToolWindowShape& window) override { return PlaceToolWindow(DefaultWorkArea(), main, {}, window); }
    } room;
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "shown as it takes its place" : "given its place hidden, shown later");
        QWidget window(nullptr, Qt::Tool);
        window.setFixedSize(540, 521);
        NoteFrame(&window, QMargins(2, 2, 2, 2));
        WidgetPlacement placement(&window);
        placement.SetDefaultPlace({.room = &room, .name = "frmSIO", .seldomUsed = true});
        if (!shownFirst) {
            placement.TakeAwaitedPlace();
            EXPECT_EQ(placement.Top(), 41 * 15);
        }
        window.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.frameGeometry(), QRect(0, 41, 544, 525));
        EXPECT_EQ(placement.Top(), 41 * 15);
        EXPECT_EQ(placement.Height(), 525 * 15);
    }
}

// A window manager may show a first start's window full screen as it maps it, before it frames
// it (jwm the serial window, 542 x 454 inside, at 1920 x 1080 and twice the scale, where its
// tray leaves a work area 528 high). Taken out of the full screen, the window goes to the place
// the room gave its frame (below the menu bar, its foot on the work area), not to a place that
// counts the inside's corner, placed by the frame expected, as the frame's: that one puts its
// foot off the work area, and the window manager moves the window at the next start.
TEST(WidgetPlacement, AFirstStartsWindowShownFullScreenBeforeItIsFramedTakesItsPlace)
{
    FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 960, 540), QRect(0, 0, 960, 528));
    ScopedMonitorPlatform scope(&monitors);
    KeepWindowsOutOfFullScreen();
    struct Room : FirstStartRoom {
        QRect TakePlace(const ToolWindowShape& window) override { return QRect(QPoint(0, 47), window.outer); }
    } room;
    // Made by the window system without a frame, which the window manager is to put round it.
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(542, 466);
    window.winId();
    window.overrideWindowFlags(Qt::Tool);
    NoteFrame(&window, QMargins(2, 2, 2, 2));
    ASSERT_EQ(window.windowHandle()->frameMargins(), QMargins());
    ASSERT_EQ(FrameGuess(&window), QSize(4, 4));
    WidgetPlacement placement(&window);
    placement.SetDefaultPlace({.room = &room, .name = "frmSIO", .seldomUsed = true});
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.geometry(), QRect(2, 49, 542, 466)) << "the inside where the frame expected leaves it";

    window.windowHandle()->setWindowStates(Qt::WindowFullScreen);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isFullScreen());
    frameBehindItsBack(window);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(window.windowHandle()->frameGeometry(), QRect(0, 47, 546, 470));
    EXPECT_EQ(placement.Top(), 47 * 15);
    EXPECT_EQ(placement.Left(), 0);
}

// A window manager may answer a window's size with one far past the monitor (fluxbox at a scale
// of 1.5 mapped Data at 43689 x 43689 pixels of the program's, and the next start put it over
// the main window): the window takes back the size it had, and nothing past the work area is
// noted or written. The window manager is given no base size below none.
TEST_F(SingleMonitor, ASizePastTheMonitorFromTheWindowManagerIsNeitherKeptNorWritten)
{
    const QStringList lines{"TOP=1500", "LEFT=9000", "HEIGHT=6420", "WIDTH=4695", "VISIBLE=True", "WINDOWSTATE=0"};
    const struct {
        const char* name;
        QSize answer; // the window manager's inside size
        QSize kept;
    } cases[] = {
        {"both sides", QSize(43689, 43689), QSize(309, 424)},
        {"the width", QSize(43689, 424), QSize(309, 424)},
        {"the height, the width changed too", QSize(400, 43689), QSize(400, 424)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLines(lines);
        QWidget window(nullptr, Qt::Tool);
        WidgetPlacement placement(&window);
        RestoreWindowPosition(placement, section);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), QSize(309, 424));
        EXPECT_EQ(window.windowHandle()->baseSize(), QSize(0, 0));
        window.windowHandle()->resize(c.answer);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), c.kept);
        const QStringList written = saved(placement);
        EXPECT_LE(written.at(2).mid(7).toInt(), 1040 * 15) << written.at(2).toStdString();
        EXPECT_LE(written.at(3).mid(6).toInt(), 1920 * 15) << written.at(3).toStdString();
        if (c.kept == QSize(309, 424))
            EXPECT_EQ(written, lines);
    }
}

// A window manager may map a window of a fixed size larger than it is (i3 gives a floating window
// at least 50 pixels' height): no user made it, and the window asks for its own size again. A
// size given below its own (a scale's size step) is kept.
TEST_F(SingleMonitor, AFixedWindowMadeLargerByTheWindowManagerAsksForItsOwnSizeAgain)
{
    QWidget window(nullptr, Qt::Tool);
    window.setFixedSize(258, 27);
    WidgetPlacement placement(&window);
    window.show();
    QCoreApplication::processEvents();
    window.windowHandle()->resize(QSize(258, 50));
    QCoreApplication::processEvents();
    ASSERT_TRUE(test::WaitUntil([&window] {
        QCoreApplication::processEvents();
        return window.size() == QSize(258, 27);
    }, 1000)) << "the window holds " << window.width() << "x" << window.height();
    window.windowHandle()->resize(QSize(257, 26));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(257, 26));
}

// A window manager may tell a window of a fixed size the whole screen at the screen's corner and,
// in the same batch of events, its own place and size (jwm mapping a window at a scale of 1.5).
// The window asks for nothing on the word of the first: asked for its own size at that corner, it
// would be moved there, its title bar off the screen and over the main window's menu bar.
TEST_F(SingleMonitor, AFixedWindowToldTheWholeScreenAsksForNothingAtItsCorner)
{
    QWidget window(nullptr, Qt::Tool);
    window.setFixedSize(297, 220);
    WidgetPlacement placement(&window);
    window.move(6, 91);
    window.show();
    QCoreApplication::processEvents();
    const QRect own = window.geometry();
    QWindow* handle = window.windowHandle();
    handle->setGeometry(QRect(QPoint(0, 0), handle->screen()->size()));
    const QRect told = handle->geometry();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), told.size());
    EXPECT_EQ(handle->geometry(), told) << "asked for " << handle->width() << "x" << handle->height() << " at "
                                        << handle->x() << "," << handle->y();
    handle->setGeometry(own);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
    EXPECT_EQ(window.geometry(), own);
    EXPECT_EQ(handle->geometry(), own);
    // With no place given back, the window asks for its own size where it stood, not at the corner.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    handle->setGeometry(QRect(QPoint(0, 0), handle->screen()->size()));
    EXPECT_TRUE(test::WaitUntil([&window] {
        QCoreApplication::processEvents();
        return window.size() == QSize(297, 220);
    })) << "the window holds " << window.width() << "x" << window.height();
    EXPECT_EQ(window.geometry(), own);
}

// A window manager may frame a window of a fixed size a step of the screen's pixels larger than it
// is, and move it by its frame in the same batch (metacity at a scale of 1.5): the place is the
// window manager's own, and the window asks for its own size there. Asked where it stood before,
// it would be moved up and left by its frame, and that place written.
TEST_F(SingleMonitor, AFixedWindowFramedAStepLargerAsksForItsOwnSizeWhereItWasFramed)
{
    QWidget window(nullptr, Qt::Tool);
    window.setFixedSize(298, 82);
    WidgetPlacement placement(&window);
    window.move(26, 388);
    window.show();
    QCoreApplication::processEvents();
    QWindow* handle = window.windowHandle();
    handle->setGeometry(QRect(29, 414, 299, 83));
    EXPECT_TRUE(test::WaitUntil([&window] {
        QCoreApplication::processEvents();
        return window.size() == QSize(298, 82);
    }, 1000)) << "the window holds " << window.width() << "x" << window.height();
    EXPECT_EQ(window.geometry(), QRect(29, 414, 298, 82));
}

namespace {

// Counts the show and hide events a window gets, and notes whether it was shown maximised.
struct ShowsAndHides : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        hides += event->type() == QEvent::Hide;
        if (event->type() == QEvent::Show)
            shownMaximised = static_cast<QWidget*>(watched)->isMaximized();
        return false;
    }
    int shows = 0;
    int hides = 0;
    bool shownMaximised = false;
};

} // namespace

// A tool window the settings file shows before the main window has shown is shown once, with the
// main window, in its place and state: a window shown, hidden and shown again at once is lost by
// some window managers, while the program counts it shown. A state given meanwhile waits for the
// window to be shown; a window hidden again meanwhile is not shown at all.
TEST_F(SingleMonitor, AToolWindowShownBeforeTheMainWindowIsShownOnceWithIt)
{
    const struct {
        const char* name;
        int state;
        bool hiddenAgain;
    } cases[] = {
        {"normal", WindowNormal, false},
        {"maximised", WindowMaximised, false},
        {"hidden again before the main window shows", WindowNormal, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList place{"TOP=3900", "LEFT=10470", "HEIGHT=720", "WIDTH=3900"};
        const QString state = QStringLiteral("WINDOWSTATE=%1").arg(c.state);
        QMainWindow mainWindow;
        KeepToolWindowsAbove(&mainWindow);
        QWidget tool(nullptr, Qt::Tool);
        ShowsAndHides counted;
        tool.installEventFilter(&counted);
        WidgetPlacement placement(&tool);
        setLines(place + QStringList{"VISIBLE=True", state});
        RestoreWindowPosition(placement, section);
        if (c.hiddenAgain)
            placement.SetVisible(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(counted.shows, 0) << "shown before the main window";
        EXPECT_EQ(placement.Visible(), !c.hiddenAgain);
        EXPECT_EQ(placement.WindowState(), c.state);

        mainWindow.show();
        const int shows = c.hiddenAgain ? 0 : 1;
        if (c.hiddenAgain) {
            ASSERT_TRUE(test::WaitUntil([&] { return mainWindow.windowHandle()->isExposed(); }))
                << "the main window did not show";
        } else {
            ASSERT_TRUE(test::WaitUntil([&] {
                return counted.shows >= 1 && tool.windowHandle() && tool.windowHandle()->isExposed()
                    && tool.isMaximized() == (c.state == WindowMaximised);
            })) << "the tool window did not show in its state (shown " << counted.shows << " times)";
        }
        QTest::qWait(0); // what the show posted runs
        EXPECT_EQ(counted.shows, shows);
        EXPECT_EQ(counted.hides, 0);
        EXPECT_FALSE(counted.shownMaximised) << "maximised before the window manager mapped it";
        EXPECT_EQ(tool.isVisible(), !c.hiddenAgain);
        EXPECT_EQ(tool.isMaximized(), c.state == WindowMaximised);
        if (!c.hiddenAgain) {
            EXPECT_EQ(tool.windowHandle()->transientParent(), mainWindow.windowHandle());
            if (c.state == WindowNormal)
                EXPECT_EQ(tool.frameGeometry().topLeft(), QPoint(698, 260));
        }
        const QString visible = c.hiddenAgain ? QStringLiteral("VISIBLE=False") : QStringLiteral("VISIBLE=True");
        EXPECT_EQ(saved(placement), (place + QStringList{visible, state}));
    }
}

// While start-up runs, a tool window the settings file shows after the main window has shown
// waits too: placed anew meanwhile (saved on a larger screen), it is shown once, where start-up
// leaves it. Shown at once, a window manager may keep it where it was mapped (icewm keeps a
// mapped window's foot on the work area, and a window below the menu bar comes over it).
TEST_F(SingleMonitor, AToolWindowShownWhileStartingUpIsShownOnceWhereStartUpLeavesIt)
{
    QMainWindow mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    HoldToolWindowsWhileStarting(true);
    mainWindow.show();
    QCoreApplication::processEvents();
    QWidget tool(nullptr, Qt::Tool);
    ShowsAndHides counted;
    tool.installEventFilter(&counted);
    WidgetPlacement placement(&tool);
    setLines({"TOP=3900", "LEFT=10470", "HEIGHT=720", "WIDTH=3900", "VISIBLE=True", "WINDOWSTATE=0"});
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.shows, 0) << "shown before start-up placed it";
    EXPECT_TRUE(placement.Visible());
    placement.SetTop(600);
    placement.SetLeft(1500);

    HoldToolWindowsWhileStarting(false);
    EXPECT_TRUE(tool.isVisible());
    ASSERT_TRUE(test::WaitUntil([&] { return tool.windowHandle()->isExposed(); })) << "the tool window did not show";
    QTest::qWait(0); // what the show posted runs
    EXPECT_EQ(counted.shows, 1);
    EXPECT_EQ(counted.hides, 0);
    EXPECT_EQ(tool.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_EQ(tool.frameGeometry().topLeft(), QPoint(100, 40));
}
