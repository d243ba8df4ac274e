#pragma once
// The sound plugin's interface, shared by the program and the plugin (morva_sound.so). The program
// loads the plugin at its first sound, so that start-up does not load QtMultimedia and its audio
// libraries.
#include <QObject>
#include <QString>

namespace morva {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the sound file without waiting; a new sound cuts off the one still playing. Without an
    // audio device nothing is heard and nothing is reported.
    virtual void PlayFile(const QString& path) = 0;
};

// The plugin's file in the plugin folder.
inline constexpr char SoundPluginFile[] = "morva_sound.so";

} // namespace morva

// The interface's name and version: a plugin built for another version is refused before it is
// loaded. Raise the version whenever the interface changes.
#define MorvaSoundPlayer_iid "org.morva32.SoundPlayer/1"
Q_DECLARE_INTERFACE(morva::SoundPlayer, MorvaSoundPlayer_iid)
