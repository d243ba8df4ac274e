#pragma once
// The translator's own values: what the program uses, the failing line of a translation, the
// names the current document defines, the memory sizes and the flags of a running translation.
// Other subsystems read and change them through the functions below; TranslatorValues() is for
// the translator's own files (and tests). ResetTranslatorState() restores the start-up values
// (tests).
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

// What the program uses, for the board rule: the translator and the simulator note it when they
// meet AnOutA/AnOutB or an OBCA instruction; a rebuilt simulation context forgets both.
bool UsesAnOut();
bool UsesOBCA();
void NoteUsesAnOut();
void NoteUsesOBCA();
void ForgetProgramUses();

// The line the simulator reads last, as the failing line's index.
void SetErrorLineIndex(qint32 index);

// The current document's names are forgotten (a rebuilt simulation context).
void ClearEditorSymbolNames();

// The last usable program-memory address.
qint32 ProgramMemoryTop();
void SetProgramMemoryTop(qint32 address);
// Whether the last translation met NVPOPBYTE.
bool UsesNvPopByte();

} // namespace morva
