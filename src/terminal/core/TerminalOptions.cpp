/*
 * Turns option indexes into the communication settings text and carries the terminal's options to
 * and from their settings section. The caption lists are the single source for the baud and format
 * texts, which are cut out of them by position. Writing and reading share no table of keys, so a
 * key added or renamed on one side has to be changed on the other too. Reading changes the options
 * in place: a value that is refused leaves the earlier one standing.
 */
#include "terminal/core/TerminalOptions.h"

#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"

namespace morva {

const QStringList& BaudCaptions()
{
    // BaudText drops the first two characters of a caption, so the index must stay one digit
    // followed by a colon.
    static const QStringList captions = {
        QStringLiteral("0: 300"),  QStringLiteral("1: 600"),  QStringLiteral("2: 1200"),
        QStringLiteral("3: 2400"), QStringLiteral("4: 4800"), QStringLiteral("5: 9600"),
        QStringLiteral("6:19200"), QStringLiteral("7:38400"),
    };
    return captions;
}

const QStringList& CharCaptions()
{
    static const QStringList captions = {
        QStringLiteral("0: N,8,1"), QStringLiteral("1: E,7,1"), QStringLiteral("2: O,7,1"),
        QStringLiteral("3: E,8,1"), QStringLiteral("4: O,8,1"),
    };
    return captions;
}

QString BaudText(int index)
{
    if (index < 0 || index >= BaudCaptions().size())
        return {};
    // Trimming evens out the two caption styles: "5: 9600" leaves " 9600" and then "9600", while
    // "6:19200" has no space to lose.
    return BaudCaptions().at(index).mid(2).trimmed();
}

QString FormatText(int index)
{
    if (index < 0 || index >= CharCaptions().size())
        return {};
    // Exactly three characters go, digit, colon and space: "2: O,7,1" gives "O,7,1".
    return CharCaptions().at(index).mid(3);
}

QString CommSettingsText(int baudIndex, int charIndex)
{
    // An index with no option adds an empty part but the comma stays, so two bad indexes give ",".
    return BaudText(baudIndex) + u',' + FormatText(charIndex);
}

namespace {

const QString RxFormatKey = QStringLiteral("RXFORMAT");
const QString TxFormatKey = QStringLiteral("TXFORMAT");
const QString TxMsgKey = QStringLiteral("TXMSG");
const QString AsciiValue = QStringLiteral("ASCII");
const QString HexValue = QStringLiteral("HEX");

QString tick(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A format value other than the two known ones is reported; false then.
bool knownFormat(const QString& value)
{
    if (value == AsciiValue || value == HexValue)
        return true;
    MsgBox(QStringLiteral("Bad format specifier in ini file ") + value, BoxOkOnly);
    return false;
}

} // namespace

void WriteTerminalOptions(const TerminalOptions& o, SettingsWriter& section)
{
    // An unchosen view is written as HEX, so it comes back as Hex and no longer as Unchosen.
    section.Add(RxFormatKey, o.rxView == RxView::Ascii ? AsciiValue : HexValue);
    for (int n = 0; n < TransmitLineCount; ++n)
        section.Add(TxMsgKey + QString::number(n), o.txLines[n]);
    section.Add(QStringLiteral("BAUDSELECT"), o.baudIndex);
    section.Add(QStringLiteral("CHARSELECT"), o.charIndex);
    section.Add(QStringLiteral("LOGASCII"), tick(o.logAscii));
    section.Add(QStringLiteral("LOGHEX"), tick(o.logHex));
    section.Add(QStringLiteral("LOGHMI"), tick(o.logHmi));
    section.Add(QStringLiteral("LOGSENT"), tick(o.logSent));
    section.Add(QStringLiteral("HMILOGFOLDER"), o.hmiLogFolder);
    section.Add(QStringLiteral("HMITRACEFILE"), o.hmiTraceFile);
    section.Add(QStringLiteral("ASCIILOGFILE"), o.asciiLogFile);
    section.Add(QStringLiteral("HEXLOGFILE"), o.hexLogFile);
}

void ReadTerminalOptions(TerminalOptions& o, SettingsReader& section)
{
    section.ReadRest([&o](const QString& key, const QString& line) {
        if (key == RxFormatKey) {
            const QString value = IniValue(line);
            if (knownFormat(value))
                o.rxView = value == AsciiValue ? RxView::Ascii : RxView::Hex;
            return true;
        }
        // This value is only checked; no option holds it and WriteTerminalOptions writes no such
        // line.
        if (key == TxFormatKey) {
            knownFormat(IniValue(line));
            return true;
        }
        // Exactly one digit may follow the key, which keeps the array index within 0 to 9:
        // "TXMSG10" is not taken here.
        if (key.startsWith(TxMsgKey) && key.size() == TxMsgKey.size() + 1 && key.back().isDigit()) {
            const int eq = line.indexOf(u'=');
            // The text after the first "=" is kept as it is, later "=" signs and spaces included.
            // With no "=" the position is -1 and the whole line is taken.
            o.txLines[key.back().digitValue()] = line.mid(eq + 1);
            return true;
        }
        const auto index = [&line](int count, int& into) {
            const qint32 value = IniNumber(line);
            if (value < 0 || value >= count)
                return false;
            into = value;
            return true;
        };
        if (key == QLatin1String("BAUDSELECT"))
            return index(BaudOptionCount, o.baudIndex);
        if (key == QLatin1String("CHARSELECT"))
            return index(CharOptionCount, o.charIndex);
        const struct {
            const char* key;
            bool* tick;
        } ticks[] = {{"LOGASCII", &o.logAscii}, {"LOGHEX", &o.logHex}, {"LOGHMI", &o.logHmi}, {"LOGSENT", &o.logSent}};
        for (const auto& t : ticks) {
            // Any number but zero sets the tick, not just the "1" that is written.
            if (key == QLatin1String(t.key)) {
                *t.tick = IniNumber(line) != 0;
                return true;
            }
        }
        const struct {
            const char* key;
            QString* text;
        } texts[] = {{"HMILOGFOLDER", &o.hmiLogFolder}, {"HMITRACEFILE", &o.hmiTraceFile},
                     {"ASCIILOGFILE", &o.asciiLogFile}, {"HEXLOGFILE", &o.hexLogFile}};
        for (const auto& t : texts) {
            if (key == QLatin1String(t.key)) {
                *t.text = IniValue(line);
                return true;
            }
        }
        return false;
    });
}

} // namespace morva
