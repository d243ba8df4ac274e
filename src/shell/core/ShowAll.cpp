/*
 * Resets the simulator windows in two passes: first the window states, then, window by window, the
 * visibility followed by a request to remember it. That order matters within each pair, because
 * the request records the visibility in force when it arrives. Windows are reached by registered
 * name through two interfaces, placement for state and visibility, and form calls for the
 * remembering. Progress goes to the start-up log along the way.
 */
#include "shell/core/ShowAll.h"
#include "shell/core/CommandLineSwitches.h"
#include "shell/core/Folders.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowPlacement.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

namespace {

// A name without a placeable window is passed over, so the arrangement goes on with the windows
// that exist.
void setNormal(const QString& window)
{
    if (PlaceableWindow* w = FindPlacement(window))
        w->SetWindowState(WindowNormal);
}

void setVisible(const QString& window, bool visible)
{
    if (PlaceableWindow* w = FindPlacement(window))
        w->SetVisible(visible);
}

// RememberVisibility: the window keeps its current visibility as the one that its
// LinkStateChanged restores.
void rememberVisibility(const QString& window, int code)
{
    // The handler gets one argument, left as it was constructed; the request code alone says what
    // is wanted.
    CallArgs one(1);
    Windows().CallForm(window, code, one);
}

// Called ahead of the step it announces, so that the last line in the log narrows down where a
// start-up stopped.
void log(const char* text)
{
    WriteStartupLog(QString::fromLatin1(text));
}

} // namespace

void ShowAll()
{
    const QString dataMem = QStringLiteral("frmDataMem");
    const QString ioSim = QStringLiteral("frmIOsim");
    const QString commandPad = QStringLiteral("frmCommandPad");
    const QString vp = QStringLiteral("frmVP");
    const QString analog = QStringLiteral("frmAnalog");
    const QString fPoint = QStringLiteral("frmFPoint");
    const QString comms = QStringLiteral("frmComms");
    const QString timers = QStringLiteral("frmTimers");

    log("About to set DataMem windowstates in showall");
    setNormal(dataMem);
    log("About to set IO windowstates in showall");
    setNormal(ioSim);
    log("About to set CmdPad windowstates in showall");
    setNormal(commandPad);
    log("About to set VP windowstates in showall");
    setNormal(vp);
    log("About to set Analog windowstates in showall");
    setNormal(analog);
    log("About to set FP windowstates in showall");
    setNormal(fPoint);

    log("About to CallForm frmDataMem");
    setVisible(dataMem, false);
    rememberVisibility(dataMem, DataMemRememberVisibility);

    // The I/O window keeps its visibility.
    log("About to make frmIOSim visible");
    log("About to CallForm frmIOSim");
    // No SetVisible comes before this one: what is remembered is whatever visibility the window
    // had on entry.
    rememberVisibility(ioSim, IoRememberVisibility);

    log("About to CallForm frmCommandPad");
    setVisible(commandPad, false);
    rememberVisibility(commandPad, CommandPadRememberVisibility);

    log("About to CallForm frmVP");
    setVisible(vp, false);
    rememberVisibility(vp, RegisterRememberVisibility);

    log("About to CallForm frmComms");
    setVisible(comms, false);
    rememberVisibility(comms, CommsRememberVisibility);

    // The switch decides both ways, so a monitor already open is hidden when the switch is absent.
    // No remember request follows for this window.
    setVisible(QStringLiteral("frmCommMon"), CommandLineHas(HiddenSwitch::CommsMonitor));

    setVisible(analog, false);
    rememberVisibility(analog, AnalogRememberVisibility);

    setVisible(fPoint, false);
    rememberVisibility(fPoint, FPointRememberVisibility);

    // The timers window gets its normal state here, just before it is hidden, rather than in the
    // pass above.
    setNormal(timers);
    log("About to CallForm frmTimers");
    setVisible(timers, false);
    rememberVisibility(timers, TimersRememberVisibility);
}

} // namespace morva
