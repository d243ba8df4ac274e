#pragma once
// The maker's web site: its address is a setting of its own (empty by default), kept in
// "site.ini" under the per-user settings folder as the line "MakerSiteAddress=...". While it is
// empty, nothing is fetched or opened on line.
#include <QString>

namespace morva {

// Reads the address into State().shell.MakerSiteAddress; a missing file leaves it empty. The
// result is empty, or the message that refuses the file (not an ordinary file, too large).
QString LoadMakerSiteAddress();
QString MakerSiteSettingsPath();

// The site's base address: scheme and host, "https://" when no scheme was given, no trailing
// "/"; empty when no address is set.
QString MakerSiteBase();
// A page of the site (path starting with "/"); empty when no address is set.
QString MakerSitePage(const QString& path);

// While no address is set: logs the page that was asked for, says why in a box and returns
// true (the caller then opens nothing). False when an address is set.
bool ReportNoMakerSite(const QString& page);
QString NoMakerSiteMessage();

} // namespace morva
