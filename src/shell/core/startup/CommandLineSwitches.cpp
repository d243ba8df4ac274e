/*
 * Recognises the program's switches among the command line arguments and builds the text that
 * lists the hidden ones. Hidden names are stored scrambled and turned back whenever one is
 * compared or shown, so storedNames is the one table behind both. Matching is by whole argument
 * and exact case. The CommandLineHas functions pass the question to a ProgramRun over the shared
 * shell state.
 */
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/text/NewLine.h"

#include <QStringList>

#include <array>
#include <vector>

namespace morva {

namespace {

// Byte i of a name is kept as the character's code XOR (0xA5 + 13 * i), modulo 256.
QString unscramble(const std::vector<unsigned char>& stored)
{
    QString plain;
    plain.reserve(qsizetype(stored.size()));
    for (size_t i = 0; i < stored.size(); ++i)
        plain.append(QChar(char16_t(stored[i] ^ ((0xA5 + 13 * i) & 0xFF))));
    return plain;
}

const std::array<std::vector<unsigned char>, 6>& storedNames()
{
    // HiddenSwitchName uses the enumerator's number as the position here, so the rows must keep
    // the order of HiddenSwitch. Each row has its own length, and no end mark is stored.
    static const std::array<std::vector<unsigned char>, 6> names = {{
        {0x8A, 0xFF, 0xC9, 0x9F, 0xBC, 0x85, 0x81, 0x65, 0x79},
        {0x8A, 0xFF, 0xC9, 0x83, 0xBB, 0x8C, 0xBC, 0x75, 0x79},
        {0x8A, 0xFF, 0xC9, 0x82, 0xB6, 0xB5, 0x90, 0x72, 0x6C, 0x77, 0x45, 0x58, 0x24},
        {0x8A, 0xFF, 0xC9, 0x8F, 0xB6, 0x8B, 0x9E, 0x4D, 0x62, 0x74},
        {0x8A, 0xFF, 0xC9, 0x82, 0xB6, 0xB2, 0x9A, 0x74, 0x61, 0x7F},
        {0x8A, 0xFF, 0xC9, 0x87, 0xB0, 0x8A, 0x9F, 0x49, 0x63, 0x73},
    }};
    return names;
}

} // namespace

QString HiddenSwitchName(HiddenSwitch which)
{
    // A number outside the table makes at() throw instead of reading past the end.
    return unscramble(storedNames().at(size_t(which)));
}

bool ArgumentsHold(const QStringList& arguments, const QString& switchText)
{
    // Blanks around the switch text are dropped, but the arguments are compared as they stand. An
    // empty name is refused, or an empty argument would count as a match.
    const QString name = switchText.trimmed();
    return !name.isEmpty() && arguments.contains(name, Qt::CaseSensitive);
}

bool IsKnownSwitch(const QString& argument)
{
    // The list is built once. The blanks around SwitchShowHex must go, since contains compares
    // whole strings.
    static const QStringList plain = {SwitchNoMT, SwitchNoIO, SwitchGoRarOR, SwitchShowHex.trimmed(), SwitchCompTestFile,
                                      SwitchHideTranslation};
    if (plain.contains(argument))
        return true;
    // A hidden switch missing from this list would be taken for a file name by
    // InterpretCommandLine, which would then try to open it.
    for (HiddenSwitch s : {HiddenSwitch::SecretFeatures, HiddenSwitch::ObjectOutput, HiddenSwitch::NoScrambling,
                           HiddenSwitch::CommsMonitor, HiddenSwitch::NoTitle, HiddenSwitch::SettingsReset}) {
        if (argument == HiddenSwitchName(s))
            return true;
    }
    return false;
}

bool CommandLineHas(const QString& text)
{
    // The ProgramRun is made for this one question, so the answer follows the shell state at the
    // time of the call.
    return ProgramRun(State().shell).CommandLineHas(text);
}

bool CommandLineHas(HiddenSwitch which)
{
    return ProgramRun(State().shell).CommandLineHas(which);
}

QString SecretsText()
{
    // The names are put in while the text is built, so a changed table entry shows up here by
    // itself; the blanks after each name are fixed and need adjusting by hand.
    const QStringList lines = {
        QStringLiteral("===== SECRET FUNCTIONS ===="),
        QString(),
        QStringLiteral("Command line arguments"),
        QStringLiteral("(UPPER/lower Case is important)"),
        QString(),
        HiddenSwitchName(HiddenSwitch::SecretFeatures) + QStringLiteral("       Make this window accessible"),
        HiddenSwitchName(HiddenSwitch::ObjectOutput) + QStringLiteral("       Enable .obj and .asm outputs & hex"),
        QStringLiteral("               in .lst file, supress what's new dialog"),
        HiddenSwitchName(HiddenSwitch::NoScrambling) + QStringLiteral("   Disable scrambling in .b1n file and (in future) downloads"),
        HiddenSwitchName(HiddenSwitch::CommsMonitor) + QStringLiteral("       Comms monitor screen"),
        HiddenSwitchName(HiddenSwitch::NoTitle) + QStringLiteral("      Supress Teaser screen"),
        HiddenSwitchName(HiddenSwitch::SettingsReset) + QStringLiteral("     Kills .ini file for debugging"),
        QStringLiteral("/NoVcheck inhibit online version check"),
    };
    QString text;
    // Every line gets its line end, the last one too, and an empty entry becomes a blank line.
    for (const QString& line : lines)
        text += line + NewLine;
    return text;
}

} // namespace morva
