#pragma once
// The two passes of the assembler over the preprocessed program. Pass 1 gives every line its
// address and every line label its value in the label table, and refuses early what would make
// the sizes unknowable; pass 2 encodes every line into bytes, listed against the line it came
// from, and in the end has the definition table built, so that a definition that no line uses
// fails the translation too. Blank and comment lines are passed over. Each line is read and its
// mnemonic looked up once, by pass 1; pass 2 takes the line as pass 1 left it. Both passes yield to the
// event loop at most every YieldIntervalMs and test the abandon flag every line. A failure is
// kept as a value (Failure) for the error report.
#include "instructions/core/InstructionTable.h"
#include "shell/core/windows/CallArgs.h"
#include "translator/core/InstructionExpansions.h"
#include "translator/core/PassState.h"
#include "translator/core/ProgramImage.h"
#include "translator/core/SourceLineParsing.h"
#include "translator/core/TranslationFailure.h"

#include <QHash>

#include <vector>

namespace morva {

class SpecialEncodings;
class PreprocessedProgram;
class TranslatedDocument;
class TranslationMonitor;

class TranslationPasses {
public:
    enum Outcome : int { Done = 0, Abandoned = 1, Failed = -2 };

    // memoryTop and chipSize are the memory sizes of the run (ProgramMemoryTop, NvemChipSize),
    // taken once when it starts.
    TranslationPasses(const PreprocessedProgram& program, TranslatedDocument& document, TranslationMonitor& monitor,
                      qint32 memoryTop, qint32 chipSize);

    // Empties the label table and enters the system symbols, with their bytes in the pass state.
    void PreloadLabels();
    int PassOne();
    int PassTwo();
    // The size check: the code must end within program memory, code and page-0 data within
    // program memory and the NV page-0 chip. False after the message box.
    bool CheckProgramSize();

    PassState& Pass() { return pass_; }
    const ProgramImage& Image() const { return image_; }
    // The index of the line being handled.
    int CurrentLine() const { return current_; }
    // After a failure: its message (empty when it has been shown) and line.
    const TranslationFailure& Failure() const { return failure_; }
    // True once pass 2 has begun.
    bool PassTwoStarted() const { return passTwoStarted_; }

    // Yield to the event loop at most this often (0: every line).
    int YieldIntervalMs = 20;
    // The expansions of the macro and Quick-lane lines; none: the built-in ones.
    SpecialEncodings* Encodings = nullptr;

private:
    enum LineRead : int { CodeLine, NothingToRead, BadLabel };
    // A line as pass 1 read it, for pass 2: its fields (the mnemonic without its prefix) and what
    // the vocabulary said of its mnemonic.
    struct ReadLine {
        QString label;
        QString mnemonic;
        QString operandText; // the first operand is taken from it again
        // What pass 2 reads of the look-up (InstructionLookup without its texts).
        qint16 opcode = 0;
        qint16 secondByte = 255;
        OperandType operandType = OperandType::None;
        qint16 length = 0;
        char16_t flowChar = 0;
        bool isIndexed = false;
        bool isInstruction = false;
        bool iasjFlag = false;
        bool nojFlag = false;
        qint32 counted = 0; // the bytes pass 1 counted for the line
        LineRead read = NothingToRead;
    };
    LineRead readLine(int index, LineRecord& record);
    // Pass 2's record of the line as pass 1 left it.
    LineRead rereadLine(int index, LineRecord& record, InstructionLookup& entry);
    void keepLine(int index, LineRead read, LineRecord& record, const InstructionLookup& entry, qint32 counted);
    bool abandoned();
    void progress(int index);
    bool passOneLabel(LineRecord& record);
    bool passOneInstruction(LineRecord& record, InstructionLookup& entry);
    bool passTwoLine(LineRecord& record, const InstructionLookup& entry);
    bool fail(const QString& message);
    void showPassedMessage();
    int failed(QString message = QString());
    bool definitionsBuilt();

    const PreprocessedProgram& program_;
    TranslatedDocument& document_;
    TranslationMonitor& monitor_;
    qint32 memoryTop_;
    qint32 chipSize_;
    PassState pass_;
    InstructionExpansions builtInEncodings_;
    ProgramImage image_;
    // Every line as pass 1 read it, in blocks of BlockLines: blocks this small come from the
    // heap's free memory, where one list of all the lines would be mapped afresh, page by page,
    // at every run.
    static constexpr int BlockLines = 512;
    std::vector<std::vector<ReadLine>> lines_;
    QString code_;           // the code text of the line being read
    SharedTexts mnemonics_;  // the mnemonics read, shared by the lines that name them
    // Pass 1's look-ups by the mnemonic as written: what was found and the mnemonic without
    // its prefixes.
    struct KnownMnemonic {
        InstructionLookup entry;
        QString mnemonic;
    };
    static constexpr qsizetype MaxKnownMnemonics = 4096;
    QHash<QString, KnownMnemonic> lookups_;
    TranslationFailure failure_;
    int current_ = 0;
    qint32 counted_ = 0; // pass 2: the bytes pass 1 counted for the current line
    int shownProgress_ = -1;
    qint64 lastYield_ = 0;
    int linesSinceClock_ = 0;
    bool yielded_ = false;
    bool passTwoStarted_ = false;
};

} // namespace morva
