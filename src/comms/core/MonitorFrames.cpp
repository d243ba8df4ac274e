/*
 * Turns the text typed into the monitor's boxes into link bytes, and keeps its display text
 * bounded. The two parsers read digits up to the first character that is not one; they return
 * nothing and fill in refusal when a limit is exceeded, and otherwise leave refusal untouched.
 */
#include "comms/core/MonitorFrames.h"

#include "comms/core/LinkFrame.h"
#include "comms/core/SerialPortControl.h"
#include "shell/core/text/HexText.h"

#include <QStringList>

namespace morva {

std::optional<QByteArray> MonitorRxFrame(const QString& text, QString& refusal)
{
    const QStringList groups = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (groups.size() > MonitorMostGroups) {
        refusal = QStringLiteral("Rx: more than ") + QString::number(MonitorMostGroups) + QStringLiteral(" bytes");
        return std::nullopt;
    }
    QByteArray body;
    int sum = 0;
    for (const QString& group : groups) {
        int value = 0;
        for (QChar c : group) {
            const int digit = HexDigitValue(c);
            if (digit < 0)
                break;
            // Masking at each digit keeps the last two hex digits, so "1A2" gives A2, and a long
            // group cannot overflow.
            value = (value * 16 + digit) & 0xFF;
        }
        body.append(char(value));
        sum += value;
    }
    // The check byte is the low eight bits of the sum: 80 02 gets 82. It is added before escaping
    // so that it is escaped too, while the delimiters go on afterwards and stay bare.
    body.append(char(sum & 0xFF));
    Escape(body);
    return FrameDelimiter + body + FrameDelimiter;
}

std::optional<QByteArray> MonitorTimerGroups(const QString& box0, const QString& box1, const QString& box2,
                                             QString& refusal)
{
    QByteArray groups;
    for (const QString& box : {box0, box1, box2}) {
        qint64 value = 0;
        const QString digits = QString(box).remove(u' ');
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + c.digitValue();
            // Tested after every digit, so a long run of digits is refused before value can
            // overflow.
            if (value > 255) {
                refusal = QStringLiteral("SetTimers: ") + box.trimmed() + QStringLiteral(" is above 255");
                return std::nullopt;
            }
        }
        groups.append(char(value));
    }
    return groups;
}

void AppendMonitorLines(QString& box, const QString& text)
{
    box += text;
    // The lines are what stands between line ends, the last one after the last end.
    qsizetype excess = box.count(u'\n') - (MonitorMostLines - 1);
    if (excess <= 0)
        return;
    // Finds the end of the last surplus line first, so that the text is shifted only once.
    qsizetype cut = 0;
    while (excess-- > 0)
        cut = box.indexOf(u'\n', cut) + 1;
    box.remove(0, cut);
}

QString MonitorPortLine(const SerialPortControl& port)
{
    return QStringLiteral("Comm1:  .Open=") + (port.IsOpen() ? QStringLiteral("True") : QStringLiteral("False")) +
           QStringLiteral(" .Settings=") + port.Settings();
}

} // namespace morva
