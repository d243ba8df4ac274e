/*
 * Resolves a path and checks that it names a file before the sound service is reached, so a blank
 * path or a missing file ends quietly; both fixed cues go the same way.
 */
#include "shell/core/services/Sounds.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/ProgramFolder.h"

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
