#pragma once
// The fixed and composed texts of the greeting windows: the connection hints, the welcome
// window's read-me text, the backdrop's clock and its slogans.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace morva {

// The connection hints, line by line.
const QStringList& ConnectionHintLines();

// The read-me file the welcome window shows: "readme1.txt" when WelcomeFormFlag is set, else
// "readme.txt", in the program folder.
QString WelcomeReadmePath();
// The welcome window's text: every read-me line followed by CR LF, then the invitation to the
// quick tour (tourCaption is the caption of its button) or, when the tutorials are missing,
// the three warning lines.
QString WelcomeText(const QStringList& readmeLines, bool tutorialsAvailable, const QString& tourCaption);
// What follows the read-me lines: the invitation or the warning.
QString WelcomeTutorialText(bool tutorialsAvailable, const QString& tourCaption);

// "hh:mm:ss", CR LF, "ddd dd mmm", with English day and month names whatever the locale.
QString BackdropClockText(const QDateTime& when);

// The five slogans, and the one drawn for a random number r in [0, 1): Int(r x 5).
const QStringList& Slogans();
QString SloganFor(double r);

} // namespace morva
