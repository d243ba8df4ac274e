#pragma once
// The PanelTalk protocol between a board program and its operator panel, byte by byte. The board
// sends messages: 01, a command letter, the fields separated by 02, and 03. The panel answers
// with replies: an event code, then 04, or 05, data and 04. There is no length, checksum or
// escape: the bytes 01 to 05 never occur inside a field. The hash commands generate the board's
// side; the terminal's panel emulation reads messages and sends replies.
#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

namespace morva {

namespace PanelTalkByte {
inline constexpr char MessageStart = 0x01;
inline constexpr char FieldSeparator = 0x02;
inline constexpr char MessageEnd = 0x03;
inline constexpr char ReplyEnd = 0x04;
inline constexpr char ReplyData = 0x05;
} // namespace PanelTalkByte

// Event codes: one byte. Connect and clock are fixed; every other handler of a program gets the
// next free code from FirstHandlerEvent on, in order of first use.
namespace PanelEvent {
inline constexpr int Connect = 6;
inline constexpr int Clock = 7;
inline constexpr int FirstHandler = 14;
inline constexpr int LastHandler = 254;
} // namespace PanelEvent

// True for the values that are event codes: 6, 7 and 14 to 254.
bool IsPanelEventCode(int code);

// The command letters of the messages (case-sensitive).
enum class PanelLetter : char {
    Print = '@',
    Trace = '!',
    LogText = 'B',
    LogWrite = 'A',
    LogTime = 'C',
    LogDate = 'D',
    LogFileOpen = 'Y',
    LogNewFile = 'Z',
    CursorRelative = 'E',
    Cursor = 'F',
    PushColours = 'G',
    PopColours = 'H',
    PopForeground = 'I',
    PopBackground = 'J',
    Foreground = 'K',
    Background = 'L',
    Colours = 'e',
    Button = 'O',
    Button2 = 'P',
    BarGraph = 'Q',
    ClearScreen = 'R',
    Reset = 'S',
    IntegerInput = 'T',
    HideAllButtons = 'U',
    ScreenWidth = 'V',
    Rulers = 'W',
    Enables = 'X',
    FreezeScreen = 'a',
    DrawImage = 'b',
    SetBounds = 'c',
    Backlight = 'd',
    Font = 'f',
    ImagePath = 'N',
    ColourWheel = 'o',
    SpeakText = 'p',
    SpeakNumber = 'q',
    GetClock = 'r',
    Custom = '}',
};

// One message from the board to the panel.
struct PanelTalkMessage {
    char letter = 0;
    QList<QByteArray> fields; // none: 01, letter, 03

    // The message on the wire.
    QByteArray Encode() const;
    // The message of one frame that starts with 01 and ends with the first 03; none when the
    // bytes are no such frame or hold no letter.
    static std::optional<PanelTalkMessage> Decode(const QByteArray& frame);

    bool operator==(const PanelTalkMessage&) const = default;
};

// One reply from the panel to the board.
struct PanelTalkReply {
    int code = 0;
    bool hasData = false;
    QByteArray data;

    QByteArray Encode() const;
    // The reply of the bytes: a code, then 04 or 05, data and 04 at the end; none otherwise.
    static std::optional<PanelTalkReply> Decode(const QByteArray& bytes);

    // The event of a button without data, a screen width applied.
    static PanelTalkReply Event(int code);
    // A confirmed data entry, a press ("1") or release ("0") of a hold button.
    static PanelTalkReply WithData(int code, const QByteArray& data);
    // The panel's Connect button.
    static PanelTalkReply Connect();
    // The answer to a clock request: YYMMDDHHmmss and the weekday, 0 Monday to 6 Sunday.
    static PanelTalkReply Clock(const QDateTime& now);

    bool operator==(const PanelTalkReply&) const = default;
};

} // namespace morva
