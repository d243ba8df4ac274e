/*
 * Builds the two-line message that refuses a hash command by its name and lists the forms that can
 * be used instead.
 */
#include "hash/core/HashGeneration.h"
#include "shell/core/NewLine.h"

namespace morva {

QString HashCommandNotAvailableText(const QString& word)
{
    return QStringLiteral("The hash command #") + word
        + QStringLiteral(" cannot be translated: this version of Morva/PC does not expand hash commands yet.") + NewLine
        + QStringLiteral("Only #INCLUDE, #IF, #ELSEIF, #ELSE, #ENDIF and NAME #EQU value lines can be used.");
}

} // namespace morva
