#include "hash/core/HashCommands.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashTesting123.h"
#include "hash/core/PanelCommands.h"
#include "shell/core/ErrorBox.h"

namespace morva {

int HashCommands::Run(const QString& word, QString& theText, const QString&, qint32 sourceLine, const QString& fileTrace,
                      HashGenerationState& state, CodeSink& out)
{
    HashCodeWriter writer(state, out);
    if (word == u"TESTING123")
        return doHashTesting123(writer, theText, sourceLine, fileTrace);
    if (word == u"HMI" || word == u"HMI_DISP")
        return doHashHMI(writer, theText, sourceLine, fileTrace);
    if (word == u"HMI_TRACE")
        return doHashHMITrace(writer, theText, sourceLine, fileTrace);
    if (word == u"HMI_LOG")
        return doHashHMILog(writer, theText, sourceLine, fileTrace);
    ErrorBox(HashCommandNotAvailableText(word));
    return -1;
}

} // namespace morva
