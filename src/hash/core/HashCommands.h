#pragma once
// The hash commands that the preprocessor hands over: #TESTING123, the panel commands #HMI,
// #HMI_DISP, #HMI_TRACE and #HMI_LOG, #OPEN_SERIAL, #4D_VISI and #THERMISTOR.
#include "hash/core/HashGeneration.h"
#include "hash/core/ThermistorFit.h"

namespace morva {

class HashCommands : public HashCommandSet {
public:
    // The fit of #THERMISTOR runs in `fitter` (the fit window), or hidden when there is none.
    explicit HashCommands(ThermistorFitter* fitter = nullptr);
    void SetThermistorFitter(ThermistorFitter* fitter);

    int Run(const QString& word, QString& theText, const QString& wholeLine, qint32 sourceLine,
            const QString& fileTrace, HashGenerationState& state, CodeSink& out) override;

private:
    HiddenThermistorFit hiddenFit_;
    ThermistorFitter* fitter_;
};

} // namespace morva
