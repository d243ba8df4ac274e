/*
 * Holds the rules for dialect numbers and carries out a change of dialect. A user's entry becomes
 * a number through DialectFromEntry, IsValidDialect tells whether that number is known, and
 * SelectDialect puts it in force in the instruction set, its followers and the instruction table.
 * SelectDialect does no range check itself, so callers have to test the number first.
 */
#include "instructions/core/Dialects.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"

namespace morva {

bool IsValidDialect(qint64 d)
{
    return (d >= 0 && d <= 29) || d == 100 || d == 101 || d == AnythingGoes;
}

int SubStackSize(int d)
{
    // "Anything goes" is -1 and would fail the comparison, so it is tested by name: 11 gives 4,
    // while 12 and -1 give 6.
    return d >= 12 || d == AnythingGoes ? 6 : 4;
}

// A set rather than readable text: each character's code is a dialect number. It holds 0 to 13 and
// 20 to 99, and its first character is the null character, so it must not be handled as a
// null-terminated string.
QString TspDialectCodes()
{
    QString codes;
    for (int c = 0; c <= 13; ++c)
        codes.append(QChar(c));
    for (int c = 20; c <= 99; ++c)
        codes.append(QChar(c));
    return codes;
}

void SelectDialect(InstructionSet& instructions, int d, DialectFollowers& followers, MemoryLabels& labels)
{
    // Choosing the dialect the table already has does nothing, so the followers are not called and
    // the table is not rebuilt.
    if (d == instructions.TableDialect())
        return;
    // The numbers are set before the followers run, so a follower that asks the instruction set
    // gets the new dialect. The table's contents are rebuilt last.
    instructions.SetTableDialect(d);
    instructions.SetTspDialectSet(TspDialectCodes());
    instructions.SetCurrentDialect(d);

    // The board identities of the board-type list depend on the dialect.
    followers.RebuildBoardTypes();
    followers.SetSubStackSize(SubStackSize(d));

    labels.ForgetQuickLaneAlert();
    BuildInstructionTable(instructions.Table(), d);
}

int CompareDialects(InstructionSet& instructions, const QString& boardDialect, const QString& programDialect)
{
    const qint64 board = NormaliseDialect(IniNumber(boardDialect));
    const qint64 program = NormaliseDialect(IniNumber(programDialect));
    // Recorded before any return, so the board's dialect is kept whatever the comparison gives.
    instructions.SetBoardDialect(int(board));
    if (program == board)
        return 0;
    // Has to come before the generation tests: -1 is below 16 and would otherwise give -2 against
    // a board of 20.
    if (program == AnythingGoes)
        return -1;
    // A board of "Anything goes" counts as one of the older generation.
    if (program < 16 && board >= 16)
        return -2;
    if (program >= 16 && board < 16)
        return -2;
    return -1;
}

QString DialectFieldCaption(int d)
{
    if (d == AnythingGoes)
        return QStringLiteral("D = -1 (Anything goes)");
    return QStringLiteral("D = ") + QString::number(d);
}

QString DialectEntryText(int d)
{
    return d == AnythingGoes ? QStringLiteral("Anything goes") : QString::number(d);
}

qint64 DialectFromEntry(const QString& entry)
{
    const auto d = RoundToInteger(Val(entry));
    // An entry that cannot be rounded to an integer gives -32769, which IsValidDialect refuses.
    if (!d)
        return qint64(-32768) - 1;
    // Turns the words written by DialectEntryText back into -1; the match is exact, including
    // case.
    if (*d == 0 && entry == u"Anything goes")
        return AnythingGoes;
    return *d;
}

QString DialectHelpText()
{
    const QString nl = NewLine;
    const QString q = QStringLiteral("\"");
    return QString(25, u' ') + QStringLiteral("About dialects") + nl + nl
        + q + QStringLiteral("Dialect") + q
        + QStringLiteral(" is the language version, or instruction repertoire, supported by a particular Morva board. ")
        + QStringLiteral("The dialect determines which instructions the board understands.") + nl + nl
        + QStringLiteral("When you connect a board to Morva/PC, Morva/PC will sense its dialect and adjust itself accordingly. ")
        + QStringLiteral("If you don't have a board connected, this window lets you set the dialect manually, so you can still "
                         "work on your program without the target board being available. Just what you need for those long "
                         "plane trips!")
        + nl + nl
        + QStringLiteral("Old 8-bit boards have low-numbered dialects. Newer 32-bit boards will be assigned numbers from ")
        + QString::number(100) + QStringLiteral(" and up. (Some early releases got low numbers.)") + nl + nl
        + QStringLiteral("If you know the dialect number of your target board, enter it now. If you don't know it, but you "
                         "have the board, connect it to find its dialect number. ")
        + QStringLiteral("Otherwise, click the ") + q + QStringLiteral("Anything goes") + q
        + QStringLiteral(" button or enter -1.") + nl + nl
        + QStringLiteral("The current dialect is shown in the lower righthand corner of the edit window. ") + nl + nl
        + QStringLiteral("Hint: Menu selection 'Help>Dialect listing' will show a list of all the instructions in the current "
                         "dialect in your web browser.");
}

} // namespace morva
