#pragma once
// The translator's own values: what the program uses, the failing line of a translation, the
// names the current document defines, the memory sizes and the flags of a running translation.
// TranslatorValues() is for the translator's own files (and tests); other subsystems read and
// change them through TranslatorFlags, which app/ hands over. ResetTranslatorState() restores
// the start-up values (tests).
#include <QSet>
#include <QString>

namespace morva {

struct TranslatorState {
    bool UsesAnOut = false;   // the program uses AnOutA/AnOutB
    bool UsesOBCA = false;    // the program uses the OBCA instructions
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
    // The translator window's values: the last usable program-memory address and the bytes of
    // the board's NV page-0 chip (set from the settings file and by a board's identity), whether
    // the last translation met NVPOPBYTE, and the flags of a running translation.
    qint32 ProgramMemoryTop = 65535;
    qint32 NvemChipSize = 0;
    bool UsesNvPopByte = false;
    bool AbortRequested = false;    // the user abandoned the running translation
    bool TranslationActive = false; // from the end of preprocessing until the translation ends
};

TranslatorState& TranslatorValues();
void ResetTranslatorState();

// The last usable program-memory address.
qint32 ProgramMemoryTop();
void SetProgramMemoryTop(qint32 address);
// Whether the last translation met NVPOPBYTE.
bool UsesNvPopByte();

// The error box about the current line (CurrentLineText): the line and file its tag names follow
// the message.
void LineErrorBox(const QString& message);

} // namespace morva
