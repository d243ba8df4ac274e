// The I/O panel: its columns and board layout, and what the mouse does on it.
#include "instructions/core/MemoryLabels.h"
#include "peripherals/io/core/DigitalIO.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/HelpService.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/windows/RequestCodes.h"

#include <algorithm>

namespace morva {

namespace {

// Builds the text shown for a board name that has no layout. When MakerSitePage returns an empty
// address, a plain phrase takes its place, so the sentence never breaks off after "from".
QString unknownBoardMessage(const QString& name)
{
    QString address = MakerSitePage(QStringLiteral("/morva32_dl.htm"));
    if (address.isEmpty())
        address = QStringLiteral("the maker's web site");
    return QStringLiteral("The board type ") + name
        + QStringLiteral(" is unknown to this version of Morva/PC. Please use the version that came with the board or "
                         "download the latest version from ")
        + address;
}

void placeGroups(IoPanelLayout& panel, IoPanelRow row, const QList<GroupCaption>& groups)
{
    // The last point goes in before the first, the order in which PlaceGroupCaption is called
    // throughout.
    for (const GroupCaption& group : groups)
        panel.PlaceGroupCaption(row, group.last, group.first, group.caption, group.helpId);
}

} // namespace

void DigitalIO::RebuildPointControls()
{
    // The clamped counts are written back to io_, so the loops below and later readers work with
    // the same numbers as the panel.
    io_.InputCount = std::clamp(io_.InputCount, 0, IoPanelLayout::MostPoints);
    io_.OutputCount = std::clamp(io_.OutputCount, 0, IoPanelLayout::MostPoints);
    // Latches are cleared for the whole array, levels only for points below the new counts. With
    // no press pending, a key input's number starts blue, not red.
    io_.KeyLatches.fill(KeyLatch::Idle);
    panel_.Rebuild(io_.InputCount, io_.OutputCount);
    for (int i = 0; i < io_.InputCount; ++i) {
        io_.InputState[size_t(i)] = false;
        pictures_[size_t(i)].switchOn = false;
        pictures_[size_t(i)].switchTop = IoPanelLayout::SwitchTop;
    }
    // The outputs are cleared here without PushOutputs; a caller that wants the linked board to
    // follow must send them itself.
    for (int i = 0; i < io_.OutputCount; ++i) {
        io_.OutputState[size_t(i)] = false;
        io_.PulseCount[size_t(i)] = 0;
        pictures_[size_t(i)].ledOn = false;
        pictures_[size_t(i)].ledTop = IoPanelLayout::LedTop;
    }
    for (int i = 0; i < panel_.ColumnCount(); ++i) {
        pictures_[size_t(i)].labelShown = true;
        pictures_[size_t(i)].labelColour = IsKeyInput(i) ? LabelColour::Blue : LabelColour::Black;
    }
    panelChanged();
    fitWindow();
}

void DigitalIO::ApplyBoardLayout()
{
    // The previous board's shared points must go first, as the loop below only ever sets flags.
    io_.Bidirectional.fill(false);
    const QString name = board_.CurrentBoardName();
    setCaption(name);
    // The upper-case key serves the layout lookup and the silent names; the mark test and the
    // reported name use the original spelling.
    const QString key = name.toUpper();
    const QString clear = QStringLiteral("DELETE ALL");
    panel_.PlaceGroupCaption(IoPanelRow::Outputs, 0, 0, clear, 0);
    panel_.PlaceGroupCaption(IoPanelRow::Inputs, 0, 0, clear, 0);
    if (const BoardLayout* layout = FindBoardLayout(key)) {
        placeGroups(panel_, IoPanelRow::Outputs, layout->outputs);
        placeGroups(panel_, IoPanelRow::Inputs, layout->inputs);
        // A negative first point is raised to 0, and a last point below the first marks none. For
        // 4 to 7, inputs 4, 5, 6 and 7 each share a terminal with the output of that number. The
        // last point must stay below PointCount.
        for (int i = std::max(0, layout->bidirectionalFirst); i <= layout->bidirectionalLast; ++i)
            io_.Bidirectional[size_t(i)] = true;
    } else if (IsSilentBoardName(key)) {
        // A name that stands for no model: no captions and no message.
    } else if (name.startsWith(u'^')) {
        // A board without a row: shown by its name without the mark, no message.
        setCaption(name.mid(1));
    } else if (unknownBoardReported_ != name) {
        // Stored before the box opens, so a layout pass made meanwhile finds the name already
        // reported.
        unknownBoardReported_ = name;
        ErrorBox(unknownBoardMessage(name));
    }
    panelChanged();
}

// The mouse.

void DigitalIO::LedMouseDown(int i, MouseKeys keys)
{
    if (!isPoint(i))
        return;
    if (keys == MouseKeys::ShiftOnly) {
        // Shift held while pressing: on while the button is down.
        io_.OutputState[size_t(i)] = true;
        // A level set by hand ends the pulse; a count left over could still read back as on.
        io_.PulseCount[size_t(i)] = 0;
        refreshOutput(i);
    }
    PushOutputs();
}

void DigitalIO::LedMouseUp(int i, MouseKeys keys)
{
    if (!isPoint(i))
        return;
    if (keys != MouseKeys::Other) {
        bool& on = io_.OutputState[size_t(i)];
        // A plain click toggles on release, while Shift always ends in off. If Shift is let go
        // before the button, the press has already set the output on, so the toggle turns it off
        // as well.
        on = keys == MouseKeys::None ? !on : false;
        io_.PulseCount[size_t(i)] = 0;
        refreshOutput(i);
    }
    PushOutputs();
}

void DigitalIO::SwitchMouseDown(int i, bool rightButton, MouseKeys keys)
{
    if (!isPoint(i) || !io_.Clickable[size_t(i)])
        return;
    if (!rightButton && keys == MouseKeys::ShiftOnly)
        SetInput(i, true);
}

void DigitalIO::SwitchMouseUp(int i, bool rightButton, MouseKeys keys)
{
    if (!isPoint(i) || !io_.Clickable[size_t(i)])
        return;
    if (rightButton) {
        // Works only on a clickable switch, and leaves the input's level alone.
        timedWaitArmed_ = false; // a running timed wait fails
    } else if (keys == MouseKeys::None) {
        SetInput(i, !io_.InputState[size_t(i)]);
    } else if (keys == MouseKeys::ShiftOnly) {
        SetInput(i, false); // Shift makes a momentary push-button
    }
}

void DigitalIO::PointLabelDoubleClick(int i)
{
    if (!isPoint(i) || !IsKeyInput(i))
        return;
    // Indexed by the latch's numeric value, so the order must match KeyLatch. Idle (0) becomes
    // Released, a complete press waiting to be read; Released (3) goes back to Idle. Pressed and
    // Read swap, which withdraws or renews the press of a key still held.
    static constexpr KeyLatch clicked[] = {KeyLatch::Released, KeyLatch::Read, KeyLatch::Pressed, KeyLatch::Idle};
    setLatch(i, clicked[int(io_.KeyLatches[size_t(i)])]);
}

void DigitalIO::CaptionDoubleClick(IoPanelRow row, int label)
{
    if (label < 0 || label >= IoPanelLayout::CaptionLabelCount)
        return;
    const CaptionLabel& caption = panel_.Captions(row)[size_t(label)];
    // A hidden label has no group to explain, so it opens nothing.
    if (caption.visible)
        HelpShowTopic(caption.helpId);
}

void DigitalIO::refreshSymbols()
{
    // During a tutorial, names are looked up as they stand, without a refresh.
    if (tutorialRunning() || !links_.symbols)
        return;
    links_.symbols->RefreshSymbols();
}

std::optional<QString> DigitalIO::HoverLed(int i)
{
    if (!isPoint(i))
        return std::nullopt;
    refreshSymbols();
    const QString name = labels_.OutputSymbolName(i);
    setHoverCaption(name.isEmpty() ? QStringLiteral("Output ") + QString::number(i) : QStringLiteral("Output: ") + name);
    // An unnamed output returns an empty string, not nullopt: the caption has still changed, for
    // example to "Output 5".
    return name;
}

std::optional<QString> DigitalIO::HoverSwitch(int i)
{
    // The countdown of a timed wait stays readable.
    if (!isPoint(i) || timedWaitArmed_ || tutorialRunning())
        return std::nullopt;
    // Must come before the lookup, so that the name belongs to the current program.
    refreshSymbols();
    const QString name = labels_.InputSymbolName(i);
    setHoverCaption(name.isEmpty() ? QStringLiteral("Input ") + QString::number(i) : QStringLiteral("Input: ") + name);
    return name;
}

void DigitalIO::HoverPointLabel()
{
    const QString name = board_.CurrentBoardName();
    // Drops the mark, as ApplyBoardLayout does for the resting caption.
    setHoverCaption(name.startsWith(u'^') ? name.mid(1) : name);
}

void DigitalIO::HoverCaptionLabel()
{
    setHoverCaption(QStringLiteral("Dbl-Clk for help"));
}

} // namespace morva
