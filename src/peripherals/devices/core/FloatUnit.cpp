/*
 * Keeps the registers W and Q as texts and presents data memory as a scrolling list of 4-byte
 * floats. Numbered requests enter through CallForm, which unpacks the arguments, calls the
 * matching method and writes answers back into the same arguments. A change to a register or to
 * the list is followed by a notice to the view, which then asks for the texts it shows. Row texts
 * are not stored: RowText reads the memory anew each time. The unit also works with no view
 * attached; the notices are then dropped and the window's place is held in a stand-by placement.
 */
#include "peripherals/devices/core/FloatUnit.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/DecimalText.h"
#include "instructions/core/MemoryLabels.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/core/FloatRules.h"
#include "shell/core/settings/SettingsSection.h"

#include <cmath>

namespace morva {

namespace {

// The encoder is given a copy, so the register text held by the unit stays as it is. The encoded
// text carries one byte in each character.
QByteArray bytesOf(const QString& text)
{
    QString t = text;
    return FloatToBytes(t).toLatin1();
}

QString textOf(const QByteArray& bytes)
{
    // Bytes beyond the end count as 0, so an empty array reads as "0". The cast to quint8 keeps
    // bytes from 80 to FF (hex) from turning negative.
    auto at = [&](int i) { return i < bytes.size() ? int(quint8(bytes.at(i))) : 0; };
    return FormatOne(at(0), at(1), at(2), at(3));
}

// A text a row may store: an infinity or NaN word, or a leading number within the range of a
// double.
bool storable(const QString& text)
{
    const FloatClass c = ClassOfFloatText(text);
    if (c == FloatClass::PlusInf || c == FloatClass::MinusInf || c == FloatClass::NaN)
        return true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar first = t.at(0);
    // A text with no number also has the value 0, so the first character is checked to tell "abc"
    // from a real "0".
    const bool startsNumber = first.isDigit() || first == u'.' || first == u'+' || first == u'-';
    // A number too large for a double, such as 1E999, is refused here.
    return startsNumber && std::isfinite(FloatTextValue(t));
}

} // namespace

FloatUnit::FloatUnit(const FloatExecutorPorts& ports) : ports_(ports)
{
    const int end = ports_.memory.LastAddress() >= 3 ? ports_.memory.LastAddress() : 249;
    // The row count is fixed at construction. A last address of 249 gives 249 / 4 - 1 = 61.25, so
    // the last row is 61, at addresses 244 to 247. Rounding can also count a row that runs past
    // the end, which RowShown then hides.
    lastRow_ = std::max(4, int(std::nearbyint(end / 4.0 - 1)));
}

// Sends both notices at once, so a view attached late shows the present state. A null pointer
// detaches the view.
void FloatUnit::AttachView(FloatView* view)
{
    view_ = view;
    registersChanged();
    rowsChanged(0, lastRow_);
}

// Settings and visibility requests may come before a view exists; they then work on kept_ instead
// of the window.
PlaceableWindow& FloatUnit::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void FloatUnit::registersChanged()
{
    if (view_)
        view_->RegistersChanged();
}

void FloatUnit::rowsChanged(int first, int last)
{
    if (view_)
        view_->RowsChanged(first, last);
}

int FloatUnit::lastAddress() const
{
    return ports_.memory.LastAddress();
}

int FloatUnit::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case FPointResetPeripheral:
        ResetPeripheral();
        return 0;
    case FPointLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case FPointSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case FPointRefreshFloatVariables:
        RefreshFloatVariables(args.charCode(1), args.charCode(2));
        return 0;
    case FPointExecuteFloatInstruction: {
        FloatInstruction instruction{args.at(1), args.at(2), args.charCode(3)};
        const int status = ExecuteFloatInstruction(instruction);
        // The executor takes the instruction by reference and may change it, so its text and
        // operand go back to the caller whatever the status.
        args[1] = instruction.text;
        args[2] = instruction.operand;
        return status;
    }
    case FPointLinkStateChanged:
        LinkStateChanged(int(args.number(1)));
        return 0;
    case FPointClassifyW:
        return ClassifyW();
    case FPointRememberVisibility:
        RememberVisibility();
        return 0;
    case FPointGetWBytes:
        // Latin-1 maps each byte to one character and back, so all 256 byte values survive the
        // trip through a text argument.
        args[1] = QString::fromLatin1(GetWBytes());
        args[2] = w_;
        return 0;
    case FPointGetQBytes:
        args[1] = QString::fromLatin1(GetQBytes());
        return 0;
    case FPointSetWBytes:
        SetWBytes(args.at(1).toLatin1());
        return 0;
    case FPointSetQBytes:
        SetQBytes(args.at(1).toLatin1());
        return 0;
    case FPointSetWText:
        SetWText(args.at(1));
        return 0;
    case FPointGetWInteger:
        args[1] = QString::fromLatin1(GetWInteger());
        return 0;
    case FPointSetWInteger:
        SetWInteger(args.at(1).toLatin1());
        return 0;
    case FPointCompareWQ:
        return CompareWQ();
    default:
        return 0;
    }
}

void FloatUnit::ResetPeripheral()
{
    // Both fields are set directly, so the view gets one register notice instead of two.
    w_ = QStringLiteral("0");
    q_ = QStringLiteral("0");
    registersChanged();
    ShowFloatVariables();
}

void FloatUnit::LoadSettings(SettingsReader& section)
{
    PlaceableWindow& window = placement();
    // The window keeps its width; a place kept for it until it is made holds the one read.
    if (window.AwaitsWindow()) {
        RestoreWindowPosition(window, section);
    } else {
        // Restoring the position may set the width too, so the present one is saved first and put
        // back afterwards.
        const double width = window.Width();
        RestoreWindowPosition(window, section);
        window.SetWidth(width);
    }
    ShowFloatVariables();
}

void FloatUnit::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
}

void FloatUnit::LinkStateChanged(int linkState)
{
    visibility_.LinkStateChanged(placement(), linkState);
}

void FloatUnit::RememberVisibility()
{
    visibility_.Remember(placement());
}

int FloatUnit::ClassifyW() const
{
    // The member hides the free function of the same name, so the namespace must be written out;
    // the same holds for the other calls with this prefix.
    return morva::ClassifyW(w_);
}

QByteArray FloatUnit::GetWBytes() const
{
    return bytesOf(w_);
}

QByteArray FloatUnit::GetQBytes() const
{
    return bytesOf(q_);
}

void FloatUnit::SetWBytes(const QByteArray& bytes)
{
    // The register keeps only the text made from the bytes. Different NaN byte patterns all become
    // "NaN", so GetWBytes need not return the bytes that were set.
    SetWText(textOf(bytes));
}

void FloatUnit::SetQBytes(const QByteArray& bytes)
{
    SetQText(textOf(bytes));
}

void FloatUnit::SetWText(const QString& text)
{
    // The text is stored as given; CommitW normalises what the user typed before it calls this.
    w_ = text;
    registersChanged();
}

void FloatUnit::SetQText(const QString& text)
{
    q_ = text;
    registersChanged();
}

QByteArray FloatUnit::GetWInteger() const
{
    return morva::GetWInteger(w_);
}

void FloatUnit::SetWInteger(const QByteArray& bytes)
{
    SetWText(IntegerBytesText(bytes));
}

int FloatUnit::CompareWQ() const
{
    return morva::CompareWQ(w_, q_);
}

int FloatUnit::ExecuteFloatInstruction(FloatInstruction& instruction)
{
    // The executor works directly on w_ and q_, so the notice has to be sent here, as no setter
    // runs.
    const int status = morva::ExecuteFloatInstruction(instruction, w_, q_, ports_);
    if (status != FloatFailed)
        registersChanged();
    return status;
}

void FloatUnit::RefreshFloatVariables(int address, int count)
{
    // The sum is made in 64 bits so that a large address and count cannot overflow an int.
    const qint64 lastByte = count == 0 ? address : qint64(address) + count - 1;
    int first = -1;
    int last = -1;
    for (int row = 0; row <= lastRow_; ++row) {
        const qint64 r = RowAddress(row);
        // A row counts when its bytes r to r + 3 overlap the range. With the list at 0, address 6
        // and count 3 cover bytes 6 to 8, which touch rows 1 and 2.
        if (RowShown(row) && r <= lastByte && r + 3 >= address) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    if (first >= 0)
        rowsChanged(first, last);
}

QString FloatUnit::FormatOne(int b1, int b2, int b3, int b4) const
{
    return morva::FormatOne(b1, b2, b3, b4);
}

bool FloatUnit::RowShown(int row) const
{
    // Scrolling moves the last rows past the end of memory: with last address 249 and the list at
    // 4, row 61 would need bytes 248 to 251 and is hidden.
    return row >= 0 && row <= lastRow_ && RowAddress(row) + 3 <= lastAddress();
}

QString FloatUnit::RowText(int row) const
{
    if (!RowShown(row))
        return QString();
    QByteArray bytes;
    const int a = RowAddress(row);
    // A failed read gives the same empty text as a hidden row.
    if (!ports_.memory.RecallBytes(a, a + 3, bytes).ok())
        return QString();
    return textOf(bytes);
}

void FloatUnit::ShowFloatVariables()
{
    rowsChanged(0, lastRow_);
}

// Checks no limits itself; the callers test them first. It returns true so that they can join the
// test and the move in one expression.
bool FloatUnit::moveTo(int address)
{
    firstRowAddress_ = address;
    ShowFloatVariables();
    return true;
}

bool FloatUnit::ByteUp()
{
    // The list may start no later than the last address minus 3, so that row 0 is complete: with
    // last address 249 the highest start is 246.
    return firstRowAddress_ < lastAddress() - 3 && moveTo(firstRowAddress_ + 1);
}

bool FloatUnit::ByteDown()
{
    return firstRowAddress_ > 0 && moveTo(firstRowAddress_ - 1);
}

bool FloatUnit::WordUp()
{
    // Up means towards lower addresses here, the opposite of ByteUp. From a start below 4 nothing
    // moves, so the start is never negative.
    return firstRowAddress_ >= 4 && moveTo(firstRowAddress_ - 4);
}

bool FloatUnit::WordDown()
{
    // The new start is tested, not the present one: with last address 249, a start of 242 moves to
    // 246 but 243 stays.
    return firstRowAddress_ + 4 <= lastAddress() - 3 && moveTo(firstRowAddress_ + 4);
}

QString FloatUnit::NormaliseText(const QString& text)
{
    return NormaliseFloatText(text);
}

QString FloatUnit::CommitRow(int row, const QString& text, const QString& textAtFocus)
{
    if (!RowShown(row))
        return QString();
    // A row left as it was keeps its bytes: encoding its text again could change them (the
    // bytes 05 00 00 FF show as "NaN", which encodes otherwise).
    if (text == textAtFocus || !storable(text))
        return RowText(row);
    QString normal = NormaliseFloatText(text);
    ports_.memory.StoreBytes(RowAddress(row), FloatToBytes(normal).toLatin1());
    // The text is read back from memory, so the caller shows what the bytes now hold and not what
    // was typed.
    return RowText(row);
}

QString FloatUnit::RowCaption(int row) const
{
    const int a = RowAddress(row);
    const QList<DataMemoryLabel>& labels = ports_.labels.DataMemoryLabels();
    // The label list is indexed by address, so a row takes the label of its first byte; a row at
    // address 8 without one is called "FP 8".
    const QString name = a >= 0 && a < labels.size() ? labels.at(a).label : QString();
    return name.isEmpty() ? QStringLiteral("FP ") + QString::number(a) : name;
}

} // namespace morva
