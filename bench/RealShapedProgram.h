#pragma once
// The program that the translator's benchmarks translate: code shaped like a user's program. Of
// every 64 lines 57 are code (89%): an instruction of every operand family (bytes, labels, the
// jump table, timers, channels, floats, words, semaphores, 24-bit values, texts, the display
// and counter forms, the serial-device and indexed-print families, prefixes), data bytes,
// definitions, non-volatile page-0 data, and a conditional line on an "#EQU" symbol; the rest
// are comments and a blank line. The data memory is defined once, in the include file, as a
// board's few hundred bytes allow. The block repeats with its own names ("@"
// stands for the block's number). Every name of the vocabulary used here is admitted under
// "Anything goes" (dialect -1), the dialect in force when the program starts without settings.
#include <QString>
#include <QStringList>

namespace bench {

inline constexpr int RealShapedDialect = -1;

inline const char* const RealShapedBlock[] = {
    "; Block @: read the inputs, drive the timers and walk the jump table",
    "K@      EQU 5                   ; a constant",
    "S@      EQU 643                 ; an auto-allocated semaphore",
    "P@      EQU 'C000               ; an address",
    "T@      EQU %101",
    "R@      FEQU 2.5                ; a float constant",
    "#IF GT(Limit,20)",
    "Start@: Push                    ; keep X",
    "#ELSE",
    "Start@: LoadX 6",
    "#ENDIF",
    "        LoadX 'FF               ; all bits",
    "        LoadX %101",
    "        LoadX \"A\"",
    "        LoadX K@                ; the block's constant",
    "        iRecall 7",
    "        Recall Count            ; the data byte",
    "        SetTimer 2,195          ; timer 2",
    "        AnInA",
    "        fLoadW 1.5              ; a float",
    "        fLoadQ -2.25",
    "        fLoadW R@               ; a named float",
    "        Branch",
    "        Target Start@",
    "        Target Next@",
    "",
    "        Target Start@",
    "Next@:  GoIfInOn 3,Start@       ; wait for input 3",
    "        GoIfMEQ 3,'84,Start@",
    "        LaunchTask Start@,4",
    "        LoopIfTiming 1000,Start@",
    "        STTest 2,70000",
    "        WaitOnT 5,1000          ; wait for timer 5",
    "        Pause 16777215",
    "        GoIfST 5,Next@",
    "        GoIfSF S@,Next@",
    "        SetS 5,40               ; semaphore 5",
    "        NOJ:LoadX 5",
    "        IASJ:Recall 3",
    "        SetMem 10,'FF",
    "        StringToUV 2,\"AB\"",
    "        IIfPrintWFW 1,2,3",
    "        IIPrintText 5,\"Hi\",7",
    "        IIHexPrintX 9",
    "        PlqCmd0 3,'C000",
    "        OBQC_Clr 2",
    "        TSPGETBYTEH 258",
    "        LaunchTaskJ Next@",
    "        RAZED_SetCur 1,5        ; the display",
    "        RAZED_Text \"Block\"",
    "        OBCA_Mode 3             ; the counter",
    "        NVSetPtr Tbl@           ; the block's table",
    "        GoSub Sub@",
    "        GoTo Start@",
    "; a data byte, an address and the way back",
    "Sub@:   Byte 7",
    "        Address Start@",
    "        Return",
    "; the block's page-0 data, which the preprocessor moves behind the code",
    "Tbl@:   NV0Byte 1,2,3",
    "Txt@:   NV0Text \"Hi\"",
    "Num@:   NV0fNum 1.5",
    "        NV0Ptr Txt@",
    "        NV0Space 2",
};

// The include file of the program.
inline QStringList RealShapedDefinitions()
{
    return {"; the board's inputs and the program's data memory", "Base EQU 1", "Top     EQU 2 ; the last one",
            "Count   DEFBYTE 1", "Big     DEFWORD 2", "Sems    DEFSEM 3"};
}

// The program of at least `lines` lines (whole blocks), which includes "defs.mvt".
inline QStringList RealShapedProgram(int lines)
{
    QStringList p;
    p << "; A program shaped like real ones" << "Limit #EQU 40" << "#INCLUDE File(defs.mvt)";
    for (int block = 0; p.size() < lines; ++block) {
        const QString n = QString::number(block);
        for (const char* line : RealShapedBlock)
            p << QString::fromLatin1(line).replace(u'@', n);
    }
    return p;
}

} // namespace bench
