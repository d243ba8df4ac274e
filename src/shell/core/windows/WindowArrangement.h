#pragma once
// The default arrangement of the simulator windows (Window menu > show all): each window's step
// is added at start-up, and ShowAll runs the steps in the order added. A step writes its lines
// to the start-up log, may set its window to the normal state (before or after the log lines),
// sets its visibility and sends the window's RememberVisibility request, so that a later change
// of link state restores the new visibility. Nothing is moved or resized. The windows are found
// in the window registry by name, since a step may name any window.
//
// It also keeps the places of a first start (DefaultPlace.h): with no settings file, the main
// window and the tool windows go where they do not cover each other.
#include "shell/core/windows/DefaultPlace.h"

#include <QList>
#include <QString>
#include <QPair>
#include <QStringList>

namespace morva {

class WindowRegistry;

class WindowArrangement {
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

    // The window's place on a first start, for work areas at least as wide as the place says;
    // places are put in the order the windows were first added.
    void AddDefaultPlace(const QString& window, const DefaultPlace& place);
    // Puts each window at its place of a first start (a window not made yet goes there when it
    // is made).
    void PutAtDefaultPlaces();

private:
    void setVisible(const QString& window, bool visible);

    WindowRegistry& windows_;
    QList<Step> steps_;
    QList<QPair<QString, DefaultPlace>> defaultPlaces_;
};

} // namespace morva
