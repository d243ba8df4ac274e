#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsLines.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/WindowPlacement.h"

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

void LoadEditorSettings(PlaceableWindow& mainWindow, EditorPreferenceStore& editor)
{
    RestoreWindowPosition(mainWindow);

    ShellState& s = State().shell;
    EditorPreferenceValues e = editor.Preferences();
    ReadSettingsSection([&s, &e](const QString& key, const QString& line) {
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
            readInt16(line, e.EditorFontSize);
        } else if (key == QLatin1String("FONTBOLD")) {
            readInt16(line, e.EditorFontBold);
        } else if (key == QLatin1String("FONTITALIC")) {
            readInt16(line, e.EditorFontItalic);
        } else if (key == QLatin1String("FONTUNDERLINE")) {
            readInt16(line, e.EditorFontUnderline);
        } else if (key == QLatin1String("FONTSTRIKETHRU")) {
            readInt16(line, e.EditorFontStrikethru);
        } else if (key == QLatin1String("FORECOLOR")) {
            e.EditorForeColor = IniNumber(line);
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
    editor.SetPreferences(e);
}

void SaveEditorSettings(const PlaceableWindow& mainWindow, const EditorPreferenceStore& editor)
{
    SaveWindowPosition(mainWindow);

    ShellState& s = State().shell;
    const EditorPreferenceValues e = editor.Preferences();
    if (s.ShowWhatsNew == QLatin1String("NO"))
        s.ShowWhatsNew = s.VersionText;
    AddIniLine(QStringLiteral("SHOWCONNECTPROMPT"), s.ShowConnectPrompt);
    AddIniLine(QStringLiteral("SHOWWELCOMEMINITUTE"), s.ShowWelcomeMiniTute);
    AddIniLine(QStringLiteral("FONTNAME"), e.EditorFontName);
    AddIniLine(QStringLiteral("FONTSIZE"), e.EditorFontSize);
    AddIniLine(QStringLiteral("FONTBOLD"), e.EditorFontBold);
    AddIniLine(QStringLiteral("FONTITALIC"), e.EditorFontItalic);
    AddIniLine(QStringLiteral("FONTUNDERLINE"), e.EditorFontUnderline);
    AddIniLine(QStringLiteral("FONTSTRIKETHRU"), e.EditorFontStrikethru);
    AddIniLine(QStringLiteral("SHOWWHATSNEW"), s.ShowWhatsNew);
    AddIniLine(QStringLiteral("AUTOBACKUPINTERVAL"), PlainNumberText(e.AutoBackupInterval, 15));
}

} // namespace morva
