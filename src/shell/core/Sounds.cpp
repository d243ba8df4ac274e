/*
 * Plays a sound file if the path leads to an existing file and otherwise returns silently, so a
 * missing "error.wav" or "snap.wav" costs the user nothing but the sound.
 */
#include "shell/core/Sounds.h"
#include "shell/core/Folders.h"
#include "shell/core/ProgramFolder.h"
#include "shell/core/Services.h"

#include <QFileInfo>

namespace morva {

void PlaySoundFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    const QFileInfo info(LocalPath(path));
    if (!info.isFile())
        return;
    services().sounds->PlaySound(info.absoluteFilePath());
}

void PlayErrorSound()
{
    PlaySoundFile(ProgramFile(QStringLiteral("error.wav")));
}

void PlaySnapSound()
{
    PlaySoundFile(ProgramFile(QStringLiteral("snap.wav")));
}

} // namespace morva
