/*
 * Looks up a recipe under the line's upper-case mnemonic and runs it on an Expansion wrapped
 * around that line; without a recipe the line fails with a message.
 */
#include "translator/core/InstructionExpansions.h"
#include "translator/core/CounterEncodings.h"
#include "translator/core/DisplayEncodings.h"
#include "translator/core/ExpansionSteps.h"
#include "translator/core/QuickLaneEncodings.h"

namespace morva {

namespace {

bool expand(PassTwoLine& line, ExpansionRecipe recipe)
{
    if (recipe == nullptr)
        return line.Fail(QStringLiteral("The instruction ") + line.Mnemonic()
                         + QStringLiteral(" cannot be translated by this version of Morva/PC."));
    Expansion x(line);
    return recipe(x);
}

} // namespace

bool InstructionExpansions::EncodeMacro(PassTwoLine& line)
{
    const QString upper = line.UpperMnemonic();
    ExpansionRecipe recipe = DisplayRecipe(upper);
    // The counter chain is asked only for a name the display chain lacks, so display wins a clash.
    if (recipe == nullptr)
        recipe = CounterRecipe(upper);
    return expand(line, recipe);
}

bool InstructionExpansions::EncodeQuickLane(PassTwoLine& line)
{
    return expand(line, QuickLaneRecipe(line.UpperMnemonic()));
}

} // namespace morva
