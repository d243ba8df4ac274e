/*
 * Routes one hash line to the generator of its command word and returns that generator's result.
 * Run builds a new writer for each line, so a snapshot never reaches from one line into the next;
 * what lines share lies in the state and the output.
 */
#include "hash/core/HashCommands.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashOpenSerial.h"
#include "hash/core/HashTesting123.h"
#include "hash/core/HashThermistor.h"
#include "hash/core/HashViSi.h"
#include "hash/core/HmiCommands.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

// A null fitter selects the object's own hidden fit, so fitter_ is never null and Run can
// dereference it. A fitter passed in is not owned and must live as long as it is set here.
HashCommands::HashCommands(ThermistorFitter* fitter)
    : fitter_(fitter ? fitter : &hiddenFit_)
{
}

void HashCommands::SetThermistorFitter(ThermistorFitter* fitter)
{
    fitter_ = fitter ? fitter : &hiddenFit_;
}

int HashCommands::Run(const QString& word, QString& theText, const QString& wholeLine, qint32 sourceLine,
                      const QString& fileTrace, HashGenerationState& state, CodeSink& out)
{
    HashCodeWriter writer(state, out);
    if (word == u"TESTING123")
        return doHashTesting123(writer, theText, sourceLine, fileTrace);
    if (word == u"THERMISTOR")
        return doHashThermistor(writer, *fitter_, theText, wholeLine, sourceLine, fileTrace);
    if (word == u"OPEN_SERIAL")
        return doHashOpenSerial(writer, theText, sourceLine, fileTrace);
    if (word == u"4D_VISI")
        return doHash4DVisi(writer, theText, sourceLine, fileTrace);
    if (word == u"HMI" || word == u"HMI_DISP")
        return doHashHMI(writer, theText, sourceLine, fileTrace);
    if (word == u"HMI_TRACE")
        return doHashHMITrace(writer, theText, sourceLine, fileTrace);
    if (word == u"HMI_LOG")
        return doHashHMILog(writer, theText, sourceLine, fileTrace);
    ErrorBox(QStringLiteral("Unknown Hash command ") + word);
    return -1;
}

} // namespace morva
