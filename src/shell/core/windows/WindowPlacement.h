#pragma once
// Every window that owns a settings section keeps its place, size, visibility and state in the
// first six lines of that section: "TOP=", "LEFT=", "HEIGHT=", "WIDTH=" (twips, measured in the
// normal state), "VISIBLE=" ("True" or "False") and "WINDOWSTATE=" (0 normal, 1 minimised,
// 2 maximised). Restoring pulls the window back into the work area of the monitor under its
// top-left corner, and makes a window larger than that work area as large as the work area.
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace morva {

class SettingsReader;
class SettingsWriter;
class WindowRegistry;
struct DefaultPlace;

// A window whose place can be read and set. Top, left, width and height are twips of the
// window's normal state, whatever its state is.
class PlaceableWindow {
public:
    virtual ~PlaceableWindow() = default;

    virtual double Top() const = 0;
    virtual double Left() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void SetTop(double twips) = 0;
    virtual void SetLeft(double twips) = 0;
    virtual void SetWidth(double twips) = 0;
    virtual void SetHeight(double twips) = 0;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    // 0 normal, 1 minimised, 2 maximised.
    virtual int WindowState() const = 0;
    virtual void SetWindowState(int state) = 0;

    // A place kept for a window that is made when first shown and is not made yet. It takes the
    // size a section gives even for a window that keeps a size of its own, so that the section
    // is written back as it was read.
    virtual bool AwaitsWindow() const { return false; }

    // Runs `restore`, which reads a section into the window, for a window of a fixed, designed
    // size: the window keeps its own size (here its outer size as it is now).
    virtual void KeepOwnSizeWhile(const std::function<void()>& restore);

    // Puts the window at its place of a first start (DefaultPlace.h); a window not made yet goes
    // there when it is made, unless something places it first.
    virtual void SetDefaultPlace(const DefaultPlace& place);
    // A tool window still waiting to be shown for its place of a first start takes that place
    // now, hidden: the settings file is to hold a place the room chose, not one nobody did.
    virtual void TakeAwaitedPlace() {}

    // The least size, in pixels, the window's frame can be cut to (its own size when it cannot be
    // cut); an empty size when the window is not made yet.
    virtual QSize LeastOuterSize() const { return {}; }
    // A window made when first shown is made now, hidden (a first start measures the windows).
    virtual void MakeWindowNow() {}

    // The frame, in pixels, the settings file gave the window, before it was pulled onto the
    // screen; empty when none was given whole. A window never shown since writes it back. Start-up places anew the windows whose frames were
    // saved on a larger screen (FramesToPlaceAnew).
    virtual void NoteSavedFrame(const QRect& frame) { savedFrame_ = frame; }
    virtual QRect SavedFrame() const { return savedFrame_; }
    // The frame, in pixels, the settings are to be given back as they were read, in place of the
    // window's place: a window shown from them that the window manager has not put on the screen
    // yet (not framed, or framed and not given its place yet) has no place of its own to write.
    // Empty when the window writes its place (Top, Left, Width and Height).
    virtual QRect FrameReadBack() const { return {}; }
    // The main window: the scale of its monitor when the settings file was written (PixelRatioAt);
    // 0 when the file does not say. A change of scale places every window anew.
    void NoteSavedScale(double scale) { savedScale_ = scale; }
    double SavedScale() const { return savedScale_; }

private:
    QRect savedFrame_;
    double savedScale_ = 0;
};

enum WindowStateCode : int { WindowNormal = 0, WindowMinimised = 1, WindowMaximised = 2 };

// A registered window that can be placed. A window's request entry (CallFormTarget) also derives
// from this when other windows may move, show or hide it (ShowAll does).
class HasPlacement {
public:
    virtual ~HasPlacement() = default;
    virtual PlaceableWindow* Placement() = 0;
};

// The placement of the window registered under the name in the registry; null when none is
// registered or it has no placement.
PlaceableWindow* FindPlacement(const WindowRegistry& windows, const QString& name);

// The shortest decimal text of the value as a single-precision number ("1215", "7432.5"), never
// in exponent form, so that IniNumber reads a whole number back as it was written.
QString SingleText(double value);

// Writes the window's six position lines as the section's lines 1 to 6.
void SaveWindowPosition(const PlaceableWindow& window, SettingsWriter& section);

// Applies the section's lines 1 to 6 to the window (a section with its four place lines notes the
// frame they give, NoteSavedFrame). Each line applied becomes "DONE" and is
// marked used; a line whose key is not a position key stays for the window's own reader, which
// starts at the first such line; an empty line ends the lines (the index stays on it). A line
// that is not "KEY=value" shows a box, and a position key met a second time becomes the invalid
// item; either is skipped, not written back, and does not count as one of the six, so that a
// position line it pushed past the sixth is still applied. Once the lines are applied, a window given a place, a
// size or a state is pulled into the work area of the monitor under its top-left corner, as
// PlaceOnMonitor does, in the state of its "WINDOWSTATE=" line (a minimised window comes back
// normal) or, without one, in the state it has: whatever lines a section holds, the window ends
// on the screen. A window not made yet (AwaitsWindow) keeps the lines as read and is pulled as it
// is made; the frame is noted after the pull.
void RestoreWindowPosition(PlaceableWindow& window, SettingsReader& section);

// The pulling of RestoreWindowPosition on its own: a height or width larger than the work area
// of the monitor under the window's top-left corner becomes the work area's; then the window
// moves into that work area, bottom and right edges first (its top as TopOnWorkArea keeps it, by
// the height it cannot be cut below; keepsTop as there); then the state (1 gives 0).
void PlaceOnMonitor(PlaceableWindow& window, int state, bool keepsTop = false);

// The top a window takes on the work area that runs down from workTop to workBottom (the first
// row below it), in any one unit: its foot comes up onto the work area, then its top down onto
// it, so that a window that fits lies wholly on the work area and a larger one has its top on the
// work area's top. A window higher than the work area (by the height it has cut as far as it
// can be) keeps its top where that lies on the work area: pulled up to the work area's top it
// would cover the main window's bars, where it was put below them. So does one whose top is
// kept (put below the main window's menu bar with its foot off the screen, where it would cover
// the bars anywhere else). Every placement keeps a window's top by this one rule.
double TopOnWorkArea(double top, double height, double workTop, double workBottom, bool keepsTop = false);

// A frame, in pixels, put wholly on the work area: a side larger than the work area's is cut to
// it (not below the least size), then the frame moves into it, bottom and right edges first, so
// that one still larger keeps its top-left corner on the work area (its top as TopOnWorkArea
// keeps it; keepsTop as there).
QRect FrameOnWorkArea(const QRect& frame, const QSize& least, const QRect& work, bool keepsTop = false);

} // namespace morva
