/*
 * Reads the site address from its settings file into the shared application state and builds page
 * addresses from it on demand. LoadMakerSiteAddress has to run before the other functions can see
 * a stored address, and ReportNoMakerSite is the check to make before opening a page.
 */
#include "shell/core/services/MakerSite.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/FileReadCheck.h"

namespace morva {

QString MakerSiteSettingsPath()
{
    return IniFileFolder() + QStringLiteral("site.ini");
}

QString LoadMakerSiteAddress()
{
    const FileRead file = ReadWholeFile(MakerSiteSettingsPath(), FileKind::Text);
    // Each matching line overwrites the one before, so the last one wins; with no matching line
    // the state keeps what it held.
    for (const QString& line : file.Lines()) {
        if (IniKey(line) == QLatin1String("MakerSiteAddress"))
            State().shell.MakerSiteAddress = IniValue(line).trimmed();
    }
    return file.refusal;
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

QString NoMakerSiteMessage()
{
    return QStringLiteral("This page is on the maker's web site, and no address of that site is set.") + NewLine
        + NewLine + QStringLiteral("To use the on-line pages, put the line MakerSiteAddress=<address> into ")
        + MakerSiteSettingsPath() + QStringLiteral(" and start the program again.");
}

bool ReportNoMakerSite(const QString& page)
{
    if (!MakerSiteBase().isEmpty())
        return false;
    WriteStartupLog(QStringLiteral("No maker's site address: page not opened: ") + page);
    MsgBox(NoMakerSiteMessage(), BoxInformation, QStringLiteral("No web site address"));
    return true;
}

QString MakerSitePage(const QString& path)
{
    const QString base = MakerSiteBase();
    // An empty base gives an empty result rather than a bare path.
    return base.isEmpty() ? QString() : base + path;
}

} // namespace morva
