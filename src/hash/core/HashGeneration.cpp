#include "hash/core/HashGeneration.h"
#include "hash/core/HashViSiDriver.h"
#include "shell/core/LineTags.h"
#include "shell/core/NewLine.h"

namespace morva {

QString HashCommandNotAvailableText(const QString& word)
{
    return QStringLiteral("The hash command #") + word
        + QStringLiteral(" cannot be translated: this version of Morva/PC does not expand hash commands yet.") + NewLine
        + QStringLiteral("Only #INCLUDE, #IF, #ELSEIF, #ELSE, #ENDIF and NAME #EQU value lines can be used.");
}

int EmitHashSupportCode(HashGenerationState& state, CodeSink& out)
{
    if (state.SupportCodeDone)
        return 0;
    state.SupportCodeDone = true;

    // The panel event code and the serial display driver add their parts here.
    AppendViSiDriverBlocks(state);
    if (!state.InsertedCode.isEmpty())
        state.InsertedCode = AddHashLineTag(QStringLiteral(";***************  Automatically inserted executable code **********************"))
            + NewLine + state.InsertedCode + NewLine;
    if (state.SaveXWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveX:     defBYTE     1")) + NewLine;
    if (state.SaveYWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveY:     defBYTE     1")) + NewLine;
    if (state.SaveWWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveW:     defFLOAT    1")) + NewLine;

    out.PrependText(state.TaskLaunchLines);
    out.AppendText(state.InsertedCode + NewLine);
    return 0;
}

} // namespace morva
