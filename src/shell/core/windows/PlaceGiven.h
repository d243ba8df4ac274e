#pragma once
// The place the program gave a window once its frame was known, from the moment it is given to
// the window manager's answer. Until the window system reports the window where it was put (at
// once, when the place asked nothing of the window manager), a report of it elsewhere may be the
// window manager's late answer to what was asked before: each rule of PlaceGiven.cpp is one such
// answer seen, with its tolerance, and the place is given again. Answered, the place stays only
// for a frame the window manager finishes round the window where it was put, and for its stale
// report of the window a pixel or two back where the unfinished frame put it. Any other report
// ends it: the window stands where the user (or the window manager) put it.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace morva {

class PlaceGiven {
public:
    struct Given {
        QPoint corner;    // where the frame's corner was to go
        bool fit = false; // fitted to the work area there
        bool keepTop = false; // fitted, it keeps its top (given with its foot off the work area)
        QMargins frame;   // the frame counted
        QRect inside;     // where the inside was put, at the size given
        QSize outer;      // the outer size given
        QPoint before;    // where the inside stood before
        QSize sizedFrom;  // the size it was mapped at, when it was given another
    };
    // What a report of the window calls for.
    enum class Verdict {
        Waits,         // nothing new: the place waits for its answer, or for its frame finished
        Stands,        // the window stands where it is: the place given is over
        PutAgain,      // a late answer of the window manager's: the place is given again
        PutAgainSized, // the same, with the outer size given
    };

    // Given so; askedNothing when the window stood where it was to go, at its size: no answer
    // is to come.
    PlaceGiven(const Given& given, bool askedNothing);

    const Given& Place() const { return given_; }
    bool Answered() const { return answered_; }
    // The window system reports the window: where it was put, the window manager has answered.
    void Reported(const QRect& inside, const QMargins& frame);
    // The window as it is now (its inside and frame), the work area under the place given.
    Verdict Judge(const QRect& inside, const QMargins& frame, const QRect& work) const;

private:
    Given given_;
    bool answered_ = false;
};

} // namespace morva
