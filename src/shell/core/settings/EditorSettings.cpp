/*
 * Carries the main window's settings between the section's lines and two places: the shared shell
 * state and the editor's preference store. Both directions handle the window position first;
 * loading then gets the remaining lines one at a time through a callback, whose false marks a line
 * as invalid. Shell flags change as their lines are read, while editor values gather in a copy
 * that is stored once at the end.
 */
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"

namespace morva {

namespace {

// A 16-bit value of the section. A number that does not fit leaves the value as it was, and the
// line is refused: it becomes the invalid item and is not written back.
bool readInt16(const QString& line, int& target)
{
    const auto value = ToInt16(IniNumber(line));
    if (value)
        target = *value;
    return value.has_value();
}

} // namespace

void LoadEditorSettings(PlaceableWindow& mainWindow, EditorPreferenceStore& editor, SettingsReader& section)
{
    RestoreWindowPosition(mainWindow, section);

    ShellState& s = State().shell;
    // Starting from the current preferences means that a key absent from the section keeps the
    // value it had.
    EditorPreferenceValues e = editor.Preferences();
    section.ReadRest([&s, &e, &mainWindow](const QString& key, const QString& line) {
        const qsizetype eq = line.indexOf(u'=');
        if (key == QLatin1String("AUTOBACKUPINTERVAL")) {
            e.AutoBackupInterval = IniNumber(line);
        } else if (key == QLatin1String("SHOWWHATSNEW")) {
            // Text values are taken as they stand after the first "=", blanks included. A line
            // without "=" changes nothing but still counts as known.
            if (eq >= 0)
                s.ShowWhatsNew = line.mid(eq + 1);
        } else if (key == QLatin1String("FONTNAME")) {
            if (eq >= 0)
                e.EditorFontName = line.mid(eq + 1);
        } else if (key == QLatin1String("FONTSIZE")) {
            // With FONTSIZE=40000, above the 16-bit limit of 32767, the size stays as it was and
            // the false result refuses the line.
            return readInt16(line, e.EditorFontSize);
        } else if (key == QLatin1String("FONTBOLD")) {
            return readInt16(line, e.EditorFontBold);
        } else if (key == QLatin1String("FONTITALIC")) {
            return readInt16(line, e.EditorFontItalic);
        } else if (key == QLatin1String("FONTUNDERLINE")) {
            return readInt16(line, e.EditorFontUnderline);
        } else if (key == QLatin1String("FONTSTRIKETHRU")) {
            return readInt16(line, e.EditorFontStrikethru);
        } else if (key == QLatin1String("FORECOLOR")) {
            e.EditorForeColor = IniNumber(line);
        } else if (key == QLatin1String("ShowWelcomeForm")) {
            // The line's presence is enough; its value is not looked at.
            s.WelcomeFormFlag = 1;
        } else if (key == QLatin1String("SHOWWELCOMEMINITUTE")) {
            return readInt16(line, s.ShowWelcomeMiniTute);
        } else if (key == QLatin1String("SHOWCONNECTPROMPT")) {
            return readInt16(line, s.ShowConnectPrompt);
        } else if (key == QLatin1String("SCREENSCALE")) {
            bool number = false;
            const double scale = IniValue(line).trimmed().toDouble(&number);
            if (!number || !(scale > 0) || scale > 64)
                return false;
            mainWindow.NoteSavedScale(scale);
        } else {
            return false;
        }
        return true;
    });
    // Without this call the editor values read above would be lost, since they exist only in the
    // local copy.
    editor.SetPreferences(e);
}

void SaveEditorSettings(const PlaceableWindow& mainWindow, const EditorPreferenceStore& editor, SettingsWriter& section)
{
    SaveWindowPosition(mainWindow, section);

    ShellState& s = State().shell;
    const EditorPreferenceValues e = editor.Preferences();
    // "NO" is turned into the current version text, in the running state as well as in the file,
    // so the saved mark names the version it was given for.
    if (s.ShowWhatsNew == QLatin1String("NO"))
        s.ShowWhatsNew = s.VersionText;
    section.Add(QStringLiteral("SHOWCONNECTPROMPT"), s.ShowConnectPrompt);
    section.Add(QStringLiteral("SHOWWELCOMEMINITUTE"), s.ShowWelcomeMiniTute);
    section.Add(QStringLiteral("FONTNAME"), e.EditorFontName);
    section.Add(QStringLiteral("FONTSIZE"), e.EditorFontSize);
    section.Add(QStringLiteral("FONTBOLD"), e.EditorFontBold);
    section.Add(QStringLiteral("FONTITALIC"), e.EditorFontItalic);
    section.Add(QStringLiteral("FONTUNDERLINE"), e.EditorFontUnderline);
    section.Add(QStringLiteral("FONTSTRIKETHRU"), e.EditorFontStrikethru);
    section.Add(QStringLiteral("SHOWWHATSNEW"), s.ShowWhatsNew);
    section.Add(QStringLiteral("AUTOBACKUPINTERVAL"), PlainNumberText(e.AutoBackupInterval, 15));
    // The places are pixels of the window system's scale: the scale they were written at, so that
    // a start at another scale places the windows anew.
    const auto px = [](double twips) { return RoundToLong(twips / TwipsPerPixel).value_or(0); };
    // The window's top left corner, turned from twips into whole pixels, picks the point whose
    // pixel ratio is saved. A coordinate too large to convert counts as 0. LoadEditorSettings
    // hands the number back through NoteSavedScale.
    section.Add(QStringLiteral("SCREENSCALE"), SingleText(PixelRatioAt(px(mainWindow.Left()), px(mainWindow.Top()))));
}

} // namespace morva
