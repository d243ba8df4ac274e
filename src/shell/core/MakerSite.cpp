/*
 * Reads the maker's site address from its own settings file into the shared state and builds page
 * addresses from it. Loading has to come first, since the builders look only at the state.
 */
#include "shell/core/MakerSite.h"
#include "shell/core/AppState.h"
#include "shell/core/Folders.h"
#include "shell/core/SettingsLines.h"
#include "shell/core/TextFiles.h"

namespace morva {

QString MakerSiteSettingsPath()
{
    return IniFileFolder() + QStringLiteral("site.ini");
}

void LoadMakerSiteAddress()
{
    bool ok = false;
    const QStringList lines = ReadTextLines(MakerSiteSettingsPath(), &ok);
    if (!ok)
        return;
    // When the key stands more than once, the last line wins.
    for (const QString& line : lines) {
        if (IniKey(line) == QLatin1String("MakerSiteAddress"))
            State().shell.MakerSiteAddress = IniValue(line).trimmed();
    }
}

QString MakerSiteBase()
{
    QString site = State().shell.MakerSiteAddress.trimmed();
    if (site.isEmpty())
        return QString();
    if (!site.contains(QLatin1String("://")))
        site.prepend(QStringLiteral("https://"));
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QString MakerSitePage(const QString& path)
{
    const QString base = MakerSiteBase();
    return base.isEmpty() ? QString() : base + path;
}

} // namespace morva
