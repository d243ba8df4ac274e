/*
 * Builds the sound in memory: a 44-byte header with little-endian numbers, then 800 samples at
 * 0x80, the midpoint of unsigned 8-bit sound.
 */
#include "support/SilentWave.h"

namespace morva::test {

QByteArray SilentWave()
{
    const QByteArray samples(800, '\x80');
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xFF)); wav.append(char(v >> 8)); };
    wav += "RIFF";
    // Counts what follows this field: 36 + 800 = 836.
    u32(36 + samples.size());
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    wav += "data";
    u32(samples.size());
    return wav + samples;
}

} // namespace morva::test
