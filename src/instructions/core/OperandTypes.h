#pragma once
// The operand types of the vocabulary: how the operand of an instruction or directive is written
// and encoded. The numbers are those of the vocabulary rows (VocabularyRows.inc).
#include <QtGlobal>

namespace morva {

enum class OperandType : qint16 {
    None = 0,               // no operand
    Byte = 1,               // one byte
    Label = 2,              // a program label
    Target = 3,             // an entry of the jump table after a BRANCH-type line
    TimerAndInterval = 4,   // timer,interval; the timer goes into the opcode
    Branch = 5,             // a BRANCH-type line without operand
    ChannelInName = 6,      // the channel is part of the name
    Float = 7,              // a float literal
    ByteAndWord15 = 8,      // b,w with w up to 32767
    Word15 = 9,             // one value up to 32767
    ByteAndLabel = 10,      // b,label
    TwoBytes = 11,          // b,b
    TextToRegister = 12,    // index,"text" into U
    TwoBytesAndLabel = 13,  // b,b,label
    BranchByte = 14,        // a BRANCH-type line with one byte
    SemaphoreAndLabel = 15, // semaphore[,base],label
    Semaphore = 16,         // semaphore[,base]
    LabelAndByte = 17,      // label[,b], then two zero bytes
    WideAndLabel = 18,      // u24,label
    ByteAndWide = 19,       // b,u24
    Wide = 20,              // one 24-bit value
    LabelAndZeros = 21,     // one label, then two zero bytes
    ThreeBytes = 22,        // b,b,b
    PrintedText = 23,       // destination, then a data list printed as text
    PrintByte = 24,         // one byte
    ByteAndWord16 = 25,     // b,w with w up to 65535
    DataByte = 69,          // BYTE: one data byte without opcode
    Address = 96,           // ADDRESS: a label's address
    Definition = 99,        // the definition family (EQU, DEFBYTE ...): listed, no bytes
    Nvem0 = 100,            // the NVEM0 directive
    Nv0fNum = 101,          // page-0 data: a float
    Nv0Byte = 102,          // page-0 data: a data list
    Nv0Text = 103,          // page-0 data: a quoted text
    Nv0Ptr = 104,           // page-0 data: a pointer to a page-0 label
    Pointer = 105,          // a pointer into the page-0 data
    Nv0Space = 106,         // page-0 data: a run of 0xFF bytes
    MarkedWord15 = 109,     // one value up to 32767 with the top bit set
    OptionalByte = 114,     // one byte that may be left out
    Macro = 888,            // a macro form ("!" name): expanded into ordinary instructions
    QuickLane = 999,        // a Quick-lane form ("$" name): expanded likewise
    ByteAndPointer = 1051,  // b,pointer into the page-0 data
    Experimental = 6969,    // an instruction that cannot be translated
    HashCommand = 9991,     // a hash command word
    HashFunction = 9992,    // a hash function word
};

} // namespace morva
