#pragma once
// #OPEN_SERIAL: each protocol function of the line becomes a 16-byte serial control block in the
// generated NVEM0 data and the set-up instruction that hands it to the board's firmware. Port(n)
// chooses the port for the functions after it on the same line.
#include <QString>

namespace morva {

class HashCodeWriter;

// 0 when the whole line was handled; -1 after its message has been shown.
int doHashOpenSerial(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace);

// Shows why a function name was not taken: the scanner's message of an error-marked name, else
// that the function is unknown to the command.
void ShowHashFunctionRefusal(const QString& name);

// Checks one Port(n) argument list; the port text, or empty after the message has been shown.
QString ReadHashPortArgument(QString& arguments);

} // namespace morva
