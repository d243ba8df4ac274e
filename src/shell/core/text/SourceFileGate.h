#pragma once
// The rules every reader of a program source keeps, whichever road it reads by (an open in the
// editor, a build script and the sources it lists, the translator's include files):
//  - a file that another copy of the program writes into in place this moment is never read
//    half-written: the reader waits for the save to end (up to 10 s, the event loop running) and
//    reads nothing when it does not end;
//  - a save in place of the file that a run did not finish (CutOffSaves) is told before its text is
//    used: the open asks which text the file keeps; a reader that cannot ask reads nothing and its
//    refusal names the file;
//  - files beside it under the names of its kept texts that the program did not write make the
//    file doubtful (another copy's save of it may have been cut off): the open tells it, and a
//    reader that cannot ask reads nothing while they are there, its refusal naming them;
//  - the text is read while the file is held, so that no save in place starts under the read.
// The waits run the event loop: whatever the caller checked before them it checks again after.
#include "shell/core/text/CutOffSaves.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/SaveInPlaceHold.h"

#include <QString>

#include <functional>

namespace morva {

class SourceFileGate {
public:
    // `shown` names the file in the refusals (the path when empty). `waiting` is told true when a
    // wait begins and false when it ends (the hourglass).
    SourceFileGate(const QString& path, const QString& shown, std::function<void(bool)> waiting = {});

    enum class Reader {
        Opening, // the editor's open: asks about a cut-off save, and the refusals say "not opened"
        Using,   // a reader that cannot ask: a cut-off save of the file refuses it
    };
    // True when the file may be read now: it is held until Release (or the gate's end). False with
    // the Refusal when another copy's save or question outlasted the wait, or a cut-off save of the
    // file keeps a reader that cannot ask from its text.
    bool Pass(Reader reader);
    const QString& Refusal() const { return refusal_; }
    void Release() { hold_.Release(); }

private:
    bool waitForHold();
    bool waitForQuestions(QList<CutOffSave>* found);

    QString path_;
    QString shown_;
    std::function<void(bool)> waiting_;
    SaveInPlaceHold hold_;
    QString refusal_;
};

// A program source read for a reader that cannot ask (the builder, include files), through the
// gate: not read, with the refusal, while another copy saves it or a save of it was cut off.
FileRead ReadSourceText(const QString& path, const QString& shown = QString());

} // namespace morva
