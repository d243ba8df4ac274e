/*
 * Rewrites a serial instruction so that it names its port; the blank after the mnemonic stays in
 * the head, which gives two blanks before the port.
 */
#include "hash/core/AddressComInstruction.h"

namespace morva {

QString AddressComInstruction(const QString& instruction, const QString& port)
{
    if (port == DefaultSerialPort)
        return instruction;
    const qsizetype blank = instruction.indexOf(u' ');
    const QString head = blank < 0 ? instruction : instruction.left(blank + 1);
    const QString operand = blank < 0 ? QString() : instruction.mid(blank).trimmed();
    QString result = u'a' + head + u' ' + port;
    if (!operand.isEmpty())
        result += u',' + operand;
    return result;
}

} // namespace morva
