#pragma once
// What the digital I/O tells the parts around it, one small interface each; app/ hands them over
// once (DigitalIO::Connect). A part not handed over hears nothing.
#include "editor/core/ProgramRunFlag.h"
#include "editor/core/TutorialFlags.h"

#include <QByteArray>
#include <QString>

namespace morva {

class ProgramRun;

// The register window's counter: each rising edge of input 7 counts register C down once.
class Input7Counter {
public:
    virtual ~Input7Counter() = default;
    virtual void CountInput7Edge() = 0;
};

// The board link: the output image, 8 outputs a byte, output 0 in bit 0 of the first; and
// whether a board answers (a timed wait then counts real time).
class BoardOutputLink {
public:
    virtual ~BoardOutputLink() = default;
    virtual void SetBoardOutputs(const QByteArray& bits) = 0;
    virtual bool BoardConnected() const = 0;
};

// The current program's symbols, brought up to date before a point's name is shown.
class IoSymbolRefresh {
public:
    virtual ~IoSymbolRefresh() = default;
    virtual void RefreshSymbols() = 0;
};

struct DigitalIOLinks {
    Input7Counter* counter = nullptr;
    BoardOutputLink* board = nullptr;
    IoSymbolRefresh* symbols = nullptr;
    // The simulator's run flag: a wait lasts while it is set, and a running program keeps the
    // board's bidirectional points to itself. Without it nothing runs.
    const ProgramRunFlag* run = nullptr;
    // The mini tutorial: while it plays no symbol refresh and no switch hover; it holds the panel
    // rebuild while it changes documents.
    const TutorialStatus* tutorial = nullptr;
    // The program's run: with its "/NoIO" switch the settings never show the window. None: no
    // switches.
    const ProgramRun* programRun = nullptr;
};

// The digital inputs that the analog channels' comparators drive; the digital I/O implements it.
class AnalogDrivenInputs {
public:
    virtual ~AnalogDrivenInputs() = default;
    // Pairs of characters: input number and state (0 off).
    virtual void SetInputsFromAnalog(const QString& pairs) = 0;
    // The channels' links changed: the inputs they drive are taken afresh.
    virtual void RelinkAnalogInputs() = 0;
};

} // namespace morva
