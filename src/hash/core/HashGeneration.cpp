#include "hash/core/HashGeneration.h"
#include "instructions/core/LineTags.h"
#include "shell/core/ErrorBox.h"

namespace morva {

namespace {

HashCommandSet* installed = nullptr;

const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString HashCommandNotAvailableText(const QString& word)
{
    return QStringLiteral("The hash command #") + word
        + QStringLiteral(" cannot be translated: this version of Morva/PC does not expand hash commands yet.") + CrLf
        + QStringLiteral("Only #INCLUDE, #IF, #ELSEIF, #ELSE, #ENDIF and NAME #EQU value lines can be used.");
}

int HashCommandsNotBuilt::Run(const QString& word, QString&, const QString&, qint32, const QString&,
                              HashGenerationState&, CodeSink&)
{
    ErrorBox(HashCommandNotAvailableText(word));
    return -1;
}

HashCommandSet& HashCommands()
{
    static HashCommandsNotBuilt standIn;
    return installed ? *installed : standIn;
}

void InstallHashCommands(HashCommandSet* commands)
{
    installed = commands;
}

int EmitHashSupportCode(HashGenerationState& state, CodeSink& out)
{
    if (state.SupportCodeDone)
        return 0;
    state.SupportCodeDone = true;

    // The panel event code and the serial display driver add their parts here.
    if (!state.InsertedCode.isEmpty())
        state.InsertedCode = AddHashLineTag(QStringLiteral(";***************  Automatically inserted executable code **********************"))
            + CrLf + state.InsertedCode + CrLf;
    if (state.SaveXWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveX:     defBYTE     1")) + CrLf;
    if (state.SaveYWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveY:     defBYTE     1")) + CrLf;
    if (state.SaveWWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveW:     defFLOAT    1")) + CrLf;

    out.PrependText(state.TaskLaunchLines);
    out.AppendText(state.InsertedCode + CrLf);
    return 0;
}

} // namespace morva
