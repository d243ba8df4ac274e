/*
 * Turns a word or a help text into a help reference and the address of its help page, and a colour
 * into an instruction-language constant. Opening a page builds on the address function, whose
 * empty result means nothing is opened.
 */
#include "editor/core/EditorHelp.h"
#include "instructions/core/InstructionSet.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

bool KeywordHelpWordFits(int length)
{
    return length >= 1 && length <= 19;
}

QString KeywordHelpReference(const InstructionSet& instructions, const QString& word)
{
    QString mnemonic = word;
    InstructionLookup found;
    // The -2 set before the look-up marks a word without an instruction; the test below reads it
    // back.
    found.opcode = -2;
    instructions.Table().LookupInstruction(mnemonic, found);
    if (found.opcode == -2 || Val(found.helpId) == 0)
        return QString();
    return found.helpId;
}

QString OnlineInstructionHelpAddress(const QString& helpText)
{
    // One-based position of the first blank, 0 without one: "123 ADD" gives 4, so the first 3
    // characters are kept.
    const int blank = int(helpText.indexOf(u' ')) + 1;
    const QString reference = blank >= 2 ? helpText.left(blank - 1) : helpText;
    if (Val(reference) == 0)
        return QString();
    return MakerSitePage(QStringLiteral("/mvh/") + reference + QStringLiteral(".htm"));
}

void OnlineInstructionHelp(const QString& helpText)
{
    const QString address = OnlineInstructionHelpAddress(helpText);
    if (address.isEmpty()) {
        if (Val(helpText) != 0)
            ReportNoMakerSite(QStringLiteral("help for ") + helpText);
        return;
    }
    ShellOpen(address);
}

QString ColourConstantText(const QColor& colour)
{
    const auto pair = [](int v) { return QString::number(v, 16).toUpper().rightJustified(2, u'0'); };
    return u'\'' + pair(colour.red()) + pair(colour.green()) + pair(colour.blue());
}

} // namespace morva
