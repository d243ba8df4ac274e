#pragma once
// A small sound file for the tests that play one: 0.1 s of silence, 8 kHz, 8-bit mono WAV.
#include <QByteArray>

namespace morva::test {

QByteArray SilentWave();

} // namespace morva::test
