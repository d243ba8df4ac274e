#include "shell/ui/WidgetPlacement.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/StateTakenOff.h"
#include "shell/ui/WindowFrame.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace morva {

namespace {

int toPixels(double twips)
{
    return RoundToLong(twips / TwipsPerPixel).value_or(0);
}

} // namespace

WidgetPlacement::WidgetPlacement(QWidget* window)
    : window_(window)
{
    if (window) {
        window->installEventFilter(this);
        HearStatesTakenOff();
        noteNormal();
    }
}

bool WidgetPlacement::inNormalState() const
{
    return window_ && !(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool WidgetPlacement::hiddenSinceShown() const
{
    return stage_ != Stage::Made && !window_->isVisible();
}

bool WidgetPlacement::remapping() const
{
    return stage_ == Stage::Unmapping || stage_ == Stage::Remapping;
}

void WidgetPlacement::answered()
{
    if (maximise_ == Maximise::Asked)
        maximise_ = Maximise::Told;
}

void WidgetPlacement::takeAwaited()
{
    // A place given with a frame finished since waits again. Then, in this order: the size first
    // (a fit and a place count the frame round it), then the fit to the work area, the place, and
    // last the state, which takes the normal place as it stands.
    placeAgainOnceFrameFinished();
    applyPendingSize();
    fitOnceFramed();
    applyPendingPlace();
    applyPendingState();
    forgetReadOnceShown();
}

void WidgetPlacement::forgetReadOnceShown()
{
    // On the screen (the window manager has mapped it, framed) with nothing left waiting for
    // its frame: its place is the one it shows.
    if (!given_.read || stage_ != Stage::Shown || !window_->isVisible())
        return;
    const QWindow* handle = window_->windowHandle();
    if (!handle || !handle->isExposed() || awaited_.corner || awaited_.outer.isValid() || awaited_.state >= 0
        || awaited_.fitFramed)
        return;
    given_.read.reset();
}

void WidgetPlacement::noteNormal()
{
    // Hidden again, the window system reports the window where the window manager left it as it
    // took its frame off (the frame's corner, or the inside's): the place is the one the window
    // was last seen at.
    // Shown again and not on the screen anew yet, the window has the frame of its last map (none,
    // when it was maximised): its place is noted once the window manager has framed it again.
    // A window manager may give a window the size of its new state before it tells the state
    // (fluxbox and icewm maximising do, and the window system may tell it in a later batch of
    // events): the state the window manager has set already counts.
    if (!inNormalState() || hiddenSinceShown() || remapping() || MaximisedOnTheServer(window_))
        return;
    const QMargins frame = frameMargins();
    // A window manager taking the window to another state may first draw another frame round it
    // where it stands (fluxbox takes the borders off a window it is maximising before it tells
    // the new state, and puts them back after it has told the normal one): the inside keeps its
    // size, and the frame's corner or the inside's stays where it was. Taking it to the full
    // screen, fluxbox first tells no frame at all, the inside moved by the borders it took off,
    // within the frame it had. That frame is not the normal state's, and the place noted stays
    // the one the user saw.
    const QPoint inside = window_->geometry().topLeft();
    const bool frameKeptItsCorner = FrameCorner(inside, frame) == normal_.topLeft();
    const bool frameTakenOffInPlace = frame.isNull() && normal_.contains(window_->geometry());
    if (!normalFrame_.isNull() && frame != normalFrame_ && normal_.isValid() && !awaited_.outer.isValid()
        && window_->size() == InsideOf(normal_, normalFrame_).size()
        && (frameTakenOffInPlace
            || (!frame.isNull() && (frameKeptItsCorner || inside == InsideCorner(normal_.topLeft(), normalFrame_))))) {
        // A frame of the same size with the window put back in it where it was (fluxbox finishes
        // a first frame with its title a pixel taller and its foot a pixel shorter) is the
        // normal state's from now on: the window comes back within it when un-maximised.
        if (frameKeptItsCorner && FrameExtra(frame) == FrameExtra(normalFrame_))
            normalFrame_ = frame;
        return;
    }
    normal_ = onWorkArea(outerRect());
    if (!frame.isNull())
        normalFrame_ = frame;
}

void WidgetPlacement::noteNormalLater()
{
    // A window manager maximising a window gives it the new place and size first and tells the
    // new state after, in the same batch of events: a place noted at once would be the maximised
    // one, kept as the normal place, saved, and given back at the next un-maximise. The place is
    // noted once the events now waiting are handled, in the state the window is then in.
    if (noteQueued_)
        return;
    noteQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        noteQueued_ = false;
        if (std::exchange(refusePending_, false))
            refuseSizePastMaximum();
        // Un-maximised: the window manager gives back a place of its own (the one it first mapped
        // the window at, maximised by the settings): the normal place kept is given back.
        // The frame the window manager reports may still be the maximised one (without borders):
        // the inside is placed within the frame last seen in the normal state.
        if (const std::optional<QRect> back = std::exchange(giveBack_, std::nullopt); back && inNormalState()) {
            const QRect inside = InsideOf(*back, normalFrame_.isNull() ? frameMargins() : normalFrame_);
            if (window_->geometry() != inside)
                window_->setGeometry(inside);
            normal_ = *back;
            return;
        }
        noteNormal();
    });
}

QMargins WidgetPlacement::frameMargins() const
{
    // A window the window manager framed where it was put has no frame in the widget's own
    // account until it moves: its place would be read (and saved) as its inside's.
    const QMargins frame = FrameMarginsNow(window_);
    if (window_->isVisible()) {
        if (!frame.isNull())
            seenFrame_ = frame;
        return frame;
    }
    // Hidden again: the window manager has taken its frame off, the frame it had still counts.
    return frame.isNull() && stage_ != Stage::Made ? seenFrame_ : frame;
}

QSize WidgetPlacement::frameExtra() const
{
    return FrameExtra(frameMargins());
}

QPoint WidgetPlacement::frameCorner() const
{
    const QMargins frame = frameMargins();
    if (frame.isNull())
        return window_->pos();
    return FrameCorner(window_->geometry().topLeft(), frame);
}

void WidgetPlacement::moveFrame(const QPoint& corner)
{
    const QMargins frame = frameMargins();
    if (frame.isNull()) {
        if (window_->pos() != corner)
            window_->move(corner);
        return;
    }
    // Framed: the inside goes where the frame's corner leaves it. A window hidden again shows
    // with the inside where it is put, framed as before.
    const QPoint inside = InsideCorner(corner, frame);
    if (window_->geometry().topLeft() == inside)
        return;
    // A window the window manager gave less than its least size keeps the size given: only
    // moved, it is not asked for its least size again. (At a scale of 1.5 the window manager
    // sizes a window in steps of 2 pixels of the screen's, and gives a fixed size that falls
    // between two steps the step below; asked again, it refuses without a word, while the window
    // would count the size asked for as its own, and write it.)
    if (QWindow* handle = window_->windowHandle();
        handle && window_->isVisible() && (window_->width() < window_->minimumWidth() || window_->height() < window_->minimumHeight())) {
        handle->setPosition(inside);
        return;
    }
    window_->setGeometry(QRect(inside, window_->size()));
}

QRect WidgetPlacement::outerRect() const
{
    if (awaited_.outer.isValid())
        return QRect(frameCorner(), awaited_.outer);
    const QMargins frame = frameMargins();
    if (!frame.isNull())
        return FrameAround(window_->geometry(), frame);
    // Never shown and not sized since it was given a place: the outer size given, whatever frame
    // is expected now (the frames seen change while the program starts), so that a window never
    // shown writes back what it was given.
    if (stage_ == Stage::Made && given_.outer.isValid() && window_->size() == given_.inside)
        return QRect(window_->pos(), given_.outer);
    // Never shown yet, or shown and not framed yet (its frame still to come): with the frame
    // it is expected to get, so that its size is the one it will show at (and is written back as
    // such when it is never shown). A window pulled onto the work area meanwhile keeps its size.
    const bool frameToCome = stage_ == Stage::Made || window_->isVisible();
    const QSize size = window_->size() + (frameToCome ? FrameGuess(window_) : QSize(0, 0));
    return QRect(window_->pos(), size);
}

void WidgetPlacement::fitOnceFramed()
{
    if (!awaited_.fitFramed || !window_->isVisible() || !inNormalState() || frameExtra().isNull())
        return;
    awaited_.fitFramed = false;
    const QRect work = DefaultWorkArea();
    // Measured where the frame is to go, when it is still to be put there.
    QRect frame = outerRect();
    if (awaited_.corner)
        frame.moveTopLeft(*awaited_.corner);
    const QSize over(qMax(0, frame.right() - work.right()), qMax(0, frame.bottom() - work.bottom()));
    if (!over.isNull())
        window_->resize(window_->size() - over);
}

void WidgetPlacement::applyPendingSize()
{
    if (!awaited_.outer.isValid() || !window_->isVisible() || !inNormalState())
        return;
    const QSize extra = frameExtra();
    if (extra.isNull()) {
        // Shown without a frame so far: a side the window (or the user) has sized since keeps its
        // size; the other still waits for the frame (a window that fits its height to its rows
        // keeps the width given).
        // A side held to the window's least or largest size is not one it sized itself.
        const QSize expected = (awaited_.outer - awaited_.guess).boundedTo(window_->maximumSize()).expandedTo(window_->minimumSize());
        awaited_.ownWidth = awaited_.ownWidth || window_->width() != expected.width();
        awaited_.ownHeight = awaited_.ownHeight || window_->height() != expected.height();
        if (awaited_.ownWidth && awaited_.ownHeight)
            awaited_.outer = QSize();
        return;
    }
    // Framed and not on the screen yet, the window is still being taken on by the window manager:
    // a size asked for meanwhile may be answered late with the size it was mapped at (fluxbox),
    // which the window would take for its own. The size is given once the window shows, as its
    // place is.
    if (const QWindow* handle = window_->windowHandle(); handle && !handle->isExposed())
        return;
    // The frame may not be the one the size was written with (fluxbox now and then puts a
    // handle at the foot of a window of a fixed size): a window of a size of its own is cut only
    // where the work area cannot hold it whole.
    // It is measured where its frame is to go, when that place still waits for the frame.
    QSize inside = wholeWhereItFits(awaited_.corner.value_or(frameCorner()), awaited_.outer - extra, extra);
    if (awaited_.ownWidth)
        inside.setWidth(window_->width());
    if (awaited_.ownHeight)
        inside.setHeight(window_->height());
    awaited_.outer = QSize();
    if (inNormalState() && window_->size() != inside) {
        awaited_.sizedFrom = window_->size();
        ResizeInside(window_, inside);
    }
}

QSize WidgetPlacement::wholeWhereItFits(const QPoint& corner, const QSize& inside, const QSize& extra) const
{
    if (!ScrollsWhenCut(window_))
        return inside;
    const QSize designed = DesignedSize(window_);
    const QRect work = WorkAreaAt(corner);
    return work.isValid() && work.contains(QRect(corner, designed + extra)) ? inside.expandedTo(designed) : inside;
}

bool WidgetPlacement::awaitsFrame() const
{
    // Waiting to be shown with the main window: a state waits until the window manager has
    // mapped the window.
    if (WaitsForMainWindow(window_))
        return true;
    const QWindow* handle = window_->windowHandle();
    // Shown again and not mapped anew yet: the states the window manager reports meanwhile are
    // those of the window's last map.
    if (window_->isVisible() && remapping())
        return true;
    if (!window_->isVisible() || !handle || handle->isExposed() || !inNormalState())
        return false;
    // Shown without a frame, the window is framed by the window manager as it maps it: a state
    // asked for between the frame and the map goes to a window manager that is still taking the
    // window on, and is lost (the window comes back in the normal state). It waits until the
    // window is on the screen.
    return frameExtra().isNull() || stage_ == Stage::Framing;
}

void WidgetPlacement::applyPendingState()
{
    if (awaited_.state < 0 || awaitsFrame())
        return;
    if (window_->isVisible() && frameExtra().isNull()) {
        // Shown without a frame: the outer size is the inside one.
        if (awaited_.outer.isValid() && window_->size() != awaited_.outer)
            window_->resize(awaited_.outer);
        awaited_.outer = QSize();
    }
    const int state = awaited_.state;
    awaited_.state = -1;
    // Mapped again, the window may show for a moment at a place the window manager gives it (its
    // maximised one, with the frame of that state: fluxbox has taken the borders off already): the
    // normal place is the one it had before, and so is its frame.
    const bool mappedAgain = std::exchange(awaited_.stateOnMap, false);
    const bool onMap = mappedAgain && normal_.isValid();
    const QRect keptPlace = normal_;
    const QMargins keptFrame = normalFrame_;
    // Told meanwhile, the window holds the maximised state of the map the window manager let go
    // (it may tell it while the window is off the screen, also when it maximised the window
    // before the program heard of it): asked of the window system, a state the window holds
    // already goes nowhere. It is asked of the new map all the same, and stands as asked until
    // the window manager answers: the normal state the window manager tells first is the one it
    // took the new map on in, before it read the request.
    const bool toldAlready = mappedAgain && state == WindowMaximised && (window_->windowState() & Qt::WindowMaximized);
    if (toldAlready)
        window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    setState(state);
    if (onMap) {
        normal_ = keptPlace;
        normalFrame_ = keptFrame;
    }
}

void WidgetPlacement::maximiseOnceMappedAgain()
{
    // The window manager takes the state off a window it lets go, also off a window shown again
    // before it has heard of the hide: the state written for the new map is taken off as well and
    // the window comes back in the normal state. Asked for once the window manager has mapped the
    // window again (it has let it go by then), the state holds.
    // Hidden and shown again while it waited for that map, it waits for the next one.
    const bool maximised = window_->windowState() & Qt::WindowMaximized;
    if (!maximised && !awaited_.stateOnMap)
        return;
    const QWindow* handle = window_->windowHandle();
    stage_ = handle && handle->isExposed() ? Stage::Unmapping : Stage::Remapping;
    awaited_.state = WindowMaximised;
    awaited_.stateOnMap = true;
    if (!maximised)
        return;
    // Mapped at the normal place, which the window manager keeps to give back when the window is
    // un-maximised.
    const QRect back = normal_;
    window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    if (back.isValid()) {
        const QRect inside = InsideOf(back, normalFrame_.isNull() ? frameMargins() : normalFrame_);
        if (window_->geometry() != inside)
            window_->setGeometry(inside);
        normal_ = back;
    }
}

void WidgetPlacement::applyPendingPlace()
{
    if (!awaited_.corner || !window_->isVisible() || !inNormalState() || frameExtra().isNull())
        return;
    // Until the window is on the screen, the place the window system reports may be one it has
    // not settled yet (the inside's place within the new frame, say): a move counted from it
    // lands the window a frame's offset away. The place is given once the window shows.
    const QWindow* handle = window_->windowHandle();
    if (handle && !handle->isExposed())
        return;
    const QPoint wanted = *awaited_.corner;
    awaited_.corner.reset();
    const QRect beforeRect = window_->geometry();
    const QPoint before = beforeRect.topLeft();
    // Placed before its frame was known, the window was kept on the work area by a frame guessed
    // (none at all before any window was framed): now it is kept there by its own.
    const bool fit = std::exchange(awaited_.fitCorner, false);
    QPoint corner = wanted;
    if (!fit) {
        moveFrame(wanted);
    } else {
        const QSize extra = frameExtra();
        const QSize least = leastInside() + extra;
        const QRect work = WorkAreaAt(wanted);
        QRect fitted = FrameOnWorkArea(QRect(wanted, window_->size() + extra), least, work, awaited_.keepTop);
        // Kept below the main window's menu bar, a window that can be cut is cut to the room there:
        // its foot stays on the work area (a window manager may move a window wholly onto the
        // screen, over the bar).
        if (awaited_.keepTop && ScrollsWhenCut(window_) && fitted.bottom() > work.bottom())
            fitted.setBottom(qMax(work.bottom(), fitted.top() + least.height() - 1));
        const QSize inside = fitted.size() - extra;
        if (inside != window_->size())
            ResizeInside(window_, inside);
        moveFrame(fitted.topLeft());
        corner = fitted.topLeft();
        if (given_.corner)
            given_.corner = fitted.topLeft();
        if (inNormalState())
            normal_ = outerRect();
    }
    const QSize sizedFrom = std::exchange(awaited_.sizedFrom, QSize());
    // Nothing asked of the window manager (the window stood where it was to go, at its size):
    // there is no answer to wait for. (A window moved only through its handle reports its new
    // place once the window manager has answered.)
    const bool askedNothing = InsideCorner(corner, frameMargins()) == before && window_->size() == beforeRect.size()
        && !sizedFrom.isValid();
    awaited_.placed.emplace(PlaceGiven::Given{wanted, fit, awaited_.keepTop, frameMargins(), window_->geometry(), outerRect().size(),
                                              before, sizedFrom},
                            askedNothing);
    // Stacked at start-up by the place it had before its frame was known: stacked again by its
    // place now.
    StackStartUpWindowsAgain();
}

void WidgetPlacement::placeAgainOnceFrameFinished()
{
    // Given again twice at the most in a show: a window manager that keeps the window elsewhere
    // has the last word.
    if (!awaited_.placed || awaited_.corner || awaited_.placedAgain >= 2)
        return;
    // Hidden, or in another state: the place given is no longer the one it shows.
    if (!window_->isVisible() || !inNormalState() || remapping()) {
        awaited_.placed.reset();
        return;
    }
    const QMargins frame = frameMargins();
    if (frame.isNull())
        return;
    const PlaceGiven::Verdict verdict = awaited_.placed->Judge(window_->geometry(), frame, WorkAreaAt(awaited_.placed->Place().corner));
    if (verdict == PlaceGiven::Verdict::Waits)
        return;
    const PlaceGiven::Given placed = std::exchange(awaited_.placed, std::nullopt)->Place();
    if (verdict == PlaceGiven::Verdict::Stands)
        return;
    if (verdict == PlaceGiven::Verdict::PutAgainSized) {
        // The frame keeps the size it was given too: a window whose frame a section gave keeps
        // that outer size in the frame finished round it (a restart writes back what it read);
        // one at a size of its own (a first start's place) keeps its inside, which the outer
        // size given only framed as the frame then stood.
        awaited_.outer = given_.readBeforeShown ? placed.outer : placed.inside.size() + frameExtra();
        awaited_.guess = FrameExtra(placed.frame);
        awaited_.ownWidth = false;
        awaited_.ownHeight = false;
    }
    ++awaited_.placedAgain;
    awaited_.corner = placed.corner;
    awaited_.fitCorner = placed.fit;
    awaited_.keepTop = placed.keepTop;
}

void WidgetPlacement::hearAnswer(const QRect& reported)
{
    if (awaited_.placed)
        awaited_.placed->Reported(reported, frameMargins());
}

void WidgetPlacement::watchExposeWhilePending()
{
    if ((awaited_.corner || awaited_.fitFramed) && window_->isVisible() && window_->windowHandle())
        window_->windowHandle()->installEventFilter(this);
}

void WidgetPlacement::refuseSizePastMonitor(const QSize& old)
{
    // A window manager may answer a window's size with one larger than any monitor (fluxbox at a
    // scale with a size step maps a window put at a place of its own 65535 pixels a side): no user
    // made it, it is never noted, and the side takes back the size it had. A side that was past
    // the monitor already (the window's own) stays, so that nothing is answered twice.
    if (!inNormalState() || !old.isValid())
        return;
    const QPoint corner = frameCorner();
    const MonitorRecord m = MonitorList().MonitorForPoint(corner.x(), corner.y());
    QSize inside = window_->size();
    if (inside.width() > m.Width && old.width() <= m.Width)
        inside.setWidth(old.width());
    if (inside.height() > m.Height && old.height() <= m.Height)
        inside.setHeight(old.height());
    if (inside != window_->size())
        window_->resize(inside);
}

void WidgetPlacement::refuseSizePastMaximum()
{
    // A window manager may map a window larger than its largest size (i3 gives a floating window
    // at least 50 pixels' height, also one of a fixed size shown from the Window menu): no user
    // made it, and the window asks for its own size again, once a show. A size given below the
    // window's least one (a scale's size step) is kept: asked again, the window manager refuses.
    if (askedOwnSize_ || !inNormalState())
        return;
    const QSize own = window_->size().boundedTo(window_->maximumSize());
    if (own == window_->size())
        return;
    askedOwnSize_ = true;
    // Asked where the window last stood at a size it can hold: the larger size may have come with
    // a place of the window manager's (jwm's whole screen at its corner, taken back once the window
    // leaves the full screen), and the window would be moved there.
    window_->setGeometry(QRect(heldPlace_.value_or(window_->geometry().topLeft()), own));
}

QRect WidgetPlacement::onWorkArea(const QRect& frame) const
{
    // A size is never noted, given or written larger than the work area under its corner.
    const QRect work = WorkAreaAt(frame.topLeft());
    return work.isValid() ? QRect(frame.topLeft(), frame.size().boundedTo(work.size())) : frame;
}

void WidgetPlacement::shown()
{
    const bool shownBefore = stage_ != Stage::Made;
    // Shown without a frame: the window manager frames it as it maps it (a window system
    // without one frames the window as it makes it).
    const QWindow* shownHandle = window_->windowHandle();
    const bool unframed = shownHandle && !shownHandle->isExposed()
        && (FrameMarginsNow(window_).isNull() || stage_ == Stage::Framing);
    stage_ = unframed ? Stage::Framing : Stage::Shown;
    // Shown again: framed anew, as the window manager maps it again.
    awaited_.placed.reset();
    awaited_.placedAgain = 0;
    awaited_.sizedFrom = QSize();
    askedOwnSize_ = false;
    // Scaled, the window system gives the window manager a size step (one pixel of the
    // program's, in the screen's) and, with it, the base size Qt leaves unset: -1 pixel,
    // scaled. Counted from a negative base, fluxbox maps a window given a place 65535
    // pixels a side. The base is none.
    if (QWindow* handle = window_->windowHandle(); handle && !handle->baseSize().isValid())
        handle->setBaseSize(QSize(0, 0));
    // The show event comes before the window system maps the window: a tool window takes
    // its place of a first start now, so that it is mapped there.
    if (awaited_.room) {
        const DefaultPlace place = *std::exchange(awaited_.room, std::nullopt);
        takeRoom(place);
    }
    watchExposeWhilePending();
    // A window shown hears of its first frame at its first exposure: its place, noted
    // meanwhile with a frame guessed, is noted again then (a window maximised before it
    // moves would keep the guess as its normal place).
    if (QWindow* handle = window_->windowHandle())
        handle->installEventFilter(this);
    if (shownBefore)
        maximiseOnceMappedAgain();
}

bool WidgetPlacement::stateChanged(bool spontaneous, Qt::WindowStates old)
{
    // Taken out of a full screen the window manager gave it unasked (KeepWindowsOutOfFullScreen):
    // the window manager frames it again where it had mapped it, or where the full screen left
    // it. It goes back to its place once framed and on the screen.
    // A corner still waiting for the frame is the place the program gave: it stands, as it is (the
    // window may be framed again at the full screen's size, before it takes back its own: a fit to
    // the work area would measure that one).
    if ((old & Qt::WindowFullScreen) && inNormalState() && normal_.isValid()) {
        if (!awaited_.corner)
            awaited_.corner = normal_.topLeft();
        awaited_.fitCorner = false;
        watchExposeWhilePending();
    }
    // The window manager may have answered already, its answer unheard: the window system reads a
    // state late and finds the maximised one it holds (asked of a window that held it, the state
    // is taken off and set again, and the window manager sets both before the program reads the
    // first). A normal state told after is the user's, unless the window manager holds a maximised
    // one on the X server as it is told: the window system read the normal state before the window
    // manager set the maximised one, and tells it late (fluxbox, at a first map, sets the states
    // only after the program has heard of the map and asked for the maximise).
    if (maximise_ == Maximise::Asked && MaximisedStatesHeard(window_) != heardWhenAsked_
        && !(spontaneous && inNormalState() && MaximisedOnTheServer(window_)))
        answered();
    // Maximised by the program and told the normal state before the window manager has told
    // the maximised one: the window system read the state the window was mapped in. The
    // state asked for stands (a window manager that maximises a side at a time would
    // otherwise have its first side noted as the normal place).
    if (spontaneous && inNormalState() && maximise_ == Maximise::Asked) {
        maximise_ = Maximise::Told;
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
        return false;
    }
    // Once per maximise: the window system may tell the same change twice.
    if (!inNormalState()) {
        if (maximise_ == Maximise::None)
            maximise_ = Maximise::Told;
    } else if (std::exchange(maximise_, Maximise::None) != Maximise::None && normal_.isValid()) {
        giveBack_ = normal_;
    }
    return true;
}

bool WidgetPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (!window_)
        return false;
    const QEvent::Type type = event->type();
    if (watched == window_.data() && type == QEvent::Resize && event->spontaneous()) {
        refuseSizePastMonitor(static_cast<QResizeEvent*>(event)->oldSize());
        // A size past the window's largest may come with a place the window manager takes back in
        // the same batch of events (jwm tells a window of a fixed size the whole screen at its
        // corner, then its own place and size): asked for at once, the window's own size would be
        // asked at that corner, and the window moved there. It is asked for once the events now
        // waiting are handled, if the window still holds a larger one (noteNormalLater).
        refusePending_ = true;
        // Sized by the window manager: it has taken the state asked for on.
        answered();
    }
    // Hidden by the program or the user: the place is noted as the window shows it still, before
    // the window manager takes its frame off.
    if (watched == window_.data() && type == QEvent::Hide && !event->spontaneous() && stage_ != Stage::Made && inNormalState()
        && !seenFrame_.isNull() && !awaited_.corner && !awaited_.outer.isValid() && !remapping())
        normal_ = FrameAround(window_->geometry(), seenFrame_);
    // A size a step past the largest (a pixel of the program's at a scale) is the window manager's
    // rounding of the window's own: the place that comes with it is one the window manager gave.
    if (inNormalState() && window_->width() <= window_->maximumWidth() + 1 && window_->height() <= window_->maximumHeight() + 1)
        heldPlace_ = window_->geometry().topLeft();
    if (watched == window_.data()
        && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::WindowStateChange)) {
        if (type == QEvent::Show)
            shown();
        if (type == QEvent::WindowStateChange
            && !stateChanged(event->spontaneous(), static_cast<QWindowStateChangeEvent*>(event)->oldState()))
            return false;
        takeAwaited();
        noteNormalLater();
    } else if (watched == window_->windowHandle() && (type == QEvent::Move || type == QEvent::Resize)) {
        // The window system reports the place or size the window manager gave the window (the
        // widget hears of it only where it differs from the one the program gave).
        hearAnswer(window_->windowHandle()->geometry());
    } else if (watched == window_->windowHandle() && type == QEvent::WindowStateChange) {
        if (window_->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            answered();
    } else if (watched == window_->windowHandle() && type == QEvent::Expose) {
        const bool exposed = window_->windowHandle()->isExposed();
        // On the screen: framed and mapped. Taken off the screen and mapped again: the window
        // manager has taken the window on anew.
        if (exposed && (stage_ == Stage::Framing || stage_ == Stage::Remapping))
            stage_ = Stage::Shown;
        else if (!exposed && stage_ == Stage::Unmapping)
            stage_ = Stage::Remapping;
        takeAwaited();
        noteNormalLater();
        // On the screen in the normal state: the place it shows is the one to note from now on.
        if (exposed && inNormalState() && awaited_.state < 0 && !awaited_.corner)
            given_.corner.reset();
    }
    return false;
}

QRect WidgetPlacement::normalRect() const
{
    if (!window_)
        return QRect();
    if (inNormalState())
        return hiddenSinceShown() && normal_.isValid() ? normal_ : onWorkArea(outerRect());
    if (normal_.isValid())
        return normal_;
    // Maximised before it was first seen here: the window system's normal rectangle, moved from
    // the inside to the frame.
    const QRect normal = window_->normalGeometry();
    return normal.isValid() ? FrameAround(normal, frameMargins()) : outerRect();
}

void WidgetPlacement::setNormalRect(const QRect& rect)
{
    if (!window_)
        return;
    given_.read.reset();
    // Only moved: a window's own size stays its inside size, also when no frame has been seen to
    // guess from (a window made at start-up, before any other shows).
    const bool resized = rect.size() != normalRect().size();
    moveFrame(rect.topLeft());
    const QSize known = frameExtra();
    // Without a frame yet, the frame is guessed, and its share is taken off again once it is
    // known (nothing changes when the guess held).
    const QSize extra = known.isNull() ? FrameGuess(window_) : known;
    QSize inside = rect.size() - extra;
    // A window that scrolls when cut is cut now, also with a frame guessed, so that the window
    // manager maps it at the size it keeps (one mapped larger than the screen is moved onto it,
    // over the main window's bars, or taken for maximised); the size is set right once its own
    // frame is known. One whose designed size lies on the work area there keeps it, as it does
    // once framed: a frame guessed from another kind of window (a handle at its foot) would cut
    // it by the guess's error, and put into a view a window of a fixed size becomes one the
    // window manager lets the user size.
    if (known.isNull())
        inside = wholeWhereItFits(rect.topLeft(), inside, extra);
    const bool waitsForFrame = inside != rect.size() - extra;
    if (window_->size() != inside)
        ResizeInside(window_, inside);
    if (!known.isNull()) {
        awaited_.outer = QSize();
        awaited_.guess = QSize();
    } else if (resized || waitsForFrame || awaited_.outer.isValid()) {
        awaited_.outer = rect.size();
        awaited_.guess = extra;
        awaited_.ownWidth = false;
        awaited_.ownHeight = false;
    }
    if (stage_ == Stage::Made) {
        given_.outer = rect.size();
        given_.inside = window_->size();
    }
    awaited_.room.reset();
    if (!window_->isVisible() || !window_->windowHandle() || !window_->windowHandle()->isExposed())
        given_.corner = rect.topLeft();
    if (known.isNull())
        awaited_.corner = rect.topLeft();
    else
        awaited_.corner.reset();
    awaited_.fitCorner = awaited_.corner.has_value();
    // A place given with its foot off the work area was given so (its top kept, TopOnWorkArea):
    // once the frame is known, it keeps that top, as a window framed already would.
    awaited_.keepTop = rect.bottom() > WorkAreaAt(rect.topLeft()).bottom();
    watchExposeWhilePending();
    if (inNormalState())
        normal_ = rect;
}

QRect WidgetPlacement::toldRect() const
{
    return given_.read && stage_ == Stage::Made ? *given_.read : normalRect();
}

void WidgetPlacement::NoteSavedFrame(const QRect& frame)
{
    PlaceableWindow::NoteSavedFrame(frame);
    if (window_ && frame.isValid()) {
        given_.read = frame;
        given_.readBeforeShown = frame;
        // Placed where it shows already, with nothing waiting: the place it shows stands.
        forgetReadOnceShown();
    }
}

QRect WidgetPlacement::FrameReadBack() const
{
    if (given_.read)
        return *given_.read;
    // Shown within a pixel of the place read, at any scale but 1: the window manager put it on the
    // screen's pixels (at 1.5), and the place read stands (a restart with no change writes the
    // file it read). So it does when the window was shown where the place read is pulled onto the
    // room left for the frame's rounding (FrameRoomOf): a window the window manager or the user
    // put against the work area's edge (jwm snaps one there as it maps it) is pulled up to three
    // pixels in at the next start: the one left for the frame, and at 1.5 one each for the edge
    // and the frame, which fall inside pixels of the program's.
    const qreal scale = window_ ? window_->devicePixelRatio() : 1;
    if (!given_.readBeforeShown || scale == 1)
        return QRect();
    const QRect read = *given_.readBeforeShown;
    const QRect now = normalRect();
    const auto near = [&now](const QRect& place) {
        const auto close = [](int a, int b) { return std::abs(a - b) <= 1; };
        return close(now.left(), place.left()) && close(now.top(), place.top()) && close(now.width(), place.width())
            && close(now.height(), place.height());
    };
    const QRect room = WorkAreaAt(read.topLeft());
    QRect pulled = read;
    pulled.moveLeft(qMax(room.left(), qMin(read.left(), room.right() + 1 - read.width())));
    pulled.moveTop(qMax(room.top(), qMin(read.top(), room.bottom() + 1 - read.height())));
    const QPoint pull = pulled.topLeft() - read.topLeft();
    if (near(read) || (std::abs(pull.x()) <= 3 && std::abs(pull.y()) <= 3 && near(pulled)))
        return read;
    return QRect();
}

double WidgetPlacement::Top() const { return double(toldRect().top()) * TwipsPerPixel; }
double WidgetPlacement::Left() const { return double(toldRect().left()) * TwipsPerPixel; }
double WidgetPlacement::Width() const { return double(toldRect().width()) * TwipsPerPixel; }
double WidgetPlacement::Height() const { return double(toldRect().height()) * TwipsPerPixel; }

void WidgetPlacement::SetTop(double twips)
{
    QRect r = normalRect();
    r.moveTop(toPixels(twips));
    setNormalRect(r);
}

void WidgetPlacement::SetLeft(double twips)
{
    QRect r = normalRect();
    r.moveLeft(toPixels(twips));
    setNormalRect(r);
}

void WidgetPlacement::SetWidth(double twips)
{
    QRect r = normalRect();
    r.setWidth(qMax(0, toPixels(twips)));
    setNormalRect(r);
}

void WidgetPlacement::SetHeight(double twips)
{
    QRect r = normalRect();
    r.setHeight(qMax(0, toPixels(twips)));
    setNormalRect(r);
}

void WidgetPlacement::moveFrameTo(const QPoint& corner)
{
    QWidget* w = window_;
    // Before the window system has a window for it, a place is the frame's; once it has one, the
    // place of a window not framed yet is the inside's, so the frame's offset is counted as the
    // window manager is expected to put it.
    QPoint wanted = corner;
    if (w->testAttribute(Qt::WA_WState_Created) && frameExtra().isNull()) {
        wanted = InsideCorner(corner, FrameMarginsGuess(w));
    } else {
        moveFrame(corner);
        return;
    }
    if (w->pos() != wanted)
        w->move(wanted);
    // Until the frame is known, the place the window shows is its inside's, which the place noted
    // counts as the frame's: the frame's corner waits to be put where it was to go (nothing moves
    // when the frame expected is the one put round it). A window manager that shows the window
    // full screen before it frames it gives it back there.
    awaited_.corner = corner;
    awaited_.fitCorner = false;
    watchExposeWhilePending();
}

QRect WidgetPlacement::takeRoom(const DefaultPlace& place)
{
    QWidget* w = window_;
    const QMargins frame = FrameMarginsGuess(w);
    const QSize extra = FrameExtra(frame);
    const QRect given = place.room->TakePlace({.name = place.name,
                                               .outer = w->size() + extra,
                                               .least = LeastOuterSize(),
                                               .titleHeight = frame.top(),
                                               .seldomUsed = place.seldomUsed,
                                               .cutOnlyToFit = ScrollsWhenCut(w)});
    // Cut to the room where the window allows it (a window that scrolls when cut, to its least).
    const QSize inside = (given.size() - extra).expandedTo(leastInside());
    if (inside != w->size())
        ResizeInside(w, inside.boundedTo(w->size()));
    // A window that cannot be cut keeps as much of itself on the work area as it can; one higher
    // than the work area, or one the room put below the main window's menu bar with its foot off
    // the screen, keeps the top the room gave it.
    const QRect work = DefaultWorkArea();
    const QSize outer = w->size() + extra;
    const int top = qRound(TopOnWorkArea(given.top(), outer.height(), work.top(), work.bottom() + 1, given.bottom() > work.bottom()));
    const QPoint corner(qMax(work.left(), qMin(given.left(), work.right() + 1 - outer.width())), top);
    moveFrameTo(corner);
    noteNormal();
    // Shown already (from the settings file) and placed anew: stacked by its new place.
    if (w->isVisible())
        StackStartUpWindowsAgain();
    return QRect(corner, outer);
}

void WidgetPlacement::TakeAwaitedPlace()
{
    if (!window_ || !awaited_.room)
        return;
    // Hidden, it keeps the frame as one read from a section: written back as it is, and put
    // there once the window shows and its own frame is known.
    setNormalRect(takeRoom(*std::exchange(awaited_.room, std::nullopt)));
}

void WidgetPlacement::KeepOwnSizeWhile(const std::function<void()>& restore)
{
    // A window that scrolls when cut takes the size read, up to its own: the size it was cut to
    // where the screen could not hold it whole.
    if (!window_ || ScrollsWhenCut(window_)) {
        restore();
        return;
    }
    // The inside size is the window's own. Its outer size would depend on the frame expected
    // round it, which changes while the program starts: a window never shown writes back the
    // size it was given, and one shown takes its real frame round its own size.
    const QSize own = window_->size();
    restore();
    if (window_->size() != own)
        window_->resize(own);
    awaited_.outer = QSize();
    awaited_.guess = QSize();
    if (stage_ == Stage::Made && given_.outer.isValid())
        given_.inside = own;
}

void WidgetPlacement::SetDefaultPlace(const DefaultPlace& place)
{
    if (!window_)
        return;
    QWidget* w = window_;
    given_.read.reset();
    given_.readBeforeShown.reset();
    awaited_.outer = QSize();
    given_.outer = QSize();
    awaited_.corner.reset();
    awaited_.fitCorner = false;
    awaited_.room.reset();
    // The size it will show at: a window not shown yet is laid out first, as showing would.
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized))
        w->adjustSize();
    if (place.room) {
        // A tool window takes its place as it is first shown, after those shown before it.
        if (w->isVisible())
            takeRoom(place);
        else
            awaited_.room = place;
        return;
    }
    // The main window, at its share of the work area: its frame as expected, so that it is mapped
    // once, where and as large as it is to stay.
    const QRect work = DefaultWorkArea();
    const QRect frame = DefaultMainFrame(place, work);
    w->resize(frame.size() - FrameGuess(w));
    moveFrameTo(frame.topLeft());
    noteNormal();
    // Its frame not known yet: made to fit the work area once it is, where the frame passes it.
    awaited_.fitFramed = frameExtra().isNull();
    // The frame expected may not be the one the window manager puts round it (none may have been
    // seen yet): once the frame is known, its corner goes where it was to go, so that the title
    // bar is on the work area and the tool windows are placed against the frame the user sees.
    if (frameExtra().isNull()) {
        awaited_.corner = frame.topLeft();
        watchExposeWhilePending();
    }
}

QSize WidgetPlacement::leastInside() const
{
    const QWidget* w = window_;
    return (ScrollsWhenCut(w) ? LeastCutSize(w) : w->minimumSize()).boundedTo(w->size());
}

QSize WidgetPlacement::LeastOuterSize() const
{
    if (!window_)
        return {};
    return leastInside() + FrameGuess(window_);
}

bool WidgetPlacement::Visible() const
{
    return window_ && (window_->isVisible() || WaitsForMainWindow(window_));
}

void WidgetPlacement::SetVisible(bool visible)
{
    if (!window_)
        return;
    // A tool window shown before the main window is shown with it, once.
    if (visible && !window_->isVisible() && ShowWithMainWindow(window_))
        return;
    if (!visible)
        KeepFromShowingWithMainWindow(window_);
    window_->setVisible(visible);
}

int WidgetPlacement::WindowState() const
{
    if (!window_)
        return WindowNormal;
    if (awaited_.state >= 0)
        return awaited_.state;
    if (window_->isMinimized())
        return WindowMinimised;
    if (window_->isMaximized())
        return WindowMaximised;
    return WindowNormal;
}

void WidgetPlacement::SetWindowState(int state)
{
    if (!window_)
        return;
    awaited_.state = -1;
    awaited_.stateOnMap = false;
    if (state != WindowNormal && awaitsFrame()) {
        // The frame's size has yet to come off the normal size: the state waits for it.
        awaited_.state = state;
        if (QWindow* handle = window_->windowHandle())
            handle->installEventFilter(this);
        return;
    }
    setState(state);
}

void WidgetPlacement::setState(int state)
{
    // Maximised or minimised, the window takes the size the window manager gives it: its
    // normal rectangle is no longer fitted to the work area when it comes back.
    if (state != WindowNormal)
        awaited_.fitCorner = false;
    // The frame of the normal state, for the place given back once un-maximised. The place is
    // noted now, as the window shows it: a note still waiting for the events of its last move or
    // resize would find the window maximised and keep a place it was given before (one the window
    // system reported while the window manager was still framing it, or a frame guessed).
    if (state != WindowNormal && inNormalState()) {
        if (const QMargins frame = frameMargins(); !frame.isNull()) {
            normalFrame_ = frame;
            if (window_->isVisible() && !awaited_.corner) {
                noteNormal();
                // Never seen on the screen in the normal state (maximised from the settings as it
                // first shows): the place the window system reports may not be settled yet, and
                // the place it was given is the normal one.
                if (given_.corner && normal_.isValid())
                    normal_.moveTopLeft(*given_.corner);
            }
        }
    }
    Qt::WindowStates states = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == WindowMinimised)
        states |= Qt::WindowMinimized;
    else if (state == WindowMaximised)
        states |= Qt::WindowMaximized;
    // Asked of the window manager of a window it shows: the maximised state is the window's
    // until the window manager tells one or sizes the window.
    if (state == WindowMaximised && window_->isVisible() && !(window_->windowState() & Qt::WindowMaximized)) {
        maximise_ = Maximise::Asked;
        heardWhenAsked_ = MaximisedStatesHeard(window_);
    } else {
        answered();
    }
    if (states != window_->windowState())
        window_->setWindowState(states);
}

} // namespace morva
