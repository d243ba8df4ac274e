/*
 * Keeps the state behind the register boxes and carries the window's requests through to the
 * processor. Changes end in changed(), which only notifies an attached view; the view then pulls
 * its strings from Texts(). Texts() reads the registers and the subroutine depth live, but ST, TT
 * and J come from copies taken by RefreshRegisters() and SetTaskContext(), so those boxes move
 * only when one of these runs. Without a view the model goes on working, with kept_ standing in
 * for the window's place.
 */
#include "simulator/core/run/RegisterWindowModel.h"
#include "instructions/core/NumberDisplay.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/settings/SettingsSection.h"

#include <algorithm>
#include <cstdlib>

namespace morva {

namespace {

// The display formats that the settings file keeps; any other stored value shows decimal.
int storedDisplayFormat(qint32 value)
{
    switch (value) {
    case RadixDecimal:
    case RadixHex:
    case RadixTruth:
    case RadixBinary:
        return value;
    default:
        return RadixDecimal;
    }
}

} // namespace

RegisterWindowModel::RegisterWindowModel(ProcessorState& processor, RealTimeClock& clock,
                                         DocumentSymbolReset& symbols, OperandSymbolSource& operands)
    : processor_(processor), clock_(clock), symbols_(symbols), operands_(operands)
{
}

void RegisterWindowModel::AttachView(RegisterView* view)
{
    view_ = view;
    // A new view has missed every earlier notification, so it gets the row cut and a repaint at
    // once. The pointer is not owned; pass null before the view is destroyed.
    if (view_) {
        view_->FitRows(rows_);
        view_->RegistersChanged();
    }
}

PlaceableWindow& RegisterWindowModel::placement()
{
    if (view_)
        return view_->Placement();
    return kept_;
}

bool RegisterWindowModel::Visible() const
{
    return view_ ? view_->Placement().Visible() : kept_.Visible();
}

void RegisterWindowModel::changed()
{
    if (view_)
        view_->RegistersChanged();
}

void RegisterWindowModel::ResetProcessor()
{
    processor_.Reset();
    clock_.SetClockFromPc();
    clock_.ShowClockFrame();
    RefreshRegisters();
}

void RegisterWindowModel::LoadSettings(SettingsReader& section)
{
    RestoreWindowPosition(placement(), section);
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key == QLatin1String("FORMAT"))
            displayFormat_ = storedDisplayFormat(IniNumber(line));
        else if (key == QLatin1String("SUBSTACKSIZE"))
            processor_.SetSubStackSize(
                int(std::min<qint64>(std::abs(qint64(IniNumber(line))), ProcessorState::MaxSubStackSize)));
        else
            return false;
        return true;
    });
    // Taken after the position is restored, so a later link state of 0 or 2 brings back the
    // visibility just loaded.
    rememberedVisible_ = Visible();
    RefreshRegisters();
    for (qint16& cell : processor_.ShadowMemory)
        cell = 0;
}

void RegisterWindowModel::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    section.Add(QStringLiteral("FORMAT"), displayFormat_);
    section.Add(QStringLiteral("SUBSTACKSIZE"), processor_.SubStackSize());
}

void RegisterWindowModel::LinkStateChanged(int linkState)
{
    switch (linkState) {
    case 1:
        rememberedVisible_ = Visible();
        placement().SetVisible(false);
        break;
    case 0:
    case 2:
        placement().SetVisible(rememberedVisible_);
        break;
    default:
        break;
    }
}

void RegisterWindowModel::SetSubStackSize(int n)
{
    if (processor_.SetSubStackSize(n))
        RefreshRegisters();
}

void RegisterWindowModel::RememberVisibility()
{
    rememberedVisible_ = Visible();
}

void RegisterWindowModel::CountInput7Edge()
{
    qint16& c = processor_.C();
    if (c == 0)
        return;
    --c;
    changed();
}

void RegisterWindowModel::FitRegisterRows(int dialect)
{
    if (dialect > 15)
        rows_ = RegisterRows::All;
    else if (dialect >= 6)
        rows_ = RegisterRows::UpToIndex;
    else if (dialect >= 4)
        rows_ = RegisterRows::UpToC;
    else
        rows_ = RegisterRows::Stack;
    if (view_)
        view_->FitRows(rows_);
}

void RegisterWindowModel::SetCounterC(qint16 value)
{
    processor_.C() = value;
    changed();
}

void RegisterWindowModel::SetTaskContext(qint16 j, qint32 timeMark)
{
    processor_.JRegister() = j;
    processor_.TimeMark = timeMark;
    // Copies for display: J stays visible until RefreshRegisters() runs outside the task queue.
    shownJ_ = j;
    jShown_ = true;
    shownTimeMark_ = timeMark;
    taskBoxesShown_ = true;
    changed();
}

qint16 RegisterWindowModel::PopX()
{
    const qint16 x = processor_.PopX();
    changed();
    return x;
}

void RegisterWindowModel::ToggleDisplayFormat()
{
    displayFormat_ = NextRadix(displayFormat_).value_or(0);
    RefreshRegisters();
}

QString RegisterWindowModel::CommitRegisterEdit(int index, const QString& text)
{
    if (index < 0 || index >= RegisterCount)
        return QString();
    qint16& r = processor_.Register(index);
    QString refusal;
    if (TokenKind(text) == KindName) {
        if (symbols_.ForgetDefinitions()) {
            // A name's value is cut to 16 bits only, while the number branch below keeps just the
            // low byte.
            r = qint16(OperandValue(operands_, text, MaskByte));
        } else {
            refusal = QStringLiteral("You can't set a register to a symbol value which is not defined");
            r = 0;
        }
    } else {
        r = qint16(OperandValue(operands_, text, MaskByte) & 0xFF);
    }
    changed();
    return refusal;
}

void RegisterWindowModel::RefreshRegisters()
{
    // Inside the queue ST keeps the ticks of the last refresh outside it, and J is left as
    // SetTaskContext() set it.
    if (processor_.InTaskQueue()) {
        shownTimeMark_ = processor_.TimeMark;
        taskBoxesShown_ = true;
    } else {
        shownTicks_ = processor_.StTicks;
        taskBoxesShown_ = false;
        jShown_ = false;
    }
    changed();
}

RegisterTexts RegisterWindowModel::Texts() const
{
    RegisterTexts texts;
    // Both loops rely on RegX to RegT and RegC to RegR being consecutive indexes.
    for (int r = RegX; r <= RegT; ++r)
        texts.registers[r] = FormatValue(processor_.Register(r), displayFormat_);
    for (int r = RegC; r <= RegR; ++r)
        texts.registers[r] = FormatValue(processor_.Register(r), RadixDecimal);
    // Two open subroutines with the default size read "2 / 4".
    texts.stack = QString::number(processor_.GosubDepth) + QStringLiteral(" / ")
        + QString::number(processor_.SubStackSize());
    texts.st = QString::number(shownTicks_);
    if (taskBoxesShown_)
        texts.tt = QString::number(shownTimeMark_);
    if (jShown_)
        texts.j = QString::number(shownJ_);
    return texts;
}

} // namespace morva
