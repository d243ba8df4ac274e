/*
 * Keeps a 20-byte register and a one-byte register and turns numbered requests and typed hex
 * digits into changes to them. CallForm unpacks the arguments and hands over to the public
 * methods, which can also be called directly. A change to either register ends in changed(), which
 * tells the attached view to fetch the texts again. The settings and visibility methods work on
 * whatever placement() returns, so they also run with no view attached.
 */
#include "peripherals/devices/core/UVRegisters.h"
#include "peripherals/devices/core/UVRequests.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NumberConversions.h"

#include <algorithm>

namespace morva {

namespace {

// A non-empty text means the write was refused; writers answer an empty string on success.
const QString PastEndOfU = QStringLiteral("Instruction indexes past end of U");

// Answers a null QChar for anything but a hex digit, which the typing methods take as "change
// nothing".
QChar upperHexDigit(QChar typed)
{
    const QChar upper = typed.toUpper();
    return HexDigitValue(upper) >= 0 ? upper : QChar();
}

} // namespace

UVRegisters::UVRegisters() = default;

// A newly attached view is told at once, so it shows the present values; with null, changed() does
// nothing.
void UVRegisters::AttachView(UVView* view)
{
    view_ = view;
    changed();
}

PlaceableWindow& UVRegisters::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void UVRegisters::changed()
{
    if (view_)
        view_->RegistersChanged();
}

int UVRegisters::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case UVResetPeripheral:
        ResetPeripheral();
        return 0;
    case UVLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case UVSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case UVLinkStateChanged:
        LinkStateChanged(int(args.number(1)));
        return 0;
    case UVRememberVisibility:
        RememberVisibility();
        return 0;
    case UVWriteU:
    case UVWriteUSetV: {
        // One byte per character, the reverse of the fromLatin1 that answers UVReadU.
        const QByteArray bytes = args.at(2).toLatin1();
        const QString refusal =
            code == UVWriteU ? WriteU(args.charCode(1), bytes) : WriteUSetV(args.charCode(1), bytes);
        if (refusal.isEmpty())
            return 0;
        // The refusal text overwrites the index argument, so the caller finds the reason in
        // args(1).
        args[1] = refusal;
        return UserError;
    }
    case UVReadU:
        args[3] = QString::fromLatin1(ReadU(args.charCode(1), args.charCode(2)));
        return 0;
    case UVSetV:
        SetV(args.charCode(1));
        return 0;
    case UVGetV:
        return GetV();
    case UVClearU:
        ClearU();
        return 0;
    default:
        return 0;
    }
}

void UVRegisters::ResetPeripheral()
{
    u_.fill(0);
    v_ = 0;
    changed();
}

void UVRegisters::LoadSettings(SettingsReader& section)
{
    PlaceableWindow& window = placement();
    RestoreWindowPositionKeepingSize(window, section);
    visibility_.Remember(window);
}

void UVRegisters::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
}

void UVRegisters::LinkStateChanged(int linkState)
{
    visibility_.LinkStateChanged(placement(), linkState);
}

void UVRegisters::RememberVisibility()
{
    visibility_.Remember(placement());
}

// All or nothing: a write that does not fit leaves U as it was. Index 18 takes 2 bytes (18 + 2 =
// 20) but refuses 3. The sum is made in 64 bits so that a large index cannot overflow.
QString UVRegisters::WriteU(int index, const QByteArray& bytes)
{
    if (index < 0 || qint64(index) + bytes.size() > USize)
        return PastEndOfU;
    std::copy(bytes.cbegin(), bytes.cend(), u_.begin() + index);
    changed();
    return QString();
}

QString UVRegisters::WriteUSetV(int index, const QByteArray& bytes)
{
    const QString refusal = WriteU(index, bytes);
    // V becomes the number of bytes written, 0 to 20, and stays untouched when the write is
    // refused.
    if (refusal.isEmpty())
        SetV(int(bytes.size()));
    return refusal;
}

QByteArray UVRegisters::ReadU(int index, int length) const
{
    if (index < 0 || index >= USize || length <= 0)
        return QByteArray();
    // Reading past the end is cut short, not refused: index 18 with length 5 gives 2 bytes.
    const int n = std::min(length, USize - index);
    return QByteArray(reinterpret_cast<const char*>(u_.data()) + index, n);
}

void UVRegisters::ClearU()
{
    u_.fill(0);
    changed();
}

void UVRegisters::SetV(int value)
{
    // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
    v_ = value & 255;
    changed();
}

QString UVRegisters::UHexText() const
{
    QStringList groups;
    for (const quint8 byte : u_)
        groups.append(Hex2(byte));
    return groups.join(u' ');
}

QString UVRegisters::UAsText() const
{
    QString text;
    for (const quint8 byte : u_)
        text += byte < 32 ? QChar(u'.') : QChar(byte);
    return text;
}

QString UVRegisters::VHexText() const
{
    return Hex2(v_);
}

int UVRegisters::PlaceUCaret(int caret)
{
    caret = std::clamp(caret, 0, LastUCaret);
    // Three positions per byte: 0 first digit, 1 second digit, 2 blank. Caret 2 goes to 3; the
    // last caret, 58, is a digit, so the step never leaves the text.
    return caret % 3 == 2 ? caret + 1 : caret;
}

int UVRegisters::PlaceUCaretAfterLeft(int caret)
{
    caret = std::clamp(caret, 0, LastUCaret);
    return PlaceUCaret(caret % 3 == 2 ? caret - 1 : caret);
}

int UVRegisters::TypeU(int caret, QChar typed)
{
    caret = std::clamp(caret, 0, LastUCaret);
    const QChar digit = upperHexDigit(typed);
    if (digit.isNull() || caret % 3 == 2)
        return PlaceUCaret(caret);
    const int index = caret / 3;
    const int value = HexDigitValue(digit);
    // Replaces one half of the byte and keeps the other: "a" at caret 4 turns byte 1 from 30 to
    // 3A, and the caret goes over the blank at 5 to 6.
    u_[size_t(index)] = quint8(caret % 3 == 0 ? (value << 4) | (u_[size_t(index)] & 0x0F)
                                               : (u_[size_t(index)] & 0xF0) | value);
    changed();
    return PlaceUCaret(caret + 1);
}

int UVRegisters::PlaceVCaret(int caret)
{
    return std::clamp(caret, 0, 1);
}

int UVRegisters::TypeV(int caret, QChar typed)
{
    caret = PlaceVCaret(caret);
    const QChar digit = upperHexDigit(typed);
    if (digit.isNull())
        return caret;
    const int value = HexDigitValue(digit);
    v_ = caret == 0 ? (value << 4) | (v_ & 0x0F) : (v_ & 0xF0) | value;
    changed();
    return PlaceVCaret(caret + 1);
}

} // namespace morva
