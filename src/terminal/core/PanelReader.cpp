/*
 * Cuts the received bytes into messages and hands the fields of each to the function that Bind
 * stored for its letter, while lost input and session ends go to callbacks of their own.
 */
#include "terminal/core/PanelReader.h"

#include "hash/core/PanelTalk.h"

namespace morva {

void PanelReader::Bind(char letter, Operation operation)
{
    // The cast keeps a char above 0x7f, which may be negative, from indexing before the table.
    operations_[static_cast<unsigned char>(letter)] = std::move(operation);
}

void PanelReader::SplitPanelMessages(QByteArray& panelInput)
{
    for (;;) {
        const qsizetype end = panelInput.indexOf(PanelTalkByte::MessageEnd);
        if (end < 0)
            return;
        const QByteArray message = panelInput.left(end + 1);
        // Taken out before it is parsed, so the buffer no longer holds a message while its
        // operation runs.
        panelInput.remove(0, end + 1);
        ParsePanelMessage(message);
    }
}

void PanelReader::PanelInputCut()
{
    if (inputCut_)
        inputCut_();
}

void PanelReader::PanelSessionEnded(bool bytesLost)
{
    if (sessionEnd_)
        sessionEnd_(bytesLost);
}

bool PanelReader::ParsePanelMessage(QByteArray message)
{
    const qsizetype start = message.indexOf(PanelTalkByte::MessageStart);
    if (start < 0) {
        ++refused_;
        return false;
    }
    message.remove(0, start);
    if (message.size() < 3) {
        ++refused_;
        return false;
    }
    const auto letter = static_cast<unsigned char>(message.at(1));
    QByteArray rest = message.mid(2);
    PanelFields fields;
    int n = 1;
    while (!rest.isEmpty()) {
        // All fields are split before the operation is looked up, so a twelfth one stops the
        // message with nothing done.
        if (n > PanelFieldCount) {
            ++refused_;
            return false;
        }
        fields.at(n++) = NextPanelField(rest);
    }
    ++handled_;
    const Operation& operation = operations_[letter];
    if (!operation)
        return true;
    try {
        operation(fields);
    } catch (...) {
        // A failing operation ends only its own message.
    }
    return true;
}

QString PanelReader::NextPanelField(QByteArray& rest)
{
    qsizetype p = rest.indexOf(PanelTalkByte::FieldSeparator);
    if (p < 0)
        p = rest.indexOf(PanelTalkByte::MessageEnd);
    // At least one byte goes each time, which ends the caller's loop. "A", 02, 02, "B", 03 gives
    // "A", an empty field and "B".
    if (p <= 0) {
        rest.remove(0, 1);
        return {};
    }
    const QString field = QString::fromLatin1(rest.left(p));
    rest.remove(0, p + 1);
    return field;
}

} // namespace morva
