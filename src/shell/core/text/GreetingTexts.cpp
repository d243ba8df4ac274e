/*
 * Builds greeting strings and hands them back; nothing here opens a window or reads a file.
 * WelcomeReadmePath only names the read-me, and its lines come back in through WelcomeText, which
 * adds the tutorial part from WelcomeTutorialText. The hints and slogans are constant lists, while
 * the clock text and the slogan choice depend only on their arguments. The one piece of program
 * state read is the flag that picks the read-me.
 */
#include "shell/core/text/GreetingTexts.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/text/NewLine.h"

#include <cmath>

namespace morva {

const QStringList& ConnectionHintLines()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. The empty strings are the blank lines between paragraphs.
    static const QStringList lines = {
        QStringLiteral("===== To connect the PC to your controller: ======"),
        QString(),
        QStringLiteral("Hook it up with a suitable cable or adaptor, then select  menu item .."),
        QString(),
        QStringLiteral("              Connect -> Module window."),
        QString(),
        QStringLiteral("The COM port menu item lets you select which serial port to  use (including USB, which gets mapped as a Virtual COM  port). There's also a button for that in the Module window."),
        QString(),
        QStringLiteral("The Connect button in the Module window will make the  connection to the controller, if the correct COM port is  selected. "),
        QString(),
        QStringLiteral("===== Some more hints to help you get started: ====="),
        QString(),
        QStringLiteral(">> Check out the I/O window, menu item .."),
        QString(),
        QStringLiteral("               Window -> Input/Output"),
        QString(),
        QStringLiteral("and the other debug and simulator windows."),
        QString(),
        QStringLiteral(">> Highlight a key word and hit CTRL+F1 for online help on  that instruction."),
        QString(),
        QStringLiteral(">> Menu item Help -> Dialect listing will give you a web  page with all the instructions for the controller you are  connected to. (Dialect is the term we use for differences in  instruction repertoires between controller models, usually a  consequence of their age). You can configure the dialect in  the File menu."),
        QString(),
        QStringLiteral(">> The mini-tutorials under the Help menu are a good  place to start learning Morva programming."),
    };
    return lines;
}

QString WelcomeReadmePath()
{
    // The flag is read afresh at each call, so a change to it shows in the next path asked for.
    return ProgramFile(State().shell.WelcomeFormFlag != 0 ? QStringLiteral("readme1.txt") : QStringLiteral("readme.txt"));
}

QString WelcomeTutorialText(bool tutorialsAvailable, const QString& tourCaption)
{
    // The invitation ends without a line break, while each of the three warning lines has its own.
    if (tutorialsAvailable)
        return QStringLiteral("Click the \"") + tourCaption
            + QStringLiteral("\" button to launch the Quick Tour Mini Tutorial now.");
    const QString stars(63, u'*');
    return stars + NewLine
        + QStringLiteral("The Mini Tutorial files are missing from your installation. You will not be able to run the "
                         "Mini Tutorials. Please re-install the latest version of Morva/PC.")
        + NewLine + stars + NewLine;
}

QString WelcomeText(const QStringList& readmeLines, bool tutorialsAvailable, const QString& tourCaption)
{
    QString text;
    // The last line gets its break too, so the tutorial text starts on a line of its own; with no
    // read-me lines the result is that text alone.
    for (const QString& line : readmeLines)
        text += line + NewLine;
    return text + WelcomeTutorialText(tutorialsAvailable, tourCaption);
}

QString BackdropClockText(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // Pads to two digits with a zero: 7 gives "07".
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Must come before the table lookups: an invalid date has day of week 0 and month 0, which
    // would index the tables at -1.
    if (!d.isValid() || !t.isValid())
        return QString();
    // Qt counts weekdays from 1 (Monday) to 7 and months from 1 to 12, hence the -1 on both; the
    // tables must keep Monday and January first.
    return two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second()) + NewLine
        + QLatin1String(days[d.dayOfWeek() - 1]) + u' ' + two(d.day()) + u' ' + QLatin1String(months[d.month() - 1]);
}

const QStringList& Slogans()
{
    static const QStringList slogans = {
        QStringLiteral("Should your product contain a Morva?"),
        QStringLiteral("The control system for Original Equipment Manufacturers"),
        QStringLiteral("Give yourself an unfair advantage with Morva"),
        QStringLiteral("Morva, the world's most cost-effective embedded control solution."),
        QStringLiteral("We understand OEMs"),
    };
    return slogans;
}

QString SloganFor(double r)
{
    // Scales r to an index: 0.39 gives 1.95 and so 1. The 5 here and the 4 below follow the length
    // of Slogans() and must change with it.
    int draw = int(std::floor(r * 5));
    if (draw < 0)
        draw = 0;
    // An r of exactly 1 would give 5, one past the last slogan; it takes the last one instead.
    if (draw > 4)
        draw = 4;
    return Slogans().at(draw);
}

} // namespace morva
