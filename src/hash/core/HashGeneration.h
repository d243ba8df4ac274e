#pragma once
// What the hash commands share with the translator's preprocessor: the code-generation state of
// one preprocessing run, the output they write through EmitCode, and the set of command
// handlers. The preprocessor owns the state and the output; the handlers change them.
#include "shell/core/LineTags.h"

#include <QString>

namespace morva {

// The hash-command state of one preprocessing run, set to these starting values at its start.
struct HashGenerationState {
    QString HMIPort = QStringLiteral("251");
    bool SupportCodeDone = false;
    bool SaveXWanted = false;
    bool SaveYWanted = false;
    bool SaveWWanted = false;
    // Whole tagged lines, each ending in CR LF.
    QString TaskLaunchLines;    // put in front of the program
    QString InsertedCode;       // executable support code, in front of the NVEM0 section
    QString EventCodeStrings;   // NVEM0 data of the panel events
    QString EventPointerTable;
    QString GeneratedNvem0Data; // panel data block and other generated NVEM0 data
    bool Nvem0DataPending = false;
    QString ViSiSearchStrings;  // the serial display's search-string lines
    QString ViSiEventPointers;  // and its event vector lines
    // The panel print line that later print items may join; empty when none is open.
    QString OpenPrintPrefix;
    QString PrintMergeAddress;
};

// The preprocessed output as the generators see it.
class CodeSink {
public:
    virtual ~CodeSink() = default;
    // Appends generated text; a text that ends in CR LF completes a tagged line.
    virtual void EmitCode(const QString& codeLine, qint32 sourceLine, const QString& fileTrace, LineType lineType) = 0;
    // Puts text in front of the output so far, and after it, as it stands (no tag is added).
    virtual void PrependText(const QString& text) = 0;
    virtual void AppendText(const QString& text) = 0;
};

// The handlers of the hash commands other than the translator's own (#IF family, #INCLUDE and
// NAME #EQU value).
class HashCommandSet {
public:
    virtual ~HashCommandSet() = default;
    // Handles one hash line. `word` is the upper-cased command word without "#", `theText` the
    // trimmed rest of the line (consumed), `wholeLine` the line as read. Returns 0, or -1 after
    // the handler has shown its message.
    virtual int Run(const QString& word, QString& theText, const QString& wholeLine, qint32 sourceLine,
                    const QString& fileTrace, HashGenerationState& state, CodeSink& out) = 0;
};

// The stand-in until the hash commands are built: every command fails the translation with a
// message that names it.
class HashCommandsNotBuilt : public HashCommandSet {
public:
    int Run(const QString& word, QString& theText, const QString& wholeLine, qint32 sourceLine,
            const QString& fileTrace, HashGenerationState& state, CodeSink& out) override;
};

// The message of the stand-in for a command word.
QString HashCommandNotAvailableText(const QString& word);

// Writes the support code once per run: the task-launch lines go in front of the output, the
// inserted code (under its banner) and the save-variable definitions after it, then CR LF.
// A second call of the same run does nothing. Always 0.
int EmitHashSupportCode(HashGenerationState& state, CodeSink& out);

} // namespace morva
