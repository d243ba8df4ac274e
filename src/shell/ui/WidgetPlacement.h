#pragma once
// The placement of a QWidget window in twips: the rectangle of its frame (the outer one), of
// the normal state whatever the window's state. A size given before the window system has put
// a frame round the window is kept as the outer size and applied once the frame is known, so a
// saved rectangle comes back as it was. A window shown but not framed yet is maximised only
// once its frame is known (or it shows without one): maximised before, the window system would
// keep the unframed size as the normal one and give it back one frame larger. Until its frame is
// known, the frame is taken to be the one last seen round another window (FrameGuess), so that a
// window is mapped at its final size whenever the guess holds.
// The window's stage with the window manager and how far a maximise has come are two states
// (Stage, Maximise); what waits for the frame is kept together (Awaited) and taken in one place,
// in one order (takeAwaited), at each event that may have brought the frame or the map.
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/PlaceGiven.h"
#include "shell/core/windows/WindowPlacement.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace morva {

class WidgetPlacement : public QObject, public PlaceableWindow {
public:
    explicit WidgetPlacement(QWidget* window);

    double Top() const override;
    double Left() const override;
    double Width() const override;
    double Height() const override;
    void SetTop(double twips) override;
    void SetLeft(double twips) override;
    void SetWidth(double twips) override;
    void SetHeight(double twips) override;
    bool Visible() const override;
    void SetVisible(bool visible) override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    // The main window at its share of the work area, its frame counted as FrameGuess has it; a
    // tool window at its own size (laid out as it will be shown) where the room puts it as it is
    // first shown (cut to the room where it allows).
    void SetDefaultPlace(const DefaultPlace& place) override;
    void KeepOwnSizeWhile(const std::function<void()>& restore) override;
    void TakeAwaitedPlace() override;
    QSize LeastOuterSize() const override;
    void NoteSavedFrame(const QRect& frame) override;
    QRect FrameReadBack() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inNormalState() const;
    // The least inside size the window can be cut to (a window that scrolls when cut: its least
    // cut size), never above its size now.
    QSize leastInside() const;
    // Shown once and hidden since: the window manager has taken its frame off.
    bool hiddenSinceShown() const;
    // Notes the window's place while it is in the normal state.
    void noteNormal();
    // Notes it once the events now waiting are handled.
    void noteNormalLater();
    // The frame round the window on each side; nothing while the window has no frame yet.
    QMargins frameMargins() const;
    // What the frame adds to the inside size.
    QSize frameExtra() const;
    // The frame's top-left corner now.
    QPoint frameCorner() const;
    // Puts the frame's top-left corner there (the inside's, while the window has no frame yet).
    void moveFrame(const QPoint& corner);
    // The frame's rectangle now, with an outer size still waiting for the frame.
    QRect outerRect() const;
    // Gives a waiting outer size to the window once its frame is known.
    void applyPendingSize();
    // The main window of a first start: its frame, guessed
    // from windows of another kind (a fixed dialog has no resize handle), is made to fit the work
    // area once it is known.
    void fitOnceFramed();
    // True while the window is shown and its frame is not known yet, or, when it showed without
    // one, while the window manager has not put it on the screen yet.
    bool awaitsFrame() const;
    // Gives a waiting state to the window once its frame is known.
    void applyPendingState();
    // Shown again maximised: shown in the normal state, and maximised once the window manager
    // has mapped it again.
    void maximiseOnceMappedAgain();
    // Puts the frame where it was to go once the frame is known and the window is on the screen:
    // a place given before counted no frame (the window system puts the inside there).
    void applyPendingPlace();
    // The window as it is now judged against the place given (PlaceGiven): a late answer of the
    // window manager's has the place (and size) wait to be given again.
    void placeAgainOnceFrameFinished();
    // A report of the window system: the window where it was put is the window manager's answer to
    // the place given.
    void hearAnswer(const QRect& reported);
    // Puts the frame's top-left corner there, the frame counted as expected while it is not known.
    void moveFrameTo(const QPoint& corner);
    // Takes the tool window's place of a first start from the room: the frame given.
    QRect takeRoom(const DefaultPlace& place);
    // A window that scrolls when cut, its frame's corner there: its designed size where the work
    // area holds it whole in the frame `extra` adds, else the inside given.
    QSize wholeWhereItFits(const QPoint& corner, const QSize& inside, const QSize& extra) const;
    // Has the window's Expose events come here while a place or a fit waits for the window to show.
    void watchExposeWhilePending();
    void setState(int state);
    // Shown: the stage it shows at, and what waits for a show.
    void shown();
    // A state told: false when it is the state the program asked for that stands instead.
    bool stateChanged(bool spontaneous, Qt::WindowStates old);
    // A size the window manager gave past the monitor: the side takes back the size it had.
    void refuseSizePastMonitor(const QSize& old);
    // Past the window's largest size: the window asks for its own, once a show; asked for once the
    // batch of events the size came in is handled.
    void refuseSizePastMaximum();
    // The frame, its size bounded by the work area under its corner.
    QRect onWorkArea(const QRect& frame) const;
    // The frame's rectangle, in pixels, of the normal state.
    QRect normalRect() const;
    // The frame's rectangle as the window tells it: a section's as read while it was never shown.
    QRect toldRect() const;
    // The window manager has put the window on the screen and what waited for its frame is
    // taken: the frame a section gave it no longer stands.
    void forgetReadOnceShown();
    void setNormalRect(const QRect& rect);

    // Where the window stands with the window manager. A window shown once and hidden since is
    // read from the window itself (hiddenSinceShown).
    enum class Stage {
        Made,      // never shown: it writes back the frame it was given
        Framing,   // shown without a frame: the window manager frames it as it maps it
        Unmapping, // shown again before the window manager took it off the screen: taken off first
        Remapping, // shown again: the window manager maps it anew, in the state of its last map
        Shown,     // framed and shown, in the state the window manager tells
    };
    // How far a maximise has come: asked of the window manager and not answered yet (the state
    // asked for stands until it sizes the window or tells a state), or told.
    enum class Maximise { None, Told, Asked };
    // What waits for the window's frame (or its map) to be known, taken in takeAwaited.
    struct Awaited {
        std::optional<QPoint> corner; // the frame's corner given before the frame was known
        bool fitCorner = false;       // the frame placed so is to be fitted to the work area
        bool keepTop = false;         // given with its foot off the work area: fitted, it keeps its top
        QSize outer;                  // an outer size given before the frame was known
        QSize guess;                  // the frame taken off it meanwhile, as guessed
        bool ownWidth = false;        // sized since by the window or the user: the side keeps its size
        bool ownHeight = false;
        bool fitFramed = false;       // a first start's main window, fitted to the work area once framed
        int state = -1;               // a state given while the window waited
        bool stateOnMap = false;      // shown again maximised: maximised once mapped anew, its normal place kept
        std::optional<DefaultPlace> room; // a first start's place, taken when the window is first shown
        QSize sizedFrom; // the inside's size the size waiting for the frame was given over (as mapped)
        // The place given once the frame was known, until the window manager's answer to it
        // (PlaceGiven).
        std::optional<PlaceGiven> placed;
        int placedAgain = 0; // how often the place was given again so since the window was shown
    };
    // What the window was given before it was seen on the screen.
    struct Given {
        std::optional<QPoint> corner; // the frame's corner
        QSize outer;                  // the outer size last given while never shown, and the inside size it gave
        QSize inside;
        // The frame a section gave the window never shown, as read: pulled onto the work area (or
        // kept to a size of its own), the window writes it back until it is placed anew or the
        // window manager has put it on the screen (mapped, its frame known, and given what waited
        // for the frame). A window Exit finds still on its way there (a busy machine, a window
        // manager slow to frame it) writes back what it read, not a frame guessed or half given.
        std::optional<QRect> read;
        // The frame read, kept while the window shows: at a scale that is not whole, a pixel of
        // the program's is not a whole number of the screen's, and a window manager that puts the
        // frame on a pixel of the screen's moves or sizes it by a pixel of the program's; at any
        // scale but 1 a window against the work area's edge is pulled a pixel in.
        std::optional<QRect> readBeforeShown;
    };

    bool remapping() const;
    // The window manager has answered a maximise asked of it.
    void answered();
    // Takes what waits for the frame, as far as the window now allows.
    void takeAwaited();

    QPointer<QWidget> window_;
    Stage stage_ = Stage::Made;
    Maximise maximise_ = Maximise::None;
    unsigned heardWhenAsked_ = 0; // MaximisedStatesHeard as the maximise was asked
    Awaited awaited_;
    Given given_;
    QRect normal_;                  // the last place seen in the normal state
    QMargins normalFrame_;          // the frame last seen round the window in the normal state
    mutable QMargins seenFrame_;    // the frame last seen round the window while it showed
    std::optional<QRect> giveBack_; // the normal place to give back once un-maximised
    bool noteQueued_ = false;
    bool refusePending_ = false; // a size past the largest to be refused once the batch is handled
    std::optional<QPoint> heldPlace_; // the inside's place, last seen at a size the window can hold
    bool askedOwnSize_ = false; // asked for its own size again since it was last shown
};

} // namespace morva
