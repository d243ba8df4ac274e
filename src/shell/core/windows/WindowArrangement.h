#pragma once
// The default arrangement of the simulator windows (Window menu > show all): each window's step
// is added at start-up, and ShowAll runs the steps in the order added. A step writes its lines
// to the start-up log, may set its window to the normal state (before or after the log lines),
// sets its visibility and sends the window's RememberVisibility request, so that a later change
// of link state restores the new visibility. Nothing is moved or resized. The windows are found
// in the window registry by name, since a step may name any window.
//
// It also keeps the places of a first start (DefaultPlace.h): with no settings file, the main
// window goes to its share of the work area, and it is the room that gives each tool window its
// place as the window is first shown, so that none covers the main window's controls or another
// window's title bar.
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/FirstStartLayout.h"

#include <QList>
#include <QString>
#include <QPair>
#include <QStringList>

namespace morva {

class WindowRegistry;

class WindowArrangement : public FirstStartRoom {
public:
    enum class NormalState { Unchanged, BeforeLog, AfterLog };
    enum class Visibility {
        Unchanged,
        Hidden,
        // Visible when the command line holds the comms-monitor switch, hidden otherwise.
        CommsMonitorSwitch,
    };
    struct Step {
        QString window;
        QStringList log = {};
        NormalState normal = NormalState::Unchanged;
        Visibility visibility = Visibility::Unchanged;
        // The window's RememberVisibility request; 0: none is sent.
        int rememberCode = 0;
    };

    explicit WindowArrangement(WindowRegistry& windows);

    void AddStep(const Step& step);
    void ShowAll();

    // Shows or hides the comms monitor as the command line asks (start-up does so too).
    void ApplyCommsMonitorSwitch();

    // The window's place on a first start (a tool window's place gets this room as it is put).
    void AddDefaultPlace(const QString& window, const DefaultPlace& place);
    // Puts each window at its place of a first start (a tool window takes its place in the room
    // when it is first shown).
    void PutAtDefaultPlaces();
    // After a settings file was read: where its places were saved on a larger screen than this
    // one (FramesToPlaceAnew), the windows that no longer fit take their places of a first start,
    // around the windows kept where they were left; where they were written at another scale,
    // every tool window takes its place of a first start round the main window, which keeps its
    // place and size as read. A tool window that the pull onto the screen leaves over the main
    // window's title and menu bars (the main window pulled back, or the window pulled up itself)
    // takes its place of a first start too;
    // otherwise nothing moves.
    void PlaceAnewWhatNoLongerFits();
    // The tool windows not shown since they were given a place of a first start take it now, in
    // the order added, around those shown: written to the settings file as the place they keep.
    void TakeAwaitedPlaces();

    // The main window the room keeps clear; without it the room sees the main window's place.
    void SetMainWindowOutline(const MainWindowOutline* main) { mainOutline_ = main; }
    QRect TakePlace(const ToolWindowShape& window) override;

private:
    void setVisible(const QString& window, bool visible);
    // PutAtDefaultPlaces; with mainKept, the main window stays where it is, at its size.
    void putAtDefaultPlaces(bool mainKept);

    WindowRegistry& windows_;
    QList<Step> steps_;
    MainWindowParts mainParts() const;

    QList<QPair<QString, DefaultPlace>> defaultPlaces_;
    const MainWindowOutline* mainOutline_ = nullptr;
    // The tool windows placed so far, in the order shown.
    QList<PlacedWindow> placed_;
    // The largest tool window that cannot be cut, while it is not placed: its name and outer size.
    QPair<QString, QSize> held_;
};

} // namespace morva
