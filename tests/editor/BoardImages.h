#pragma once
// Board images for the editor's tests.
#include <QByteArray>

namespace morva::test {

// A board image: the 48-byte header, whose last two bytes hold the last executable address,
// then the code bytes.
inline QByteArray imageOf(const QByteArray& code)
{
    QByteArray bytes(46, '\0');
    const int last = 48 + int(code.size()) - 1;
    bytes.append(char(last >> 8)).append(char(last & 0xFF)).append(code);
    return bytes;
}

} // namespace morva::test
