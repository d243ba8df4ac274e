#pragma once
// The two sound cues of the program and the tutorial's own sounds. Sounds play without
// waiting: a new sound cuts off one still playing. A missing file plays nothing and reports
// nothing.
#include <QString>

namespace morva {

// Plays the sound file through the sound service; nothing when the path names no file.
void PlaySoundFile(const QString& path);
// "error.wav" of the program folder (the tutorial command SOUNDERROR).
void PlayErrorSound();
// "snap.wav" of the program folder (the board link, on a received event with the code 2).
void PlaySnapSound();

} // namespace morva
