/*
 * Turns button clicks and other windows' numbered requests into calls on the board link, and keeps
 * in face_ what the window shows. Clicks and board outputs mostly travel as one-letter event texts
 * to the link's fsmComms; the link calls back into the show methods as its state moves. Those
 * methods write face_ and end in changed(), which tells the view. Link and view may both be
 * absent: calls to a missing link are skipped, and a stored placement stands in for the window.
 */
#include "comms/core/CommsWindowModel.h"

#include "comms/core/ComPortList.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LiveMemory.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/startup/ModuleVersionText.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <cmath>

namespace morva {

CommsWindowModel::CommsWindowModel(CommsPanels& panels) : panels_(panels)
{
    // The stored size comes to 4110 by 810 twips: 3870 inside plus 240 for the frame's sides, and
    // 405 for the button row plus 405 for the title bar.
    stored_.left = 5000;
    stored_.top = 0;
    stored_.width = PlacedWidthTwips;
    stored_.height = CompactHeightTwips;
}

// From here on placement() answers with the view's window; what stored_ held is not copied into it
// here.
void CommsWindowModel::AttachView(CommsView* view)
{
    view_ = view;
    changed();
}

PlaceableWindow& CommsWindowModel::placement()
{
    return view_ ? view_->Placement() : stored_;
}

// Every change to face_ must end here, or the view is not told. The port caption is worked out
// afresh each time, so it follows the link's current port without being set by anyone.
void CommsWindowModel::changed()
{
    face_.comCaption = link_ ? link_->Names().ButtonCaption(ChosenPort()) : NoPortCaption;
    if (view_)
        view_->Changed();
}

void CommsWindowModel::Load()
{
    face_.progMemSize.clear();
    permRadix_ = RadixDecimal;
    placement().SetLeft(5000);
    placement().SetTop(0);
    placement().SetHeight(CompactHeightTwips);
    if (link_)
        link_->Load();
    changed();
}

// The first byte picks the case in fsmComms and the rest is its data. Connecting runs the event
// loop inside this call, so the link state may have moved on more than once by the time it
// returns.
void CommsWindowModel::event(const QByteArray& text)
{
    if (link_)
        link_->fsmComms(text);
}

int CommsWindowModel::CallForm(int code, CallArgs& args)
{
    // Latin-1 gives one byte per character, so board bytes 128 to 255 arrive unchanged; UTF-8
    // would make two of each.
    const QByteArray data = args.at(1).toLatin1();
    switch (code) {
    case CommsInjectReceivedBytes:
        if (link_) {
            // The buffer is replaced, not extended: bytes still waiting in it are lost.
            link_->ReceiveBuffer() = data;
            link_->ParseReceiveBuffer();
        }
        break;
    case CommsLoadSettings:
        LoadSettingsRequest(*this, args);
        break;
    case CommsSaveSettings:
        SaveSettingsRequest(*this, args);
        break;
    case CommsSetBoardOutputs:
        SetBoardOutputs(data);
        break;
    case CommsDownloadProgram:
        // Rounds to the nearest whole number, halves to even by default: 0.5 gives 0 and 1.5 gives
        // 2.
        showDownloadResult_ = int(std::nearbyint(double(args.number(2))));
        // Failed unless the download itself reports otherwise (the link says so at once).
        if (link_)
            link_->DownloadProgram(data, showDownloadResult_);
        break;
    case CommsRememberVisibility:
        rememberedVisible_ = placement().Visible();
        break;
    case CommsSendRawMessage:
        // An empty argument is sent as a single zero byte.
        if (link_)
            link_->SendLinkFrame(data.isEmpty() ? QByteArray(1, char(0)) : data);
        break;
    case CommsRunBoard:
        if (link_)
            link_->RunBoard();
        break;
    case CommsSetAnalogModes:
        event("Am" + data);
        break;
    case CommsSetAnalogOutputs:
        event("Ao" + data);
        break;
    // fsmComms decodes this only while disconnected, so a request cannot replace the identity of a
    // linked board.
    case CommsIdentifyBoard:
        event('H' + data);
        break;
    case CommsReopenPort:
        if (link_)
            link_->ConfigurePort();
        break;
    default:
        break;
    }
    return 0;
}

void CommsWindowModel::ShowLinkButtons()
{
    const int state = link_ ? link_->LinkState() : LinkDisconnected;
    const bool linked = state != LinkDisconnected;
    face_.connectShown = !linked;
    face_.discShown = face_.runShown = face_.stopShown = linked;
    // LinkRunning is in neither branch: Run then keeps whatever state it had.
    if (state == LinkStopped)
        face_.runEnabled = true;
    else if (state == LinkConnecting || state == LinkDisconnected)
        face_.runEnabled = false;
    ShowLinkCaption();
}

void CommsWindowModel::ShowLinkCaption()
{
    // A missing link counts as disconnected, which is why the running and stopped cases may use
    // link_ unchecked.
    switch (link_ ? link_->LinkState() : LinkDisconnected) {
    case LinkRunning:
        face_.caption = QStringLiteral("Module V") + ModuleVersionText(link_->Status().FirmwareMajor, link_->Status().FirmwareMinor) + QStringLiteral(" Run");
        break;
    case LinkStopped:
        face_.caption = QStringLiteral("Module V") + ModuleVersionText(link_->Status().FirmwareMajor, link_->Status().FirmwareMinor) + QStringLiteral(" Stop");
        break;
    case LinkConnecting:
        face_.caption = QStringLiteral("Module: Connecting");
        break;
    default:
        face_.caption = QStringLiteral("Module: Disc");
        break;
    }
    changed();
}

void CommsWindowModel::BroadcastLinkState(int linkState)
{
    if (linkState == lastBroadcastState_)
        return;
    // Recorded before the listeners are called, so one that leads back here with the same state
    // returns at once.
    lastBroadcastState_ = linkState;
    // A board answers while the link runs or stops; connecting keeps what was known.
    if (link_ && linkState == LinkDisconnected)
        link_->SetConnected(false);
    else if (link_ && (linkState == LinkRunning || linkState == LinkStopped))
        link_->SetConnected(true);
    // Told last, so a listener that asks BoardConnected() gets the answer for the new state.
    for (LinkStateListener* listener : listeners_)
        listener->LinkStateChanged(linkState);
}

void CommsWindowModel::SetRunEnabled(bool enabled)
{
    face_.runEnabled = enabled;
    changed();
}

void CommsWindowModel::ShowBaudRate(const QString& text)
{
    face_.baudRate = text;
    changed();
}

void CommsWindowModel::MarkMissedReply(bool on)
{
    face_.progMemRed = on;
    changed();
}

void CommsWindowModel::ShowLivePanel(bool shown)
{
    face_.livePanelShown = shown;
    changed();
}

void CommsWindowModel::SetFullHeight(bool full)
{
    face_.fullHeight = full;
    placement().SetHeight(full ? FullHeightTwips : CompactHeightTwips);
    changed();
}

void CommsWindowModel::EnablePortButtons(bool enabled)
{
    face_.portButtonsEnabled = enabled;
    changed();
}

void CommsWindowModel::MakeVisible()
{
    placement().SetVisible(true);
    changed();
}

void CommsWindowModel::ShowProgramMemorySize(const QString& text)
{
    face_.progMemSize = text;
    changed();
}

// The mark is appended to the caption as it stands and lasts until ShowLinkCaption next writes the
// caption whole.
void CommsWindowModel::MarkNewBoard()
{
    face_.caption += u'R';
    changed();
}

void CommsWindowModel::DisconnectClicked()
{
    event("D");
    if (link_)
        link_->CloseComm();
}

// Only a request: the link sends the run command if the board is stopped and no download wait is
// on, and the window shows "Run" once the board acknowledges or the tries run out.
void CommsWindowModel::RunClicked()
{
    event("R");
}

// Stopping is a fresh connection: from LinkRunning, fsmComms goes to LinkConnecting, and the board
// counts as stopped once it is identified again.
void CommsWindowModel::StopClicked()
{
    event("S");
    DoEvents();
    if (stopNoticeShown_ || (run_ && run_->CommandLineHas(HiddenSwitch::NoTitle)))
        return;
    MsgBox(StopNoticeText, BoxOkOnly | BoxExclamation, QStringLiteral("Now hear this!"));
    stopNoticeShown_ = true;
}

void CommsWindowModel::ConnectClicked()
{
    // Also true without a link, since ChosenPort() is then empty.
    if (ChosenPort().isEmpty()) {
        MsgBox(NoPortText, BoxOkOnly);
        return;
    }
    if (link_)
        link_->SetPortMode('C');
    event("C");
}

void CommsWindowModel::TerminalClicked()
{
    if (link_)
        link_->SetPortMode('T');
}

void CommsWindowModel::ShowPermDump()
{
    // The qualifier is needed: the member of the same name hides the free function.
    const PermDumpView view = morva::ShowPermDump(link_ ? link_->PermDumpText() : QByteArray(), permRadix_);
    if (!view.status.isEmpty())
        face_.permStatus = view.status;
    face_.permRows = view.rows;
    // The view takes the live memory panel's place; the port mode stays as it is.
    face_.livePanelShown = false;
    // Also delivers the face_ changes made above, through changed().
    SetFullHeight(true);
    if (view_)
        view_->PermanentMemoryChanged();
}

void CommsWindowModel::PermFormatClicked()
{
    // When NextRadix has no successor to offer, the cycle starts again at hexadecimal.
    permRadix_ = NextRadix(permRadix_).value_or(RadixHex);
    ShowPermDump();
}

void CommsWindowModel::MorvaLinkClicked()
{
    if (link_)
        link_->SetPortMode('S');
}

bool CommsWindowModel::AskToQuit()
{
    const int answer = MsgBox(QStringLiteral("Do you want to quit Morva/PC?"), BoxYesNo | BoxExclamation, QStringLiteral("QUIT?"));
    // A minimised window is brought back whichever answer was given.
    if (placement().WindowState() == WindowMinimised)
        placement().SetWindowState(WindowNormal);
    return answer == AnswerYes;
}

void CommsWindowModel::LoadSettings(SettingsReader& section)
{
    // No window yet: the place keeps the section's size, so that a run that never shows the window
    // writes its section back as it was read (the window, made later, has its own size).
    const bool awaitsWindow = placement().AwaitsWindow();
    // Read before the restore overwrites it: a real window gets its own width back below, and the
    // compact height.
    const double width = placement().Width();
    RestoreWindowPosition(placement(), section);
    placement().SetWindowState(WindowNormal);
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key == QLatin1String("COMMPORT")) {
            // The port is kept as its device path; "0" (or nothing) means none was chosen.
            const QString port = IniValue(line).trimmed();
            if (link_)
                link_->SetComPortNumber(port == QLatin1String("0") ? QString() : port);
            return true;
        }
        if (key == QLatin1String("ALLOW38K")) {
            if (link_)
                link_->SetAllow38K(IniNumber(line) != 0);
            return true;
        }
        return false;
    });
    if (!awaitsWindow) {
        placement().SetWidth(width);
        placement().SetHeight(CompactHeightTwips);
    }
    face_.fullHeight = false;
    changed();
}

void CommsWindowModel::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    const QString port = ChosenPort();
    section.Add(QStringLiteral("COMMPORT"), port.isEmpty() ? QStringLiteral("0") : port);
    // Written as -1 or 0; loading takes any non-zero number as on.
    section.Add(QStringLiteral("ALLOW38K"), link_ && link_->Allow38K() ? -1 : 0);
}

// Stays true while a stopped or running link reconnects, because BroadcastLinkState leaves the
// flag alone for LinkConnecting.
bool CommsWindowModel::BoardConnected() const
{
    return link_ && link_->Status().Connected;
}

QString CommsWindowModel::ChosenPort() const
{
    return link_ ? link_->Status().ComPortNumber : QString();
}

} // namespace morva
