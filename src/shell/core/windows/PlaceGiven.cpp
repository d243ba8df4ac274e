#include "shell/core/windows/PlaceGiven.h"

#include <cstdlib>

namespace morva {

namespace {

// The window as reported, against the place given.
struct Report {
    const PlaceGiven::Given& given;
    QRect inside;
    QMargins frame;
    QRect work;
};

bool withinAPixel(int a, int b)
{
    return std::abs(a - b) <= 1;
}

// fluxbox's late answer to the move before the place (once it has finished the frame, or under
// load as it answers the place): the window back where it stood, exactly.
// Until the answer. Tests: AFrameFinishedOnceTheWindowIsPlacedKeepsItsCornerWhereTheWindowWasToGo,
// AFrameFinishedAsThePlaceIsAnsweredLeavesTheWindowInItsPlace, AWindowPutBackByALateAnswerGoesWhereItWasPulledTo.
bool backWhereItStood(const Report& r)
{
    return r.inside == QRect(r.given.before, r.given.inside.size()) && r.given.before != r.given.inside.topLeft();
}

// fluxbox may send that late answer even after it has answered the place given for a frame it
// finished (the window moved by the pixel or two the frame's top changed by): the window back
// where the unfinished frame put it. After the answer, within two pixels of the place given
// only: no user drags a window there. Test: the fluxbox rows of x11_placement_tests.
bool backByTheFrameFinished(const Report& r)
{
    const QPoint by = r.given.before - r.given.inside.topLeft();
    return backWhereItStood(r) && std::abs(by.x()) <= 2 && std::abs(by.y()) <= 2;
}

// openbox at scale 2 now and then answers the place with the inside at the screen's corner; xfwm4
// at 1.5 moves a window it mapped where it was put to the screen's left edge, its frame's top at
// the screen's: the title bar above the work area, or the frame past its left edge, where the
// place given was within them (either lies over the main window's menu bar).
// Until the answer. Exact edges. Test: AWindowPushedOffTheWorkAreaAsThePlaceIsAnsweredGoesBackToItsPlace.
bool pushedOffTheWorkArea(const Report& r)
{
    const QRect now = r.inside.marginsAdded(r.frame);
    const QRect put = r.given.inside.marginsAdded(r.frame);
    return (now.top() < r.work.top() && put.top() >= r.work.top()) || (now.left() < r.work.left() && put.left() >= r.work.left());
}

// fluxbox under load answers the size given with the size it mapped the window at, the window
// where it was put. Until the answer. Within a pixel (of the screen's, at 1.5).
// Tests: ASizeAnsweredLateWithTheSizeMappedIsGivenAgain.
bool sizedBackToTheSizeMapped(const Report& r)
{
    const QSize from = r.given.sizedFrom;
    return from.isValid() && r.inside.topLeft() == r.given.inside.topLeft() && r.inside.size() != r.given.inside.size()
        && withinAPixel(r.inside.width(), from.width()) && withinAPixel(r.inside.height(), from.height());
}

// i3 under load answers the map late, when the place was given before: it puts the frame where
// the window's inside was, the window moved by its frame's offset. Until the answer. Within a
// pixel (at a scale, the offset and the place are rounded apart).
// Test: AWindowPushedOffTheWorkAreaAsThePlaceIsAnsweredGoesBackToItsPlace.
bool framedWhereTheInsideWas(const Report& r)
{
    const QPoint by = r.inside.topLeft() - r.given.inside.topLeft();
    return r.inside.size() == r.given.inside.size() && withinAPixel(by.x(), r.frame.left()) && withinAPixel(by.y(), r.frame.top());
}

// fluxbox reports a first frame before it has finished it (the inside a pixel higher in it, a
// pixel short at the top and foot) and the finished one a moment later, the window where it was
// put; at scale 2 under load it may finish it only as it answers the place (the window left where
// it stood, or borders put on that the first frame had not). A frame narrower at its sides is
// another state's (fluxbox takes the borders off a window it maximises before it tells the state).
// Until the frame changes; a window back where it stood, until the answer.
// Tests: AFrameFinishedOnceTheWindowIsPlacedKeepsItsCornerWhereTheWindowWasToGo,
// AFrameFinishedAsThePlaceIsAnsweredLeavesTheWindowInItsPlace.
bool frameFinished(const Report& r, bool answered)
{
    const bool wherePut = r.inside == r.given.inside || (!answered && backWhereItStood(r));
    return wherePut && r.frame.left() >= r.given.frame.left() && r.frame.right() >= r.given.frame.right();
}

} // namespace

PlaceGiven::PlaceGiven(const Given& given, bool askedNothing)
    : given_(given)
    , answered_(askedNothing)
{
}

void PlaceGiven::Reported(const QRect& inside, const QMargins& frame)
{
    if (inside == given_.inside && frame == given_.frame)
        answered_ = true;
}

PlaceGiven::Verdict PlaceGiven::Judge(const QRect& inside, const QMargins& frame, const QRect& work) const
{
    if (frame == given_.frame && inside == given_.inside)
        return Verdict::Waits;
    const Report r{given_, inside, frame, work};
    if (frame != given_.frame)
        return frameFinished(r, answered_) ? Verdict::PutAgainSized : Verdict::Stands;
    if (answered_)
        return backByTheFrameFinished(r) ? Verdict::PutAgain : Verdict::Stands;
    if (sizedBackToTheSizeMapped(r))
        return Verdict::PutAgainSized;
    if (backWhereItStood(r) || pushedOffTheWorkArea(r) || framedWhereTheInsideWas(r))
        return Verdict::PutAgain;
    return Verdict::Stands;
}

} // namespace morva
