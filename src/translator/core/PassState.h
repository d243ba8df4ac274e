#pragma once
// The working record that pass 1, pass 2, the encoders and the end of a translation share.
#include "instructions/core/OperandTypes.h"

#include <QByteArray>
#include <QString>

namespace morva {

class InstructionSet;
class MemoryLabels;
class OperandSymbolSource;
class PreprocessedProgram;
struct TranslatorState;

struct PassState {
    PassState(OperandSymbolSource& symbols, MemoryLabels& labels, TranslatorState& translator,
              const InstructionSet& instructions)
        : Symbols(symbols), Labels(labels), Translator(translator), Instructions(instructions)
    {
    }

    OperandSymbolSource& Symbols; // where names in operands are looked up
    MemoryLabels& Labels;         // the fEQU constants and the Quick-lane alert's note
    TranslatorState& Translator;  // the label table, what the program uses, the abort flag
    const InstructionSet& Instructions; // the vocabulary of the dialect in force
    const PreprocessedProgram* Program = nullptr; // the lines being translated; null for a lone line
    QString FailureMessage;    // the failing line's message for the error box
    qint32 LineResult = 0;     // result of the last line read; NV0SPACE's byte count in pass 2
    qint32 Address = 48;       // the current line's address (page-0 address after NVEM0 in pass 2)
    int ProgressBase = 0;      // 0 in pass 1, 50 in pass 2
    bool AfterNvem0 = false;   // the pass has met the NVEM0 directive
    QString TextOperand;       // text operand or destination of the text checks and encoders
    int TextLength = 0;
    int TextIndex = 0;
    QByteArray LineBytes;      // the bytes of the line being encoded
    int ArgumentStep = 0;      // step of the semaphore operand reader
    bool NvPointerMode = false; // a pointer operand into the page-0 data is being read
    int AnswerCode = 0;        // the answer to the end-of-program question

    // The system symbols !RAZED, !OBCA, !QVRE and !CPU as two bytes each, high byte first.
    QByteArray DisplayDeviceBytes;
    QByteArray CounterDeviceBytes;
    QByteArray QvreDeviceBytes;
    QByteArray ProcessorDeviceBytes;

    // Pass-2 values of one translation.
    OperandType PreviousOperandType = OperandType::None; // of the last line that had a mnemonic
    bool EndsWithoutFallThrough = false; // the last instruction never falls through
    qint32 LastExecutableAddress = 0;  // set by pass 1 at the NVEM0 directive
};

} // namespace morva
