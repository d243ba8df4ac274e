#pragma once
// The hash commands that the preprocessor hands over: #TESTING123, the panel commands #HMI,
// #HMI_DISP, #HMI_TRACE and #HMI_LOG, and the command words whose generators this version does
// not have yet, which fail the translation with a message.
#include "hash/core/HashGeneration.h"

namespace morva {

class HashCommands : public HashCommandSet {
public:
    int Run(const QString& word, QString& theText, const QString& wholeLine, qint32 sourceLine,
            const QString& fileTrace, HashGenerationState& state, CodeSink& out) override;
};

} // namespace morva
