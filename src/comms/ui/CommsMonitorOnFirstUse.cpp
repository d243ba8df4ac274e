/*
 * Stands in for the comms monitor window until something needs the real one. The Show methods pass
 * their text through Write, which sends it to the window or keeps the latest one; AppendRxSim and
 * SetRxSimText make the same choice for the box. Window() makes the window, gives it the port and
 * the run, and then empties the kept texts into it. window_ is a QPointer, so it turns null again
 * when the window is destroyed elsewhere, and this entry goes back to keeping.
 */
#include "comms/ui/CommsMonitorOnFirstUse.h"

#include "comms/core/MonitorFrames.h"
#include "comms/ui/frmCommMon.h"
#include "shell/core/windows/Twips.h"

namespace morva {

namespace {

// What was kept goes to the window, and is no longer kept.
void Hand(std::optional<QString>& kept, frmCommMon* window, void (frmCommMon::*show)(const QString&))
{
    // An empty string still counts as kept and is shown; only an unset optional leaves the
    // window's own text.
    if (kept)
        (window->*show)(*kept);
    kept.reset();
}

} // namespace

void CommsMonitorOnFirstUse::Write(std::optional<QString>& kept, void (frmCommMon::*show)(const QString&), const QString& text)
{
    if (window_)
        (window_.data()->*show)(text);
    else
        kept = text;
}

CommsMonitorOnFirstUse::CommsMonitorOnFirstUse()
{
    // The size of the window made and never shown.
    unmade_.width = frmCommMon::DesignSize.width() * TwipsPerPixel;
    unmade_.height = frmCommMon::DesignSize.height() * TwipsPerPixel;
    Windows().Register(CommsMonitorWindowName, this);
}

CommsMonitorOnFirstUse::~CommsMonitorOnFirstUse()
{
    Windows().Unregister(CommsMonitorWindowName, this);
    // Deleting null does nothing, so a window never made or already destroyed needs no test.
    delete window_.data();
}

void CommsMonitorOnFirstUse::WatchPort(const SerialPortControl* port)
{
    // Kept even when the window exists, because Window() gives it to any window made later.
    port_ = port;
    if (window_)
        window_->WatchPort(port);
}

void CommsMonitorOnFirstUse::SetProgramRun(const ProgramRun* run)
{
    run_ = run;
    if (window_)
        window_->SetProgramRun(run);
}

frmCommMon* CommsMonitorOnFirstUse::Window()
{
    if (window_)
        return window_.data();
    window_ = new frmCommMon;
    window_->WatchPort(port_);
    window_->SetProgramRun(run_);
    frmCommMon* window = window_.data();
    Hand(tx_, window, &frmCommMon::ShowTx);
    Hand(rx_, window, &frmCommMon::ShowRx);
    Hand(eeprom_, window, &frmCommMon::ShowEeprom);
    Hand(blockSent_, window, &frmCommMon::ShowBlockSent);
    Hand(blockReadBack_, window, &frmCommMon::ShowBlockReadBack);
    // The kept text is the whole content of the box, so it replaces instead of being appended.
    Hand(rxSim_, window, &frmCommMon::ReplaceRxSim);
    return window_.data();
}

frmCommMon* CommsMonitorOnFirstUse::MadeWindow() const
{
    return window_.data();
}

void CommsMonitorOnFirstUse::ShowTx(const QString& line)
{
    Write(tx_, &frmCommMon::ShowTx, line);
}

void CommsMonitorOnFirstUse::ShowRx(const QString& line)
{
    Write(rx_, &frmCommMon::ShowRx, line);
}

void CommsMonitorOnFirstUse::ShowEeprom(const QString& text)
{
    Write(eeprom_, &frmCommMon::ShowEeprom, text);
}

void CommsMonitorOnFirstUse::ShowBlockSent(const QString& hex)
{
    Write(blockSent_, &frmCommMon::ShowBlockSent, hex);
}

void CommsMonitorOnFirstUse::ShowBlockReadBack(const QString& hex)
{
    Write(blockReadBack_, &frmCommMon::ShowBlockReadBack, hex);
}

void CommsMonitorOnFirstUse::AppendRxSim(const QString& text)
{
    if (window_) {
        window_->AppendRxSim(text);
        return;
    }
    // AppendMonitorLines needs a string to add to: the first append starts from an empty one, a
    // later one goes on after what is kept.
    if (!rxSim_)
        rxSim_.emplace();
    AppendMonitorLines(*rxSim_, text);
}

void CommsMonitorOnFirstUse::SetRxSimText(const QString& text)
{
    if (window_)
        window_->SetRxSimText(text);
    else
        rxSim_ = text;
}

bool CommsMonitorOnFirstUse::LogTicked() const
{
    // The box starts unticked, and only the window can tick it.
    return window_ && window_->LogTicked();
}

void CommsMonitorOnFirstUse::SetMonitorVisible(bool visible)
{
    if (visible || window_)
        Window()->SetMonitorVisible(visible);
}

int CommsMonitorOnFirstUse::CallForm(int code, CallArgs& args)
{
    return Window()->CallForm(code, args);
}

const PlaceableWindow& CommsMonitorOnFirstUse::placement() const
{
    if (window_)
        return *window_->Placement();
    return unmade_;
}

PlaceableWindow& CommsMonitorOnFirstUse::placement()
{
    return *Window()->Placement();
}

// The const getters pick the const placement(), which answers from unmade_ without making a
// window; the setters pick the other overload, which makes one. Dropping const from a getter would
// let a mere question create the window.
double CommsMonitorOnFirstUse::Top() const { return placement().Top(); }
double CommsMonitorOnFirstUse::Left() const { return placement().Left(); }
double CommsMonitorOnFirstUse::Width() const { return placement().Width(); }
double CommsMonitorOnFirstUse::Height() const { return placement().Height(); }
void CommsMonitorOnFirstUse::SetTop(double twips) { placement().SetTop(twips); }
void CommsMonitorOnFirstUse::SetLeft(double twips) { placement().SetLeft(twips); }
void CommsMonitorOnFirstUse::SetWidth(double twips) { placement().SetWidth(twips); }
void CommsMonitorOnFirstUse::SetHeight(double twips) { placement().SetHeight(twips); }
bool CommsMonitorOnFirstUse::Visible() const { return placement().Visible(); }
int CommsMonitorOnFirstUse::WindowState() const { return placement().WindowState(); }
void CommsMonitorOnFirstUse::SetWindowState(int state) { placement().SetWindowState(state); }

void CommsMonitorOnFirstUse::SetVisible(bool visible)
{
    // Tested before placement() is called, since that call would make a window just to hide it.
    if (visible || window_)
        placement().SetVisible(visible);
}

} // namespace morva
