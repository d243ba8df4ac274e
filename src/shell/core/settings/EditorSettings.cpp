#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"

namespace morva {

namespace {

// A 16-bit value of the section. A number that does not fit leaves the value as it was and is
// reported as the invalid item.
void readInt16(SettingsReader& section, const QString& line, int& target)
{
    if (const auto value = ToInt16(IniNumber(line)))
        target = *value;
    else
        section.SetInvalidItem(line);
}

} // namespace

void LoadEditorSettings(PlaceableWindow& mainWindow, EditorPreferenceStore& editor, SettingsReader& section)
{
    RestoreWindowPosition(mainWindow, section);

    ShellState& s = State().shell;
    EditorPreferenceValues e = editor.Preferences();
    section.ReadRest([&s, &e, &section, &mainWindow](const QString& key, const QString& line) {
        const qsizetype eq = line.indexOf(u'=');
        if (key == QLatin1String("AUTOBACKUPINTERVAL")) {
            e.AutoBackupInterval = IniNumber(line);
        } else if (key == QLatin1String("SHOWWHATSNEW")) {
            if (eq >= 0)
                s.ShowWhatsNew = line.mid(eq + 1);
        } else if (key == QLatin1String("FONTNAME")) {
            if (eq >= 0)
                e.EditorFontName = line.mid(eq + 1);
        } else if (key == QLatin1String("FONTSIZE")) {
            readInt16(section, line, e.EditorFontSize);
        } else if (key == QLatin1String("FONTBOLD")) {
            readInt16(section, line, e.EditorFontBold);
        } else if (key == QLatin1String("FONTITALIC")) {
            readInt16(section, line, e.EditorFontItalic);
        } else if (key == QLatin1String("FONTUNDERLINE")) {
            readInt16(section, line, e.EditorFontUnderline);
        } else if (key == QLatin1String("FONTSTRIKETHRU")) {
            readInt16(section, line, e.EditorFontStrikethru);
        } else if (key == QLatin1String("FORECOLOR")) {
            e.EditorForeColor = IniNumber(line);
        } else if (key == QLatin1String("ShowWelcomeForm")) {
            s.WelcomeFormFlag = 1;
        } else if (key == QLatin1String("SHOWWELCOMEMINITUTE")) {
            readInt16(section, line, s.ShowWelcomeMiniTute);
        } else if (key == QLatin1String("SHOWCONNECTPROMPT")) {
            readInt16(section, line, s.ShowConnectPrompt);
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
    editor.SetPreferences(e);
}

void SaveEditorSettings(const PlaceableWindow& mainWindow, const EditorPreferenceStore& editor, SettingsWriter& section)
{
    SaveWindowPosition(mainWindow, section);

    ShellState& s = State().shell;
    const EditorPreferenceValues e = editor.Preferences();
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
    section.Add(QStringLiteral("SCREENSCALE"), SingleText(PixelRatioAt(px(mainWindow.Left()), px(mainWindow.Top()))));
}

} // namespace morva
