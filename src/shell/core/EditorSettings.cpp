/*
 * Moves the main window's settings between the shared ShellState and the lines of one settings
 * section. Loading restores the placement first and then hands each line to a callback that picks
 * the field by its key; saving writes the placement and then appends one line per value. Loading
 * sets no defaults, so a key absent from the section leaves its field as it was.
 */
#include "shell/core/EditorSettings.h"
#include "shell/core/AppState.h"
#include "shell/core/SettingsLines.h"
#include "shell/core/NumberConversions.h"
#include "shell/core/WindowPlacement.h"

namespace morva {

namespace {

// A 16-bit value of the section. A number that does not fit leaves the value as it was and is
// reported as the invalid item.
void readInt16(const QString& line, int& target)
{
    if (const auto value = ToInt16(IniNumber(line)))
        target = *value;
    else
        InvalidIniItem() = line;
}

} // namespace

void LoadEditorSettings(PlaceableWindow& mainWindow)
{
    RestoreWindowPosition(mainWindow);

    ShellState& s = State().shell;
    // The callback's result tells whether the key was recognised: true once a branch has matched,
    // even if its value was unusable, and false for an unknown key.
    ReadSettingsSection([&s](const QString& key, const QString& line) {
        const qsizetype eq = line.indexOf(u'=');
        if (key == QLatin1String("AUTOBACKUPINTERVAL")) {
            s.AutoBackupInterval = IniNumber(line);
        } else if (key == QLatin1String("SHOWWHATSNEW")) {
            // The text after the first equals sign is taken as it stands, blanks and further
            // equals signs included. A line without one leaves the field alone.
            if (eq >= 0)
                s.ShowWhatsNew = line.mid(eq + 1);
        } else if (key == QLatin1String("FONTNAME")) {
            if (eq >= 0)
                s.EditorFontName = line.mid(eq + 1);
        } else if (key == QLatin1String("FONTSIZE")) {
            // A size such as 40000 exceeds the 16-bit limit of 32767, so the earlier size stays
            // and the line is reported.
            readInt16(line, s.EditorFontSize);
        } else if (key == QLatin1String("FONTBOLD")) {
            readInt16(line, s.EditorFontBold);
        } else if (key == QLatin1String("FONTITALIC")) {
            readInt16(line, s.EditorFontItalic);
        } else if (key == QLatin1String("FONTUNDERLINE")) {
            readInt16(line, s.EditorFontUnderline);
        } else if (key == QLatin1String("FONTSTRIKETHRU")) {
            readInt16(line, s.EditorFontStrikethru);
        } else if (key == QLatin1String("FORECOLOR")) {
            s.EditorForeColor = IniNumber(line);
        } else if (key == QLatin1String("ShowWelcomeForm")) {
            s.WelcomeFormFlag = 1;
        } else if (key == QLatin1String("SHOWWELCOMEMINITUTE")) {
            readInt16(line, s.ShowWelcomeMiniTute);
        } else if (key == QLatin1String("SHOWCONNECTPROMPT")) {
            readInt16(line, s.ShowConnectPrompt);
        } else {
            return false;
        }
        return true;
    });
}

void SaveEditorSettings(const PlaceableWindow& mainWindow)
{
    SaveWindowPosition(mainWindow);

    ShellState& s = State().shell;
    // The start-up value "NO" is replaced by the current version text before it is written, so
    // with "V7.016" the section gets SHOWWHATSNEW with that text. The shared field changes too,
    // not just the saved line. Any other value is written back unchanged.
    if (s.ShowWhatsNew == QLatin1String("NO"))
        s.ShowWhatsNew = s.VersionText;
    AddIniLine(QStringLiteral("SHOWCONNECTPROMPT"), s.ShowConnectPrompt);
    AddIniLine(QStringLiteral("SHOWWELCOMEMINITUTE"), s.ShowWelcomeMiniTute);
    AddIniLine(QStringLiteral("FONTNAME"), s.EditorFontName);
    AddIniLine(QStringLiteral("FONTSIZE"), s.EditorFontSize);
    AddIniLine(QStringLiteral("FONTBOLD"), s.EditorFontBold);
    AddIniLine(QStringLiteral("FONTITALIC"), s.EditorFontItalic);
    AddIniLine(QStringLiteral("FONTUNDERLINE"), s.EditorFontUnderline);
    AddIniLine(QStringLiteral("FONTSTRIKETHRU"), s.EditorFontStrikethru);
    AddIniLine(QStringLiteral("SHOWWHATSNEW"), s.ShowWhatsNew);
    AddIniLine(QStringLiteral("AUTOBACKUPINTERVAL"), QString::number(s.AutoBackupInterval));
}

} // namespace morva
