#pragma once
// What a board's identification sets up in the rest of the program, one call per part, made in
// this order by BoardIdentityDecoder. app/ hands over the implementation, which reaches the
// models (and the windows) that answer.
#include <QString>

namespace morva {

class BoardSetup {
public:
    virtual ~BoardSetup() = default;
    // The translator's program memory: pages of 256 bytes, 0 for 256 pages.
    virtual void SetProgramMemorySize(int pages) = 0;
    // The data memory's size code (the identification's byte 4).
    virtual void SetDataMemorySize(int size) = 0;
    // The register window's subroutine stack.
    virtual void SetSubStackSize(int size) = 0;
    // The timers: 100 ms ones and 10 ms ones, in groups.
    virtual void SetTimerGroups(int timers100ms, int timers10ms) = 0;
    // The digital I/O's counts and the board's name.
    virtual void SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName) = 0;
    // The board's dialect; false when this program does not know it.
    virtual bool SetDialect(int dialect) = 0;
    // The analog channels' configuration code.
    virtual void SetAnalogConfiguration(int code) = 0;
    // The size of page 0 of the non-volatile memory, in units of 256 bytes, for the translator
    // and for the NVEM window.
    virtual void SetNvemChipSize(int units) = 0;
    virtual void SetPage0Size(int units) = 0;
};

} // namespace morva
