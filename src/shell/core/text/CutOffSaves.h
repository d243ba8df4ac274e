#pragma once
// A file that is saved in place (one with other hard links, or one the user may write but does
// not own: see FileReplacement) is written over while the program runs. Before it is touched,
// both of its texts lie whole beside it, under names that say whose they are:
//
//     <name>.morva32-<n>-<device>-<inode>.before   the text the file had
//     <name>.morva32-<n>-<device>-<inode>.saving   the text being saved
//
// (or ".morva32-<n>-<device>-<inode>.<role>" alone, where the file's name leaves no room). Each
// carries the program's mark (an extended attribute, where the file system keeps them), and a
// line in the record of saves under way names them; a save whose line cannot be written stops
// before the file is touched. The writer holds a lock on the file and on both kept texts until it
// has removed them. A run killed during the save leaves them.
//
// The next open of that file (by any of its names, in any folder, or through a symbolic link)
// looks at them once their locks are free. The file is never written by the look itself:
//  - the file holds the text being saved: the save was whole; both go, and nothing is told;
//  - anything else is told once, saying what was seen, and both texts are kept beside the file
//    under names to read ("<name>.before-save", "<name>.unfinished-save"). The user chooses:
//    keep the file as it is, or put one of the kept texts back into it (PutBackKeptText), and
//    then the file's present text is kept too, in "<name>.found-at-open".
// Only kept texts the program proves its own (its mark, or the record's line) are renamed or
// removed; a file of the user's under such a name is never touched, and is told only at the open
// of the file its name leads to, under the name it has.
// A text that earlier builds kept (".morva32-<pid>-<n>-<inode>.old") is told once too and renamed
// to a name to read; nothing is written to any file for it.
#include <QByteArray>
#include <QList>
#include <QString>

namespace morva {

enum class KeptRole { Before, Saving };

// The name of a kept text of the file (the path it is saved under, after links). Where the file's
// name leaves no room for it, the short form ".morva32-<n>-<device>-<inode>.<role>" beside it.
QString KeptTextName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role);
// The lowest number for which neither kept text of the file exists.
int FreeKeptTextNumber(const QString& file, quint64 device, quint64 inode);
// Marks a kept text, open as `fd`, as the program's own; false where the file system keeps no mark.
bool MarkKeptText(int fd, quint64 device, quint64 inode, int number);

// The record of saves in place under way (in the per-user data folder): written before the file
// is touched (0 or the errno; a save stops on a failure), and the save's line removed when the
// save ends whole.
int RecordCutOffSave(const QString& file, quint64 device, quint64 inode, int number);
void ForgetCutOffSave(const QString& file, quint64 device, quint64 inode, int number);
// The record's path, for a box that says it could not be written.
QString CutOffSavesRecordPath();

// Renames without ever replacing a file that is there already; 0 or the errno.
int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to);

// Writes the first `upTo` bytes (no more than `size`) of `before` over the file and cuts the file
// to `size`: the old text back over a save's own failed write, in the room the file already has.
// 0 or the errno.
int PutBackText(int before, int file, qint64 upTo, qint64 size);

// What was found of one cut-off save.
struct CutOffSave {
    QString told;    // what was seen, and where the texts are kept
    QString file;    // the file opened, which a choice writes; empty when there is no choice
    QString before;  // the kept text that can be put back, empty when there is none
    QString saving;  // the same, for the text that was being saved
    QString present; // where the file's present text goes when a kept text is put back
    QByteArray seen; // the file's bytes when it was looked at

    bool HasChoice() const { return !file.isEmpty() && (!before.isEmpty() || !saving.isEmpty()); }
    // The box's text: what was told, and the question when there is a choice.
    QString Question() const;
    // The box's buttons: Yes puts back the text before (or the only one offered), No the text
    // being saved (or keeps the file, when only one is offered), Cancel keeps the file.
    int Buttons() const;
    // The kept text the answer puts back; empty for keeping the file as it is.
    QString Chosen(int answer) const;
};

// What became of the cut-off saves of the file opened as `path`, and of those in its folder whose
// file is gone: one for each save. Empty when there is nothing to tell.
QList<CutOffSave> TellCutOffSaves(const QString& path);

// Puts the kept text back into the file, once the file's present text is kept beside it, and only
// while the file still holds what was seen. True when it was put back; *told says what was done.
bool PutBackKeptText(const CutOffSave& save, const QString& kept, QString* told);

// A shared hold on a file against saves in place: while it is held no copy of the program writes
// into the file, and while one writes into it the hold is not granted.
class SaveInPlaceHold {
public:
    explicit SaveInPlaceHold(const QString& path);
    ~SaveInPlaceHold();
    SaveInPlaceHold(const SaveInPlaceHold&) = delete;
    SaveInPlaceHold& operator=(const SaveInPlaceHold&) = delete;
    // True while another copy (or another program that locks it) writes into the file.
    bool Busy() const { return busy_; }
    // Tries again; true when now held (or there is nothing to hold).
    bool Take();
    void Release();

private:
    QString path_;
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace morva
