/*
 * Keeps the recent-file list in the profile file. AddRecentFile asks IsInRecentMenu first and,
 * when the answer is false, has ShiftRecentFiles move the old entries down and enter the path at
 * place 1.
 */
#include "editor/core/RecentFiles.h"
#include "editor/core/ProfileFile.h"
#include "shell/core/startup/Folders.h"

namespace morva {

namespace {

const QString NotUsed = QStringLiteral("Not Used");
// A value is read into a buffer of 255 characters, its last one the terminating zero.
constexpr int ValueBufferChars = 254;

QString keyName(int n)
{
    return QStringLiteral("RecentFile") + QString::number(n);
}

} // namespace

QString RecentFilesProfilePath()
{
    return IniFileFolder() + QStringLiteral("DUREZA.INI");
}

void ShiftRecentFiles(const QString& path)
{
    const ProfileFile profile(RecentFilesProfilePath());
    // Runs from 3 down to 1 so that each value is copied before its own key is overwritten: 3 goes
    // to 4, then 2 to 3, then 1 to 2. Counting upwards would spread RecentFile1 over the whole
    // list.
    for (int n = 3; n >= 1; --n) {
        QString value = profile.ReadString(RecentFilesSection, keyName(n), NotUsed).left(ValueBufferChars);
        const int zero = int(value.indexOf(QChar(0)));
        if (value.isEmpty() || value.left(8) == NotUsed)
            continue;
        if (zero >= 0)
            value.truncate(zero);
        profile.WriteString(RecentFilesSection, keyName(n + 1), value);
    }
    profile.WriteString(RecentFilesSection, keyName(1), path);
}

bool IsInRecentMenu(const QString& path)
{
    for (int n = 1; n <= 4; ++n) {
        if (path == keyName(n))
            return true;
    }
    return false;
}

void AddRecentFile(const QString& path)
{
    if (!IsInRecentMenu(path))
        ShiftRecentFiles(path);
}

} // namespace morva
