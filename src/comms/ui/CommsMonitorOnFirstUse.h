#pragma once
// The comms monitor made when it is first shown: it shows only under its hidden command-line
// switch, yet the board link and the simulator write to it all the time. Until the window is
// made, this entry is registered as "frmCommMon", keeps what the link and the simulator last
// wrote and hands it to the window when it is made; showing it, moving it or a request makes the
// window first.
#include "comms/core/LinkServices.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/TimePorts.h"

#include <QPointer>
#include <QString>
#include <optional>

namespace morva {

class SerialPortControl;
class frmCommMon;
class ProgramRun;

class CommsMonitorOnFirstUse : public CommsMonitor,
                               public SimulatedReceiveBox,
                               public CallFormTarget,
                               public HasPlacement,
                               private PlaceableWindow {
public:
    CommsMonitorOnFirstUse();
    ~CommsMonitorOnFirstUse() override;
    CommsMonitorOnFirstUse(const CommsMonitorOnFirstUse&) = delete;
    CommsMonitorOnFirstUse& operator=(const CommsMonitorOnFirstUse&) = delete;

    // The port whose state the window's port line shows.
    void WatchPort(const SerialPortControl* port);
    // The program's run, whose switch shows the window (none: no switches; the window stays
    // hidden).
    void SetProgramRun(const ProgramRun* run);

    // The window, made now when it was not yet; it registers itself in this entry's place.
    frmCommMon* Window();
    // The window when it has been made; null before.
    frmCommMon* MadeWindow() const;

    // CommsMonitor
    void ShowTx(const QString& line) override;
    void ShowRx(const QString& line) override;
    void ShowEeprom(const QString& text) override;
    void ShowBlockSent(const QString& hex) override;
    void ShowBlockReadBack(const QString& hex) override;
    void AppendRxSim(const QString& text) override;
    bool LogTicked() const override;
    void SetMonitorVisible(bool visible) override;
    // SimulatedReceiveBox
    void SetRxSimText(const QString& text) override;

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return this; }

private:
    // The window's placement once made; before, the one of a window never shown, and any change
    // but hiding makes the window.
    double Top() const override;
    double Left() const override;
    double Width() const override;
    double Height() const override;
    QRect FrameReadBack() const override { return placement().FrameReadBack(); }
    void SetTop(double twips) override;
    void SetLeft(double twips) override;
    void SetWidth(double twips) override;
    void SetHeight(double twips) override;
    bool Visible() const override;
    void SetVisible(bool visible) override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    // A label's text: written into the window once made, kept until then.
    void Write(std::optional<QString>& kept, void (frmCommMon::*show)(const QString&), const QString& text);
    const PlaceableWindow& placement() const;
    PlaceableWindow& placement();

    QPointer<frmCommMon> window_;
    const ProgramRun* run_ = nullptr;
    const SerialPortControl* port_ = nullptr;
    StoredPlacement unmade_;
    // What was written before the window was made; nothing written leaves its design text.
    std::optional<QString> tx_;
    std::optional<QString> rx_;
    std::optional<QString> eeprom_;
    std::optional<QString> blockSent_;
    std::optional<QString> blockReadBack_;
    std::optional<QString> rxSim_;
};

} // namespace morva
