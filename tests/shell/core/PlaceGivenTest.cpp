// The place given to a window, judged report by report: until the window manager has answered it,
// each late answer seen is put right; once it has, every move is the user's and stands, and only a
// frame finished round the window where it was put has it placed again.
#include "shell/core/windows/PlaceGiven.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

using Verdict = PlaceGiven::Verdict;

// The frame's corner at (100, 200), its frame 1, 20, 1, 3; the inside moved there from (120, 240)
// and sized from 202 x 90; the work area below a bar 40 pixels high at the left.
const QMargins frame(1, 20, 1, 3);
const PlaceGiven::Given given{QPoint(100, 200), false, false, frame, QRect(101, 220, 204, 100), QSize(206, 123), QPoint(120, 240),
                              QSize(202, 90)};
const QRect work(0, 40, 1920, 1000);

enum class Before { Nothing, ThePlaceReported, ElsewhereReported, NothingAsked };

struct Case {
    const char* name;
    Before before;
    QRect inside;
    QMargins frame;
    Verdict verdict;
    QPoint stoodAt = QPoint(120, 240); // where the inside stood before the place
};

} // namespace

TEST(PlaceGiven, ALateAnswerIsPutRightOnlyUntilThePlaceIsAnswered)
{
    const QRect back(120, 240, 204, 100);
    const QRect above(301, 45, 204, 100); // the title bar above the work area
    const QRect pastTheLeft(0, 300, 204, 100);
    const QRect byTheFrame(102, 240, 204, 100);
    const QRect sizedBack(101, 220, 203, 90);
    const QMargins finished(1, 21, 1, 2);
    const QMargins narrower(0, 20, 0, 3);
    const Case cases[] = {
        {"the place itself", Before::Nothing, given.inside, frame, Verdict::Waits},
        {"back where it stood", Before::Nothing, back, frame, Verdict::PutAgain},
        {"its title bar above the work area", Before::Nothing, above, frame, Verdict::PutAgain},
        {"its frame past the left edge", Before::Nothing, pastTheLeft, frame, Verdict::PutAgain},
        {"moved by its frame's offset", Before::Nothing, byTheFrame, frame, Verdict::PutAgain},
        {"sized back within a pixel", Before::Nothing, sizedBack, frame, Verdict::PutAgainSized},
        {"elsewhere on the work area", Before::Nothing, QRect(501, 420, 204, 100), frame, Verdict::Stands},
        {"a report elsewhere is not the answer", Before::ElsewhereReported, above, frame, Verdict::PutAgain},
        {"its frame finished", Before::Nothing, given.inside, finished, Verdict::PutAgainSized},
        {"its frame finished, back where it stood", Before::Nothing, back, finished, Verdict::PutAgainSized},
        {"its frame narrower at the sides", Before::Nothing, given.inside, narrower, Verdict::Stands},
        // Answered: the user's moves.
        {"answered, the place itself", Before::ThePlaceReported, given.inside, frame, Verdict::Waits},
        {"answered, back where it stood", Before::ThePlaceReported, back, frame, Verdict::Stands},
        // fluxbox, once it finished the frame: the window a pixel up, where the unfinished one put it.
        {"answered, back a pixel where it stood", Before::ThePlaceReported, QRect(101, 219, 204, 100), frame, Verdict::PutAgain,
         QPoint(101, 219)},
        {"answered, its title bar above the work area", Before::ThePlaceReported, above, frame, Verdict::Stands},
        {"answered, its frame past the left edge", Before::ThePlaceReported, pastTheLeft, frame, Verdict::Stands},
        {"answered, moved by its frame's offset", Before::ThePlaceReported, byTheFrame, frame, Verdict::Stands},
        {"answered, sized back", Before::ThePlaceReported, sizedBack, frame, Verdict::Stands},
        {"nothing asked, its title bar above the work area", Before::NothingAsked, above, frame, Verdict::Stands},
        {"answered, its frame finished", Before::ThePlaceReported, given.inside, finished, Verdict::PutAgainSized},
        {"answered, its frame finished, back where it stood", Before::ThePlaceReported, back, finished, Verdict::Stands},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceGiven::Given put = given;
        put.before = c.stoodAt;
        PlaceGiven place(put, c.before == Before::NothingAsked);
        if (c.before == Before::ThePlaceReported)
            place.Reported(given.inside, frame);
        if (c.before == Before::ElsewhereReported)
            place.Reported(above, frame);
        EXPECT_EQ(place.Answered(), c.before == Before::ThePlaceReported || c.before == Before::NothingAsked);
        EXPECT_EQ(int(place.Judge(c.inside, c.frame, work)), int(c.verdict));
    }
}
