#pragma once
// What the hash commands share with the translator's preprocessor: the code-generation state of
// one preprocessing run, the output they write through EmitCode, and the set of command
// handlers. The preprocessor owns the state and the output; the handlers change them.
#include "hash/core/HashArgArray.h"
#include "instructions/core/EquSymbols.h"
#include "shell/core/text/LineTags.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <limits>

namespace morva {

// One registered panel event, from which the support code makes its code string, its entry of
// the pointer table and its target in the event task.
struct HMIEventRecord {
    QString CodeText;   // the code string's bytes as print items, without the final 0
    QString Handler;    // the user's event subroutine
    QString Label;      // base of the target "__" + Label
    qint32 SourceLine = 0;
    QString CodeLabel;  // "__" + Label + "__Code"
    qint32 Kind = 0;    // data to extract first: 0 none, 1 a float, 2 an Int8
    QString Comment;

    bool operator==(const HMIEventRecord&) const = default;
};

// The code-generation bookkeeping of one preprocessing run that a generator may try and undo as
// a whole (SaveGenerationState / RestoreGenerationState). Starting values are those of a new run.
struct GenerationState {
    // Run-time support routines that the generated code calls.
    bool FloatExtractorWanted = false;
    bool Int8ExtractorWanted = false;
    // Registers stored in their save variables in the current hash line, and a recall of W due
    // at its end.
    bool XSaved = false;
    bool YSaved = false;
    bool WSaved = false;
    bool WRestoreDue = false;
    // Estimated bytes on the open panel print line.
    int PanelByteCount = 0;
    bool GpcEmitted = false; // the polynomial calculator has been generated
    int NextEventCode = 0;
    int SerialBlockCount = 0;
    // Save variables that the run uses, defined once by the support code.
    bool SaveXWanted = false;
    bool SaveYWanted = false;
    bool SaveWWanted = false;
    // The last argument list split held a name:value argument (or was blank).
    bool NameValueForm = false;
    QString EventRegistry;
    bool PanelPortChangeable = true;
    QString ClockHandlerName = QString(QChar(0));
    bool ClockBlockDone = false;
    int EventRecordCount = 0;
    bool NewEventCode = false; // the last event registration made a new entry
    bool PanelTraceOn = true;
    bool SupportCodeDone = false;
    bool Nvem0Seen = false; // the program's NVEM0 line has been read
    // Whole tagged lines, each ending in CR LF.
    QString EventTaskText;
    QString EventTargetsText;
    QString TaskLaunchLines;    // put in front of the program
    QString InsertedCode;       // executable support code, in front of the NVEM0 section
    QString EventCodeStrings;   // NVEM0 data of the panel events
    QString EventPointerTable;
    QString GeneratedNvem0Data; // panel data block and other generated NVEM0 data
    // The panel print line that later print items may join; empty when none is open.
    QString OpenPrintPrefix;
    QString PrintMergeAddress;
    int IncludeFileCount = 0;

    bool operator==(const GenerationState&) const = default;
};

// The hash-command state of one preprocessing run, set to these starting values at its start:
// the bookkeeping above and what a generator's undo leaves alone.
struct HashGenerationState : GenerationState {
    QString HMIPort = QStringLiteral("251");
    bool Nvem0DataPending = false;
    int UniqueNameCounter = 0;
    // The event records; only the first EventRecordCount count (an undone attempt leaves
    // records behind the count, which later ones overwrite).
    QList<HMIEventRecord> EventRecords;
    // The serial display's state.
    QString ViSiPort = QStringLiteral("252");
    bool ViSiPortChangeable = true;
    bool ViSiSetFormWanted = false;
    bool ViSiRamWanted = false;
    bool ViSiDriverWanted = false;
    int ViSiEventCount = 0;
    QString ViSiNackHandler;
    QString ViSiSearchStrings;  // the serial display's search-string lines
    QString ViSiEventPointers;  // and its event vector lines
    QString ViSiEventTargets;
    QString ViSiPortFixedBy;          // the 4D function that fixed the display's port
    bool ViSiReceiverWritten = false; // the support code holds the 4D receiver task
    // The coefficient table labels of #THERMISTOR given out in the run.
    QStringList ThermTableLabels;
    // The "#EQU" symbols the run's hash functions resolve names through; none: no symbols.
    const EquSymbolTable* Equ = nullptr;
    const EquSymbolTable& EquSymbols() const
    {
        static const EquSymbolTable none;
        return Equ ? *Equ : none;
    }
    // The arguments of the hash function being generated, as the last split left them.
    HashArgArray Args;
    // The number of the run's next label for generated code (NextUniqueLabel); an undone attempt
    // keeps the labels it gave out.
    qint32 UniqueLabelCounter = 0;

    // A label for generated code that no program line can clash with: "__" and the counter
    // ("__0", "__1", ...), counted from the start of the run.
    QString NextUniqueLabel()
    {
        const QString label = QStringLiteral("__") + QString::number(UniqueLabelCounter);
        if (UniqueLabelCounter < std::numeric_limits<qint32>::max())
            ++UniqueLabelCounter;
        return label;
    }

    bool operator==(const HashGenerationState&) const = default;
};

// A point of the output to cut it back to: its complete lines and the open line after them.
struct CodeSinkMark {
    qsizetype lines = 0;
    QString openText;          // the open line's text so far
    bool atLineStart = true;
    bool linePending = false;  // the open line waits for its tag
    qint32 pendingSource = 0;  // and the tag it gets
    QString pendingTrace;
    LineType pendingType = LineType::Program;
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
    // Where the output stands now, and cutting it back there. Between the two the output only
    // grows at its end.
    virtual CodeSinkMark Mark() = 0;
    virtual void CutBack(const CodeSinkMark& mark) = 0;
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


// Writes the support code once per run: the task-launch lines go in front of the output, the
// inserted code (under its banner) and the save-variable definitions after it, then CR LF.
// A second call of the same run does nothing. Always 0.
int EmitHashSupportCode(HashGenerationState& state, CodeSink& out);

} // namespace morva
