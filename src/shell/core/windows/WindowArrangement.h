#pragma once
// The default arrangement of the simulator windows (Window menu > show all): each window's step
// is added at start-up, and ShowAll runs the steps in the order added. A step writes its lines
// to the start-up log, may set its window to the normal state (before or after the log lines),
// sets its visibility and sends the window's RememberVisibility request, so that a later change
// of link state restores the new visibility. Nothing is moved or resized. The windows are found
// in the window registry by name, since a step may name any window.
#include <QList>
#include <QString>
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

private:
    void setVisible(const QString& window, bool visible);

    WindowRegistry& windows_;
    QList<Step> steps_;
};

} // namespace morva
