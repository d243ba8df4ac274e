#pragma once
// The translator's own values: what the program uses, the failing line of a translation, the
// names the current document defines, the memory sizes, the number of timers a program may
// name, the flags of a running translation and the label table. app/ makes one and hands it to the translator's service and the editor's
// documents, whose symbol services and translations read and write it; other subsystems read and
// change it through TranslatorFlags; a board's identification sets its memory sizes.
#include "translator/core/LabelTable.h"

#include <QSet>
#include <QString>

namespace morva {

class InstructionSet;
class TargetBoard;

struct TranslatorState {
    bool UsesAnOut = false;   // the program uses AnOutA/AnOutB
    bool UsesOBCA = false;    // the program uses the OBCA instructions
    // The number of timers a program may name: TIMER and the other timer instructions accept
    // timers 0 to TimerLimit - 1. The board's eight until the timer bank's groups change it.
    static constexpr int BoardTimers = 8;
    int TimerLimit = BoardTimers;
    // The failing line of a translation: its index in the text being read (the preprocessed
    // text, or the file the preprocessor was reading), and its number in its own source file.
    qint32 ErrorLineIndex = 0;
    qint32 ErrorSourceLine = 0;
    // The line the translator or the simulator read last: an error box about a line names the
    // line and file of its tag (LineErrorBox).
    QString CurrentLineText;
    // Upper-case names the current document defines (definitions, NVEM0 labels and the line
    // labels the label search found): none of them is an address label.
    QSet<QString> EditorSymbolNames;
    QString Nvem0Data; // the NVEM0 page-0 bytes the current document handed out last
    // The translator service's values: the last usable program-memory address and the bytes of
    // the board's NV page-0 chip (set from the settings file and by a board's identity), whether
    // the last translation met NVPOPBYTE, and the flags of a running translation.
    qint32 ProgramMemoryTop = 65535;
    qint32 NvemChipSize = 0;
    bool UsesNvPopByte = false;
    bool AbortRequested = false;    // the user abandoned the running translation
    bool TranslationActive = false; // from the end of preprocessing until the translation ends
    // From the start of a translation or a preprocessor run until it has returned: it reads the
    // open documents while it lets events through, so none of them may close meanwhile.
    bool TranslatorRunning = false;
    // The address labels of the last translation, shared with its callers until the next one.
    LabelTable Labels;
    // The board the program is written for, whose rule a translation checks (app/ hands the
    // instruction set's over); none: no board named.
    const TargetBoard* Board = nullptr;
    // The instruction set whose vocabulary a translation reads (app/ hands the program's over;
    // a translation needs one).
    const InstructionSet* Instructions = nullptr;
};

// The sizes a board reports: program memory in pages of 256 bytes (none, or 0, stands for 256
// pages), the NV page-0 chip in units of 256 bytes.
void SetProgramMemoryPages(TranslatorState& translator, int pages);
void SetNvemChipUnits(TranslatorState& translator, int units);

// What a board can have, each size being one byte of its identification: 1 to 256 pages of
// program memory (the last usable address 255 to 65535) and an NV page-0 chip of up to 255
// units. The settings file gives sizes within these, or none.
inline constexpr qint32 LeastProgramMemoryTop = 1 * 256 - 1;
inline constexpr qint32 LargestProgramMemoryTop = 256 * 256 - 1;
inline constexpr qint32 LargestNvemChipSize = 255 * 256;

// The name of the board the program is written for (Board), empty when there is none.
QString BoardName(const TranslatorState& translator);

// The value of a label for the operand service and the passes: 0 for a name the document
// defines (EditorSymbolNames), the label's address, or -2 when there is none.
qint32 LabelValue(const TranslatorState& translator, const QString& name);

// The error box about the translator's current line (CurrentLineText): the line and file its tag names follow
// the message.
void LineErrorBox(const TranslatorState& translator, const QString& message);

// The question asked when the progress box is closed while a translation runs: Yes abandons the
// translation at its next line. True when the user abandoned it.
bool OfferToAbandonTranslation(TranslatorState& translator);

} // namespace morva
