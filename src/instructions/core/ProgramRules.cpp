/*
 * Three independent calculations that share no state: where an instruction reaches in data memory,
 * the length stamp of an image, and a board check.
 */
#include "instructions/core/ProgramRules.h"

namespace morva {

std::optional<qint16> EffectiveAddress(qint16 address, bool isIndexed, qint16 scale, const AddressOffsets& offsets)
{
    // Selectors 0, 4 to 7, 14 and 15 fall to the default and keep the address, whatever the scale.
    const int selector = (isIndexed ? 8 : 0) | (offsets.noj ? 4 : 0) | (offsets.iasj ? 2 : 0)
        | (offsets.inTaskQueue ? 1 : 0);
    qint32 offset = 0;
    qint32 multiplier = 1;
    switch (selector) {
    case 1: // in the task queue
        offset = offsets.j;
        break;
    case 2: case 3: case 10: case 11: // "IASJ:" prefix, also on indexed forms
        offset = offsets.i;
        break;
    case 8: case 9: case 12: case 13: // indexed forms, also with "NOJ:"
        offset = offsets.i;
        multiplier = 8;
        break;
    default:
        return address;
    }
    if (scale != 0)
        multiplier = scale;
    const qint32 product = offset * multiplier;
    const qint32 sum = address + product;
    // The product is checked on its own too: address -10000 with an offset of 40000 gives no
    // address, although the sum would fit. Address 100 with I = 3 and multiplier 8 gives 124.
    if (product < -32768 || product > 32767 || sum < -32768 || sum > 32767)
        return std::nullopt;
    return qint16(sum);
}

QByteArray StampImageLength(const QByteArray& image)
{
    // A board image has at least 48 bytes; its last address fits the two bytes.
    if (image.size() < 48 || image.size() - 1 > 0xFFFF)
        return image;
    // One byte already set is enough to keep the field. An image of 300 bytes gets 1 and 43, since
    // 299 is 1 * 256 + 43.
    if (image.at(46) != 0 || image.at(47) != 0)
        return image;
    QByteArray stamped = image;
    const qsizetype last = image.size() - 1;
    stamped[46] = char(last / 256);
    stamped[47] = char(last % 256);
    return stamped;
}

QString CheckBoardRules(const QString& boardName, bool usesAnOut, bool usesObca)
{
    if (boardName.toUpper().contains(QStringLiteral("KEX730")) && usesAnOut && usesObca)
        return QStringLiteral("With an Kex730 you may not have AnOutA/AnoutB in a program and use the OBCA instructions in the same program. Please see the Morva Knowledge Base for more information.");
    return QString();
}

} // namespace morva
