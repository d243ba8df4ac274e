#pragma once
// Serial instructions on a port other than the default: the letter "a" before the mnemonic and
// the port as the first operand ("COMRx_StrFind 1" on port 3 is "aCOMRx_StrFind  3,1").
#include <QString>

namespace morva {

// The default serial port, which keeps the plain form.
inline constexpr QStringView DefaultSerialPort = u"251";

// The instruction (a mnemonic, optionally a blank and its operand) for `port`.
QString AddressComInstruction(const QString& instruction, const QString& port);

} // namespace morva
