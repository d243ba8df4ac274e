/*
 * Models the digital inputs and outputs of a simulated board and answers the numbered requests
 * that arrive through CallForm. Setting an input goes through SetInput and writing an output
 * through refreshOutput; both redraw the point and, where it is bidirectional, its other side too.
 * Input changes, including those an output causes on a bidirectional point, end in inputChanged,
 * which moves the key latches and watches input 7. Output writes finish with PushOutputs, which
 * packs the states for the linked board. The link state decides whether the user or the board
 * works the switches. A view is optional.
 */
#include "peripherals/io/core/DigitalIO.h"
#include "instructions/core/MemoryLabels.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/RequestArguments.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <algorithm>

namespace morva {

namespace {

QString withTip(const QString& message)
{
    return message + NewLine + NewLine
        + QStringLiteral("Tip: The I/O window will automatically adjust to your board when you connect to the board.");
}

int dialect(const TargetBoard& board)
{
    // 65535 is -1 read as an unsigned 16-bit number. The dialect tests below check for -1
    // explicitly, because it would otherwise fail every "at least" comparison; it is treated there
    // like the highest dialects.
    const int d = board.CurrentDialect();
    return d == 65535 ? -1 : d;
}

// A count handed back in args(2): decimal with the blank of a positive number.
QString countText(int count)
{
    // Zero gets the blank as well: 0 becomes " 0", 12 becomes " 12".
    return count < 0 ? QString::number(count) : u' ' + QString::number(count);
}

// A request's answer: the value, or -2 with the message in args(1).
int answer(const IoAnswer& a, CallArgs& args)
{
    // The message overwrites the caller's first argument, which held the point number, so a caller
    // that still needs the number must keep its own copy.
    if (!a.ok()) {
        args[1] = a.refusal;
        return UserError;
    }
    return a.value;
}

} // namespace

QString ReadInputMessage(int input)
{
    return withTip(QStringLiteral("You have attempted to get input ") + QString::number(input)
                   + QStringLiteral(", which does not exist."));
}

QString WriteOutputMessage(int output)
{
    return withTip(QStringLiteral("You have attempted to output to ") + QString::number(output)
                   + QStringLiteral(", which does not exist."));
}

QString TimedWaitTimeoutMessage()
{
    return QStringLiteral("The timeout for the timed input wait instructions must be 1 to 32767 (times 10mS).");
}

DigitalIO::DigitalIO(TimerTicks& timers, const AnalogInputLinkSource& analog, MemoryLabels& labels, TargetBoard& board)
    : timers_(timers), analog_(analog), labels_(labels), board_(board)
{
    board_.SetCurrentBoardName(QStringLiteral("KEX732"));
    setAllClickable(true);
    // With no view attached, the window's place is kept here and starts hidden.
    kept_.visible = false;
    panel_.Rebuild(io_.InputCount, io_.OutputCount);
}

void DigitalIO::AttachView(DigitalIOView* view)
{
    view_ = view;
    // A new view has missed all earlier notifications, so it is told at once to fetch the caption
    // and the panel. Null detaches the view.
    if (view_) {
        view_->CaptionChanged();
        view_->PanelChanged();
    }
}

PlaceableWindow& DigitalIO::placement()
{
    // Callers must ask again each time instead of keeping the reference, since attaching or
    // detaching a view changes which object answers.
    return view_ ? view_->Placement() : kept_;
}

void DigitalIO::panelChanged()
{
    if (view_)
        view_->PanelChanged();
}

void DigitalIO::fitWindow()
{
    if (view_)
        view_->FitWindowToPanel();
}

void DigitalIO::setCaption(const QString& caption)
{
    // The resting caption is what HoverEnded returns to; a hover text replaces only the shown
    // caption and leaves this one alone.
    restingCaption_ = caption;
    setHoverCaption(caption);
}

void DigitalIO::setHoverCaption(const QString& caption)
{
    // Pointer moves over the same point repeat the same text, and the view is not troubled for
    // those.
    if (caption_ == caption)
        return;
    caption_ = caption;
    if (view_)
        view_->CaptionChanged();
}

void DigitalIO::HoverEnded()
{
    setHoverCaption(restingCaption_);
}

int DigitalIO::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case IoResetPeripheral:
        ResetPeripheral();
        return 0;
    case IoLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case IoSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case IoReadInput:
        return answer(ReadInput(Int16Argument(args, 1)), args);
    case IoWriteOutput:
        return answer(WriteOutput(Int16Argument(args, 1), Int16Argument(args, 2) != 0), args);
    case IoLinkStateChanged:
        LinkStateChanged(Int16Argument(args, 1));
        return 0;
    case IoOutputsFromBoard:
        OutputsFromBoard(args.at(1).toLatin1());
        return 0;
    case IoInputsFromBoard:
        InputsFromBoard(args.at(1).toLatin1());
        return 0;
    case IoSetBoardIO:
        // The four numbers travel as character codes, one character each; only the board name is
        // ordinary text.
        SetBoardIO(args.charCode(1), args.charCode(2), args.charCode(3), args.charCode(4), args.at(5));
        return 0;
    case IoRememberVisibility:
        RememberVisibility();
        return 0;
    case IoRefreshPanel:
        RebuildPanel();
        return 0;
    case IoReadOutput:
        return answer(ReadOutput(Int16Argument(args, 1)), args);
    case IoReadKeyInput:
        return answer(ReadKeyInput(Int16Argument(args, 1)), args);
    case IoTickPulse:
        TickPulse();
        return 0;
    case IoStartPulse:
        StartPulse(Int16Argument(args, 1), Int32Argument(args, 2));
        return 0;
    case IoRelinkAnalogInputs:
        RelinkAnalogInputs();
        return 0;
    case IoSetInputsFromAnalog:
        SetInputsFromAnalog(args.at(1));
        return 0;
    case IoReadInputByte:
        return answer(ReadInputByte(Int16Argument(args, 1)), args);
    case IoWriteOutputByte:
        return answer(WriteOutputByte(Int16Argument(args, 1), Int16Argument(args, 2), Int16Argument(args, 3)), args);
    case IoWaitInput: {
        int periods = 0;
        const IoAnswer a = WaitInput(Int16Argument(args, 1), InputTestFromText(args.at(2)), periods);
        // Argument 2 carries the wanted test in and the number of periods out. It is replaced only
        // on success, so a refused request leaves the test text in place.
        if (a.ok())
            args[2] = countText(periods);
        return answer(a, args);
    }
    case IoEndWait:
        EndWait();
        return 0;
    case IoTimedWaitInput: {
        int elapsed = 0;
        const IoAnswer a =
            TimedWaitInput(Int16Argument(args, 1), Int32Argument(args, 2), InputTestFromText(args.at(3)), elapsed);
        // Here argument 2 brings the timeout and takes back the elapsed count, while the test is
        // in argument 3.
        if (a.ok())
            args[2] = countText(elapsed);
        return answer(a, args);
    }
    case IoResetKeyLatches:
        ResetKeyLatches();
        return 0;
    case IoFitWindowToPanel:
        fitWindow();
        return 0;
    case IoReadOutputByte:
        return answer(ReadOutputByte(Int16Argument(args, 1)), args);
    case IoFullScreenPanel:
        if (view_)
            view_->FullScreenPanel();
        return 0;
    default:
        return 0;
    }
}

// The reading rules.

bool DigitalIO::inputExists(int i) const
{
    // The input count comes from the settings or the board and may exceed the arrays, so the
    // smaller bound keeps every accepted index inside them.
    return i >= 0 && i < std::min(io_.InputCount, DigitalIOState::PointCount);
}

bool DigitalIO::outputExists(int i) const
{
    return i >= 0 && i < std::min(io_.OutputCount, DigitalIOState::PointCount);
}

bool DigitalIO::EffectiveInput(int i) const
{
    if (!isPoint(i))
        return false;
    const size_t p = size_t(i);
    // On a bidirectional point an output that is on reads as an input that is on, even with the
    // switch off. A running pulse alone does not count here.
    return io_.InputState[p] || (io_.OutputState[p] && io_.Bidirectional[p]);
}

bool DigitalIO::IsKeyInput(int i) const
{
    const int d = dialect(board_);
    // FirstKey 8 with KeyCount 4 makes inputs 8 to 11 keys. Dialects 0 to 2 have no key inputs.
    // The range is not checked against the point arrays, so callers that index with i need their
    // own check.
    return (d > 2 || d == -1) && i >= io_.FirstKey && i < io_.FirstKey + io_.KeyCount;
}

bool DigitalIO::PulseCountsAsOn(int i) const
{
    const int d = dialect(board_);
    // Dialects below 19 read a pulsing output back as on; from 19 up, and for -1, only the output
    // state counts.
    return isPoint(i) && io_.PulseCount[size_t(i)] != 0 && !(d >= 19 || d == -1);
}

bool DigitalIO::ByteAccessAllowed(int first) const
{
    const int d = dialect(board_);
    // Below dialect 12 a byte must start at a multiple of 8: 8 is accepted and 10 is not. From 12
    // up, and for -1, any start will do.
    return d >= 12 || d == -1 || first % 8 == 0;
}

bool DigitalIO::mirrors(int i) const
{
    // While a program runs with link state 2, each side of a shared terminal shows only its own
    // state. The index is not checked here, so i must be a valid point.
    return io_.Bidirectional[size_t(i)] && !(linkState_ == 2 && programRunning());
}

bool DigitalIO::TestInput(int i, InputTest test)
{
    // On and Off only look, but KeyOn uses up the key press it reports, so asking twice for one
    // press gives true and then false.
    switch (test) {
    case InputTest::On:
        return EffectiveInput(i);
    case InputTest::Off:
        return !EffectiveInput(i);
    case InputTest::KeyOn: {
        // Inputs outside the key range have no latch to consume and answer with their present
        // level.
        if (!IsKeyInput(i))
            return EffectiveInput(i);
        if (!isPoint(i))
            return false;
        const KeyLatch latch = io_.KeyLatches[size_t(i)];
        if (latch != KeyLatch::Pressed && latch != KeyLatch::Released)
            return false;
        if (keyBeep_)
            Beep();
        // A key still held goes to Read, so it is not reported again before it is let go. One
        // already released has finished its cycle and goes straight to Idle, ready for the next
        // press.
        setLatch(i, latch == KeyLatch::Pressed ? KeyLatch::Read : KeyLatch::Idle);
        return true;
    }
    case InputTest::Never:
        break;
    }
    return false;
}

// Drawing the points.

void DigitalIO::drawPicture(int i, bool own, bool other, bool& on, int& top, int normalTop, int mirroredTop)
{
    // The point's own state comes first; the other side is shown only when the own side is off.
    if (own) {
        on = true;
        top = normalTop;
    } else if (mirrors(i)) {
        // The light comes from the other side of the shared terminal: a quarter label off.
        on = other;
        top = other ? mirroredTop : normalTop;
    } else {
        on = false;
    }
    panelChanged();
}

void DigitalIO::drawLed(int i)
{
    const size_t p = size_t(i);
    PointPicture& picture = pictures_[p];
    // A pulse lights the LED even while the output state itself is off.
    drawPicture(i, io_.PulseCount[p] > 0 || io_.OutputState[p], io_.InputState[p], picture.ledOn, picture.ledTop,
                IoPanelLayout::LedTop, IoPanelLayout::LedTopShifted);
}

void DigitalIO::drawSwitch(int i)
{
    const size_t p = size_t(i);
    PointPicture& picture = pictures_[p];
    drawPicture(i, io_.InputState[p], io_.OutputState[p], picture.switchOn, picture.switchTop,
                IoPanelLayout::SwitchTop, IoPanelLayout::SwitchTopRaised);
}

void DigitalIO::setLatch(int i, KeyLatch latch)
{
    io_.KeyLatches[size_t(i)] = latch;
    // The label is red as long as a press waits to be read, including one whose key has already
    // been released.
    const bool pending = latch == KeyLatch::Pressed || latch == KeyLatch::Released;
    pictures_[size_t(i)].labelColour = pending ? LabelColour::Red : LabelColour::Blue;
    panelChanged();
}

void DigitalIO::setLabelShown(int i, bool shown)
{
    pictures_[size_t(i)].labelShown = shown;
    panelChanged();
}

// Changing points.

void DigitalIO::SetInput(int i, bool on)
{
    if (!isPoint(i))
        return;
    // The state must be stored before the calls below, since drawing and inputChanged both work
    // from it.
    io_.InputState[size_t(i)] = on;
    drawSwitch(i);
    // The LED of a shared terminal may be showing the switch, so it is redrawn too.
    if (io_.Bidirectional[size_t(i)])
        drawLed(i);
    inputChanged(i);
}

void DigitalIO::refreshOutput(int i)
{
    drawLed(i);
    // An output on a shared terminal is also an input, so writing it can latch a key or count an
    // edge on input 7.
    if (io_.Bidirectional[size_t(i)]) {
        drawSwitch(i);
        inputChanged(i);
    }
}

void DigitalIO::inputChanged(int i)
{
    const bool on = EffectiveInput(i);
    // A press goes Idle, Pressed, Read and back to Idle when the key is let go. If the key is let
    // go before the program reads it, the latch goes from Pressed to Released, so a short press is
    // not lost.
    if (IsKeyInput(i)) {
        const KeyLatch latch = io_.KeyLatches[size_t(i)];
        // A second press before the first is read merges with it, so the program sees one press.
        // Read is left out on purpose: a held key reported as on again must not latch anew.
        if (on && (latch == KeyLatch::Idle || latch == KeyLatch::Released))
            setLatch(i, KeyLatch::Pressed);
        else if (!on && latch == KeyLatch::Pressed)
            setLatch(i, KeyLatch::Released);
        else if (!on && latch == KeyLatch::Read)
            setLatch(i, KeyLatch::Idle);
    }
    if (i == 7) {
        // The counter input: each rising edge counts register C down once, whatever made it.
        if (on && !lastInput7_ && links_.counter)
            links_.counter->CountInput7Edge();
        // Remembered even when no counter is linked. The combined level is kept, so switching
        // output 7 on while a bidirectional input 7 is already on makes no new edge.
        lastInput7_ = on;
    }
}

void DigitalIO::PushOutputs()
{
    QByteArray bytes;
    const int count = std::min(io_.OutputCount, DigitalIOState::PointCount);
    for (int i = 0; i < count; ++i) {
        // A new byte begins at every eighth output, so 10 outputs give 2 bytes. Output 9 is bit 1
        // of the second byte, and with only outputs 0 and 9 on the bytes are 1 and 2.
        if (i % 8 == 0)
            bytes.append('\0');
        if (io_.PulseCount[size_t(i)] != 0 || io_.OutputState[size_t(i)])
            bytes[i / 8] = char(quint8(bytes.at(i / 8)) | (1 << (i % 8)));
    }
    if (links_.board)
        links_.board->SetBoardOutputs(bytes);
}

// The requests.

void DigitalIO::ResetPeripheral()
{
    // States and pictures are cleared directly instead of through refreshOutput, so the reset
    // itself latches no key and counts no edge. The switches keep their positions.
    for (int i = 0; i < std::min(io_.OutputCount, DigitalIOState::PointCount); ++i) {
        io_.OutputState[size_t(i)] = false;
        io_.PulseCount[size_t(i)] = 0;
        pictures_[size_t(i)].ledOn = false;
        pictures_[size_t(i)].ledTop = IoPanelLayout::LedTop;
    }
    // This call also asks for the repaint that shows the LEDs cleared above.
    ResetKeyLatches();
    PushOutputs();
}

void DigitalIO::ResetKeyLatches()
{
    for (int i = 0; i < std::min(io_.InputCount, DigitalIOState::PointCount); ++i) {
        if (!IsKeyInput(i))
            continue;
        // A key held during the reset latches again as soon as its input is next reported as on.
        setLatch(i, KeyLatch::Idle);
        pictures_[size_t(i)].switchTop = IoPanelLayout::SwitchTop;
    }
    panelChanged();
}

IoAnswer DigitalIO::ReadInput(int input)
{
    if (!inputExists(input))
        return IoAnswer::Refused(ReadInputMessage(input));
    return IoAnswer::Value(EffectiveInput(input) ? 1 : 0);
}

IoAnswer DigitalIO::ReadKeyInput(int input)
{
    if (!inputExists(input))
        return IoAnswer::Refused(ReadInputMessage(input));
    // Unlike ReadInput, this consumes the latched press, so a second read of the same press
    // answers 0.
    return IoAnswer::Value(TestInput(input, InputTest::KeyOn) ? 1 : 0);
}

IoAnswer DigitalIO::WriteOutput(int output, bool on)
{
    if (!outputExists(output))
        return IoAnswer::Refused(WriteOutputMessage(output));
    // A pulse count on this output is left as it is; only the steady state changes.
    io_.OutputState[size_t(output)] = on;
    refreshOutput(output);
    PushOutputs();
    return IoAnswer::Value(0);
}

IoAnswer DigitalIO::ReadOutput(int output)
{
    if (!outputExists(output))
        return IoAnswer::Refused(withTip(QStringLiteral("You have attempted to read back data (InputO) from output ")
                                         + QString::number(output) + QStringLiteral(", which does not exist.")));
    // The conditional applies to the whole "or": either the state or a counting pulse gives 1.
    return IoAnswer::Value(io_.OutputState[size_t(output)] || PulseCountsAsOn(output) ? 1 : 0);
}

IoAnswer DigitalIO::ReadInputByte(int first)
{
    if (!ByteAccessAllowed(first) || first >= io_.InputCount)
        return IoAnswer::Refused(QStringLiteral("Illegal input address"));
    int byte = 0;
    for (int k = 0; k < 8; ++k) {
        // Inputs past the last one read as 0 instead of refusing: with 12 inputs, a read from 8
        // fills bits 0 to 3 and leaves 4 to 7 clear.
        if (inputExists(first + k) && EffectiveInput(first + k))
            byte |= 1 << k;
    }
    return IoAnswer::Value(byte);
}

IoAnswer DigitalIO::ReadOutputByte(int first)
{
    if (first >= io_.OutputCount)
        return IoAnswer::Refused(withTip(QStringLiteral("You have attempted to read back data (InputOM) from output ")
                                         + QString::number(first) + QStringLiteral(", which does not exist.")));
    int byte = 0;
    for (int k = 0; k < 8; ++k) {
        const int i = first + k;
        // Bit k stands for output first + k; missing outputs leave their bits clear.
        if (outputExists(i) && (io_.OutputState[size_t(i)] || PulseCountsAsOn(i)))
            byte |= 1 << k;
    }
    return IoAnswer::Value(byte);
}

IoAnswer DigitalIO::WriteOutputByte(int first, int mask, int value)
{
    if (!ByteAccessAllowed(first) || first >= io_.OutputCount)
        return IoAnswer::Refused(QStringLiteral("Illegal output address"));
    // Every selected output must exist before any is written: a byte is written whole or not
    // at all.
    for (int k = 7; k >= 0; --k) {
        // The scan runs downward, so the refusal names the highest selected output that does not
        // exist.
        if ((mask >> k & 1) && !outputExists(first + k))
            return IoAnswer::Refused(WriteOutputMessage(first + k));
    }
    for (int k = 7; k >= 0; --k) {
        if (mask >> k & 1) {
            // With first 8, mask 5 and value 4, output 8 goes off, output 10 goes on and the other
            // six keep their states.
            io_.OutputState[size_t(first + k)] = (value >> k & 1) != 0;
            refreshOutput(first + k);
        }
    }
    // Sent once after the loop, so the board receives the whole byte together and no half-written
    // states.
    PushOutputs();
    return IoAnswer::Value(0);
}

void DigitalIO::NameInput(int point, const QString& name)
{
    if (isPoint(point))
        labels_.SetInputSymbolName(point, name);
}

void DigitalIO::NameOutput(int point, const QString& name)
{
    if (isPoint(point))
        labels_.SetOutputSymbolName(point, name);
}

// The board link.

void DigitalIO::LinkStateChanged(int linkState)
{
    // Stored before anything else because applyLinkMode and the mirroring of shared terminals read
    // it.
    linkState_ = linkState;
    switch (linkState) {
    case 0:
        placement().SetVisible(rememberedVisible_);
        break;
    case 1:
        // The visibility must be taken before hiding. In the other order the window would be
        // remembered as hidden, and states 0 and 2 would not bring it back.
        rememberedVisible_ = placement().Visible();
        placement().SetVisible(false);
        break;
    case 2:
        placement().SetVisible(rememberedVisible_);
        // The board's next output report is to replace the simulated states once.
        resyncOutputs_ = true;
        fitWindow();
        break;
    default:
        break;
    }
    applyLinkMode();
}

void DigitalIO::applyLinkMode()
{
    // State 0 gives the switches back to the user except those an analog input drives. State 1
    // changes nothing here.
    const int linkState = linkState_;
    if (linkState == 0) {
        applyAnalogDriven();
    } else if (linkState == 2) {
        // The board's inputs drive the switches.
        for (int i = 0; i < std::min(io_.InputCount, DigitalIOState::PointCount); ++i)
            io_.Clickable[size_t(i)] = false;
        panelChanged();
    }
}

void DigitalIO::setAllClickable(bool clickable)
{
    io_.Clickable.fill(clickable);
    panelChanged();
}

void DigitalIO::applyAnalogDriven()
{
    for (size_t i = 0; i < io_.Clickable.size(); ++i)
        io_.Clickable[i] = !io_.AnalogDriven[i];
    panelChanged();
}

void DigitalIO::OutputsFromBoard(const QByteArray& bits)
{
    // Only the first report after a resync request is taken. Later ones are ignored, so they do
    // not overwrite what the program has written since.
    if (!resyncOutputs_)
        return;
    resyncOutputs_ = false;
    const int count = std::min(io_.OutputCount, DigitalIOState::PointCount);
    // Bit i % 8 of byte i / 8 belongs to output i: a first byte of 5 turns outputs 0 and 2 on and
    // 1 off. Outputs beyond the bytes received keep their states.
    for (int i = 0; i < count && i / 8 < bits.size(); ++i) {
        io_.PulseCount[size_t(i)] = 0;
        io_.OutputState[size_t(i)] = (quint8(bits.at(i / 8)) >> (i % 8) & 1) != 0;
        refreshOutput(i);
    }
}

void DigitalIO::InputsFromBoard(const QByteArray& bits)
{
    const int count = std::min(io_.InputCount, DigitalIOState::PointCount);
    for (int i = 0; i < count && i / 8 < bits.size(); ++i) {
        // Every report is applied, and through SetInput, so keys pressed on the board latch and
        // its input 7 counts like a clicked switch.
        SetInput(i, (quint8(bits.at(i / 8)) >> (i % 8) & 1) != 0);
    }
}

void DigitalIO::SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName)
{
    io_.InputCount = inputs;
    io_.OutputCount = outputs;
    io_.KeyCount = keys;
    io_.FirstKey = firstKey;
    RebuildPointControls();
    board_.SetCurrentBoardName(boardName);
    unknownBoardReported_.clear();
    ApplyBoardLayout();
    resyncOutputs_ = true;
    // While a board is linked its inputs drive the switches.
    setAllClickable(linkState_ == 0);
}

void DigitalIO::RememberVisibility()
{
    rememberedVisible_ = placement().Visible();
}

void DigitalIO::RebuildPanel()
{
    // A held rebuild returns before the resync request too, so the next board report is still
    // treated as before.
    if (panelRebuildHeld())
        return;
    RebuildPointControls();
    resyncOutputs_ = true;
    ApplyBoardLayout();
}

void DigitalIO::RelinkAnalogInputs()
{
    RebuildPointControls();
    const QString links = analog_.AnalogInputLinks();
    // The links are a string in which each character's code is an input number: a character with
    // code 3 marks input 3. Inputs not named lose their mark.
    for (int i = 0; i < DigitalIOState::PointCount; ++i)
        io_.AnalogDriven[size_t(i)] = links.contains(QChar(i));
    // The clickable flags are derived from the marks, so they are worked out again for the present
    // link state.
    applyLinkMode();
}

void DigitalIO::SetInputsFromAnalog(const QString& pairs)
{
    // Two characters make a pair, the input number and then its level: codes 3, 1, 5, 0 turn input
    // 3 on and input 5 off. A last character without a partner is ignored.
    for (int k = 0; k + 1 < pairs.size(); k += 2) {
        const int input = pairs.at(k).unicode();
        if (!isPoint(input))
            continue;
        SetInput(input, pairs.at(k + 1).unicode() != 0);
    }
}

// The settings section.

void DigitalIO::LoadSettings(SettingsReader& section)
{
    loadingSettings_ = true;
    RestoreWindowPosition(placement(), section);
    // This follows the restored position because that may have made the window visible; the
    // command-line switch then overrides it.
    if (links_.programRun && links_.programRun->CommandLineHas(SwitchNoIO) && placement().Visible()) {
        placement().SetVisible(false);
        Beep();
        ShowNoIONotice();
    }
    // Returning false tells the reader that the key is not one of this section's.
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key == u"BOARDNAME")
            board_.SetCurrentBoardName(IniValue(line));
        else if (key == u"INPUTS")
            io_.InputCount = IniNumber(line);
        else if (key == u"OUTPUTS")
            io_.OutputCount = IniNumber(line);
        else if (key == u"KEYCOUNT")
            io_.KeyCount = std::clamp(IniNumber(line), 0, IoPanelLayout::MostPoints);
        else if (key == u"FIRSTKEY")
            io_.FirstKey = std::clamp(IniNumber(line), 0, IoPanelLayout::MostPoints);
        else
            return false;
        return true;
    });
    // The panel needs a column for each point of the longer row: 16 inputs and 8 outputs take 16
    // columns.
    panel_.SetColumnCount(std::max(io_.InputCount, io_.OutputCount));
    // Taken after the command-line switch has acted, so a window hidden by it stays hidden when a
    // link state restores the visibility.
    rememberedVisible_ = placement().Visible();
    loadingSettings_ = false;
    fitWindow();
}

void DigitalIO::SaveSettings(SettingsWriter& section)
{
    // The keys must match those LoadSettings compares. Only the board's layout is stored; output
    // states, switches and latches are not.
    SaveWindowPosition(placement(), section);
    section.Add(QStringLiteral("INPUTS"), io_.InputCount);
    section.Add(QStringLiteral("OUTPUTS"), io_.OutputCount);
    section.Add(QStringLiteral("KEYCOUNT"), io_.KeyCount);
    section.Add(QStringLiteral("FIRSTKEY"), io_.FirstKey);
    section.Add(QStringLiteral("BOARDNAME"), board_.CurrentBoardName());
}

} // namespace morva
