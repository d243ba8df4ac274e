#pragma once
// A file that is saved in place (one with other hard links, or one the user may write but does
// not own: see FileReplacement) is written over while the program runs. Before it is touched, a
// line in the record of saves under way names the save (CutOffSaveRecord), and both of its texts
// lie whole beside it, marked as the program's (KeptTexts). The writer holds a lock on the file
// and on both kept texts until it has removed them. A run killed during the save leaves them.
//
// The next open of that file looks at them once their locks are free, by any of its names, in any
// folder, or through a symbolic link: the file is its device and inode. Where the record's name
// no longer leads to it (the file was renamed or moved, or that name of it removed), it is that
// file only when it holds what the save leaves (the one text, the other, or the start of the one
// and the end of the other): a file that merely has the inode number now is not. The file is never
// written by the look itself:
//  - the file holds the text being saved: the save was whole; both go, and nothing is told;
//  - anything else is told, saying what was seen, and both texts get names to read beside the
//    kept ones ("<name>.before-save", "<name>.unfinished-save", second names of the same files).
//    The user chooses: keep the file as it is, or put one of the kept texts back into it
//    (PutBackKeptText), and then the file's present text is kept too, in "<name>.found-at-open".
// The question stays: every open, in any copy of the program, tells it again until the answer has
// been carried out whole (SettleCutOffSave); only then do the kept names go. While one copy asks,
// it holds the kept texts' locks, and an open in another copy waits for the answer.
// Only kept texts that the user's own copies of the program could have written are named again,
// offered or removed: those of the user (or of the file's owner) whose save the user's record or
// the program's mark proves. Kept texts reached by two paths (a folder mounted twice) are one save.
// Any other file under such a name is never touched nor waited for. It is told at the open of the
// file its name leads to, under the name it has, as a file the program did not write, and that
// file as possibly torn (another user's copy, or one whose record and key are lost, may have been
// saving it); a reader that cannot ask reads nothing of that file while they lie beside it. A
// kept text that cannot be read is told as such. Where the file system makes no second name, the
// kept texts are renamed to the names to read before the box names them.
// A text that earlier builds kept (".morva32-<pid>-<n>-<inode>.old") is told once too and renamed
// to a name to read (the user's own, or the file's owner's); nothing is written to any file for it.
#include "shell/core/text/CutOffSaveRecord.h"
#include "shell/core/text/KeptTexts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace morva {

// The kept texts of one cut-off save, open and locked while its question is asked.
struct KeptTextsHeld {
    KeptTextsHeld(const QString& before, const QString& saving) : before(before), saving(saving) {}
    KeptFile before;
    KeptFile saving;
};

// What was found of one cut-off save.
struct CutOffSave {
    QString told;    // what was seen, and where the texts are kept
    QString file;    // the file opened, which a choice writes; empty when there is no choice
    QString before;  // the kept text that can be put back, empty when there is none
    QString saving;  // the same, for the text that was being saved
    QString present; // where the file's present text goes when a kept text is put back
    QByteArray seen; // the file's bytes when it was looked at
    bool ofFile = false; // about the file looked at, not another file of its folder
    // Files beside the file looked at under the names of its kept texts that the program cannot
    // prove its own: the file may be torn by a save that another copy did not finish.
    QStringList unproved;

    // What ends the question once the answer is carried out: the save, its kept texts under the
    // names the save gave them (only those proved the program's), and whether this box's answer
    // ends it (a choice, or a notice about a file that is no longer there; not a file that cannot
    // be read this moment).
    CutOffSaveEntry save;
    QString keptBefore;
    QString keptSaving;
    bool endsWithAnswer = false;
    std::shared_ptr<const KeptTextsHeld> held;

    bool HasChoice() const { return !file.isEmpty() && (!before.isEmpty() || !saving.isEmpty()); }
    // The box's text: what was told, and the question when there is a choice.
    QString Question() const;
    // The box's buttons: Yes puts back the text before (or the only one offered), No the text
    // being saved (or keeps the file, when only one is offered), Cancel keeps the file; closing
    // the box keeps it.
    int Buttons() const;
    // What each of those buttons says it does, in their order.
    QStringList ButtonTexts() const;
    // The kept text the answer puts back; empty for keeping the file as it is.
    QString Chosen(int answer) const;
};

// What became of the cut-off saves of the file opened as `path`, and of those in its folder whose
// file is gone: one for each save. Empty when there is nothing to tell, and empty with *asked set
// when another copy of the program is asking about one of them, or saving (the caller waits).
QList<CutOffSave> TellCutOffSaves(const QString& path, bool* asked = nullptr);

// The answer to the question has been carried out: its kept texts lose the names that tell it (the
// names to read stay), and no open tells it again. Nothing for a question that stays.
void SettleCutOffSave(const CutOffSave& save);

} // namespace morva
