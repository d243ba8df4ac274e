/*
 * Models both directions of a serial line as byte buffers with fixed limits. Transmitted bytes go
 * to display_, or to hold_ while frozen, and unfreezing joins the two; followDisplay must run
 * after each change of display_ so that the scroll bar matches its length. Bytes to receive go
 * from an entry box into rx_, and the reading methods take them from its front. The two
 * notification methods tell the view which side to redraw.
 */
#include "peripherals/devices/core/SimSerialPort.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"

#include <algorithm>

namespace morva {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void SimSerialPort::AttachView(SimSerialView* view)
{
    view_ = view;
    transmittedChanged();
    receivedChanged();
}

PlaceableWindow& SimSerialPort::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void SimSerialPort::transmittedChanged()
{
    if (view_)
        view_->TransmittedChanged();
}

void SimSerialPort::receivedChanged()
{
    if (view_)
        view_->ReceivedChanged();
}

int SimSerialPort::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case SioLoadSettings:
        LoadSettingsRequest(*this, args);
        break;
    case SioSaveSettings:
        SaveSettingsRequest(*this, args);
        break;
    case SioTransmitText:
        // The text is taken from index 1 of the arguments, so the caller must supply it there;
        // Latin-1 gives one byte per character.
        TransmitText(args.at(1).toLatin1());
        break;
    default:
        break;
    }
    return 0;
}

void SimSerialPort::LoadSettings(SettingsReader& section)
{
    RestoreWindowPositionKeepingSize(placement(), section);
    // The window has no settings of its own: whatever follows is reported.
    section.ReadRest([](const QString&, const QString&) { return false; });
}

void SimSerialPort::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
}

// The buffers are emptied before followDisplay, which then finds a length of 0 and puts the scroll
// bar back to its disabled state. The freeze switch, the receive buffer and the entry boxes stay
// as they are.
void SimSerialPort::Reset()
{
    display_.clear();
    hold_.clear();
    counterRed_ = false;
    counterVisible_ = true;
    followDisplay();
    transmittedChanged();
}

void SimSerialPort::TransmitText(const QByteArray& bytes)
{
    if (frozen_) {
        // While frozen the oldest held bytes give way: 95 held and 10 sent leave the last 100, so
        // the first 5 are lost.
        hold_ = (hold_ + bytes).right(HoldLimit);
    } else {
        // The display is cut only once it has reached its limit, so it may pass it by one
        // transmission's length until the next one.
        const bool full = TxCount() >= DisplayLimit;
        display_ += bytes;
        if (full)
            display_ = display_.right(DisplayLimit);
        followDisplay();
    }
    transmittedChanged();
}

void SimSerialPort::AddDummyTxChar()
{
    TransmitText(QByteArray(1, char(testCharCode_)));
    testCharCode_ = (testCharCode_ + 1) % 256;
}

void SimSerialPort::followDisplay()
{
    const int length = int(display_.size());
    if (length <= ShownCharacters) {
        // Until it is needed again the bar stands at the newest characters.
        scroll_ = TxScrollBar();
        return;
    }
    scroll_.enabled = true;
    scroll_.minimum = ShownCharacters;
    // A bar at the old maximum follows new text, so this comparison must come before maximum is
    // updated. With 25 characters in view range 20 to 25, a bar at 25 moves to 30 when 5 arrive,
    // while one at 22 stays.
    if (scroll_.position == scroll_.maximum)
        scroll_.position = length;
    scroll_.maximum = length;
    // The display can also shrink when it is cut, which may leave the position past the new end.
    scroll_.position = std::clamp(scroll_.position, scroll_.minimum, scroll_.maximum);
}

void SimSerialPort::ScrollTo(int position)
{
    if (!scroll_.enabled)
        return;
    scroll_.position = std::clamp(position, scroll_.minimum, scroll_.maximum);
    transmittedChanged();
}

namespace {

QByteArray shownBytes(const QByteArray& display, const TxScrollBar& scroll)
{
    if (!scroll.enabled)
        return display;
    // The position marks the end of the view: at 45, the characters at indexes 25 to 44 are shown.
    return display.mid(scroll.position - SimSerialPort::ShownCharacters, SimSerialPort::ShownCharacters);
}

} // namespace

QString SimSerialPort::TxHexText() const
{
    return HexToAsciiString(shownBytes(display_, scroll_));
}

QString SimSerialPort::TxAsciiText() const
{
    QString text;
    for (const char c : shownBytes(display_, scroll_)) {
        // Through quint8, bytes from 128 up give positive codes whether or not char is signed, and
        // so become dots.
        const int code = quint8(c);
        text += u' ';
        text += (code < 32 || code > 127) ? QChar(183) : QChar(code);
        text += u' ';
    }
    return text;
}

void SimSerialPort::ToggleFreeze()
{
    frozen_ = !frozen_;
    if (frozen_) {
        led_ = SerialLed::Red;
    } else {
        led_ = SerialLed::Green;
        // Held text is newer than the display and goes behind it; the joined text is cut to the
        // last 1000 characters at once.
        display_ = (display_ + hold_).right(DisplayLimit);
        hold_.clear();
        followDisplay();
    }
    transmittedChanged();
}

// A hidden counter is just shown again, so a blink takes two calls. The total includes held
// characters: from 901 to 999 it blinks in its present colour, and from 1000 it turns red as well.
void SimSerialPort::BlinkCounter()
{
    if (!counterVisible_) {
        counterVisible_ = true;
    } else {
        const int total = TxCount();
        if (total >= DisplayLimit) {
            counterRed_ = true;
            counterVisible_ = false;
        } else if (total > 900) {
            counterVisible_ = false;
        } else if (total < 900) {
            counterRed_ = false;
        }
    }
    transmittedChanged();
}

void SimSerialPort::BlinkLed()
{
    if (!frozen_)
        return;
    // Below the hold limit the LED is set to steady red, so it cannot remain black once blinking
    // stops.
    if (hold_.size() < HoldLimit)
        led_ = SerialLed::Red;
    else
        led_ = led_ == SerialLed::Red ? SerialLed::Black : SerialLed::Red;
    transmittedChanged();
}

int SimSerialPort::COMRX_FindXInBuf(int code) const
{
    const qsizetype at = rx_.indexOf(char(code));
    // The range check is needed because char(code) drops the higher bits: 321 would otherwise find
    // "A" (65). As the buffer holds at most 100 bytes, 255 cannot be a real position.
    return at < 0 || code < 0 || code > 255 ? 255 : int(at);
}

void SimSerialPort::DeleteXCharacters(int count)
{
    if (count <= 0)
        return;
    if (count < rx_.size())
        rx_.remove(0, count);
    else
        rx_.clear();
    receivedChanged();
}

int SimSerialPort::ComRx_ReadOne()
{
    if (rx_.isEmpty())
        return -1;
    const int code = quint8(rx_.at(0));
    rx_.remove(0, 1);
    receivedChanged();
    return code;
}

int SimSerialPort::ComRx_Peek(int position) const
{
    return position >= 0 && position < rx_.size() ? quint8(rx_.at(position)) : -1;
}

// Takes a number from the front of the buffer, looking at no more than count characters. From
// "12.5 7" it returns "12.5" and leaves " 7" behind. What was passed over is removed even when the
// result is "NaN", as with a lone "-".
QString SimSerialPort::COMRX_fGetNum(int count)
{
    const int limit = std::min(count, int(rx_.size()));
    QString number;
    bool digit = false;
    bool point = false;
    int at = 0;
    for (; at < limit; ++at) {
        const char c = rx_.at(at);
        if (c == ' ') {
            // Leading blanks are passed over; a blank after the number ends it.
            if (number.isEmpty())
                continue;
            break;
        }
        if (c == '+' || c == '-') {
            // A sign only as the very first character.
            if (at != 0)
                break;
        } else if (c == '.') {
            if (point)
                break;
            point = true;
        } else if (isDigit(c)) {
            digit = true;
        } else {
            break;
        }
        number += QLatin1Char(c);
    }
    // The loop stops with at on the character that ended the number, so that one stays for the
    // next read.
    rx_.remove(0, at);
    receivedChanged();
    return digit ? number : QStringLiteral("NaN");
}

// Leading blanks are removed even if no digit follows, and the result is then -1. At most two
// digits are used: " 412" gives 4, then 4 * 16 + 1 = 65, and leaves "2".
int SimSerialPort::ComRx_GetHex()
{
    qsizetype blanks = 0;
    while (blanks < rx_.size() && rx_.at(blanks) == ' ')
        ++blanks;
    rx_.remove(0, blanks);
    int value = -1;
    for (int i = 0; i < 2 && !rx_.isEmpty(); ++i) {
        const int digit = HexDigitValue(QLatin1Char(rx_.at(0)));
        if (digit < 0)
            break;
        value = (value < 0 ? 0 : value * 16) + digit;
        rx_.remove(0, 1);
    }
    receivedChanged();
    return value;
}

// Removes the run of bytes equal to code at the front and returns its length; a code outside 0 to
// 255 matches nothing and gives 0.
int SimSerialPort::COMRX_Trim(int code)
{
    qsizetype n = 0;
    while (n < rx_.size() && quint8(rx_.at(n)) == code)
        ++n;
    rx_.remove(0, n);
    receivedChanged();
    return int(n);
}

// Bits 1 and 2 mean receive buffer full and empty, bits 4 and 8 the same for the holding buffer.
// With both empty the result is 2 + 8 = 10.
int SimSerialPort::COM_Flags() const
{
    int flags = 0;
    if (rx_.size() >= RxLimit)
        flags |= 1;
    if (rx_.isEmpty())
        flags |= 2;
    if (hold_.size() >= HoldLimit)
        flags |= 4;
    if (hold_.isEmpty())
        flags |= 8;
    return flags;
}

void SimSerialPort::SetHexEntry(bool hex)
{
    hexEntry_ = hex;
    receivedChanged();
}

// Code 8 is the backspace, which must pass in both formats for the box to be editable; code 10,
// the line feed, passes in ASCII alone.
bool SimSerialPort::AcceptsEntryKey(QChar typed, bool hex)
{
    const char16_t c = typed.unicode();
    if (c == 8)
        return true;
    if (hex)
        return HexDigitValue(typed) >= 0 || c == u' ';
    return c == 10 || (c >= 32 && c <= 127);
}

// A character that is neither digit nor blank does not end a byte begun: "4-1" gives the single
// byte 0x41, whereas "4 1" gives 0x04 and 0x01.
QByteArray SimSerialPort::ParseHexEntry(const QString& text)
{
    QByteArray bytes;
    int pending = -1; // the first digit of a byte begun
    for (const QChar c : text.trimmed()) {
        const int digit = HexDigitValue(c);
        if (digit >= 0) {
            if (pending < 0) {
                pending = digit;
            } else {
                bytes += char(pending * 16 + digit);
                pending = -1;
            }
        } else if (c == u' ' && pending >= 0) {
            bytes += char(pending);
            pending = -1;
        }
    }
    // A last single digit still counts: "414" gives 0x41 and 0x04.
    if (pending >= 0)
        bytes += char(pending);
    return bytes;
}

// The box is stored as bytes, not as typed text, so the same data can be shown in the other format
// after a switch.
void SimSerialPort::SetEntryText(int entry, const QString& text)
{
    if (entry < 0 || entry >= EntryCount)
        return;
    entries_.at(std::size_t(entry)) = hexEntry_ ? ParseHexEntry(text) : text.toLatin1();
}

QString SimSerialPort::EntryText(int entry) const
{
    if (entry < 0 || entry >= EntryCount)
        return QString();
    const QByteArray& bytes = entries_.at(std::size_t(entry));
    return hexEntry_ ? HexToAsciiString(bytes) : QString::fromLatin1(bytes);
}

// The box keeps its bytes and can be received again. When the buffer overflows its oldest bytes
// go: 98 waiting and 5 received drop the first 3.
void SimSerialPort::ReceiveEntry(int entry)
{
    if (entry < 0 || entry >= EntryCount)
        return;
    rx_ = (rx_ + entries_.at(std::size_t(entry))).right(RxLimit);
    receivedChanged();
}

void SimSerialPort::ClearReceived()
{
    rx_.clear();
    receivedChanged();
}

QString SimSerialPort::ReceivedText() const
{
    return hexEntry_ ? HexToAsciiString(rx_) : QString::fromLatin1(rx_);
}

void SimSerialPort::Activated()
{
    if (noteShown_)
        return;
    // Set before the message box opens, so that another activation while it is open does not bring
    // up a second note.
    noteShown_ = true;
    const QString text = QStringList{
        QStringLiteral("The Serial I/O window is for use in simulation mode only."),
        QStringLiteral("You simulate received data and monitor \"transmitted\" data."),
        QStringLiteral("Once you move to running your program in real hardware,"),
        QStringLiteral("the Terminal function will interact with your board via"),
        QStringLiteral("the same port as you program the board through."),
        QStringLiteral("You access the Terminal with the SIO button in the Module window."),
    }.join(NewLine);
    MsgBox(text, BoxOkOnly, QStringLiteral("This is a simulation"));
}

} // namespace morva
