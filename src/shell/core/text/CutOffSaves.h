#pragma once
// A file that is saved in place (one with other hard links, or one the user may write but does
// not own: see FileReplacement) is written over while the program runs. Before it is touched,
// both of its texts lie whole beside it, under names that say whose they are:
//
//     <name>.morva32-<n>-<device>-<inode>.before   the text the file had
//     <name>.morva32-<n>-<device>-<inode>.saving   the text being saved
//
// The writer holds a lock on both (flock) until it has removed them. A run killed during the save
// leaves them. The next open of that file (by any of its names, in any folder, or through a
// symbolic link; a record of saves under way in the per-user data folder finds them from another
// folder, while the file's recorded name still leads to the file opened) looks at them once their
// locks are free:
//  - the file holds the text being saved: the save was whole; both go;
//  - the file holds the text being saved up to one point and the old text after it (the state
//    that a cut-off write leaves, which no later write can): the old text is put back and the
//    text being saved is kept;
//  - anything else (a later save, another program's edit): nothing is written to the file, and
//    both texts are kept.
// A kept text is tied to its file by the file's name in the folder as well as its device and
// inode: one whose file is gone, or whose name leads to another file now, is never offered for
// another file; it is told once. What is kept is renamed to a name to read
// ("<name>.before-save", "<name>.unfinished-save", with as much of the name as fits), which no
// later open tells again. A text that earlier builds kept (".morva32-<pid>-<n>-<inode>.old") is told
// once too and renamed so; nothing is written to any file for it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

enum class KeptRole { Before, Saving };

// The name of a kept text of the file (the path it is saved under, after links). Where the file's
// name leaves no room for it, the short form ".morva32-<n>-<device>-<inode>.<role>" beside it.
QString KeptTextName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role);
// The lowest number for which neither kept text of the file exists.
int FreeKeptTextNumber(const QString& file, quint64 device, quint64 inode);

// The record of saves in place under way (in the per-user data folder), by which a cut-off is
// found from any folder the file is opened in, and under the short names: written before the file
// is touched, and the save's line removed when the save ends whole. A record that is missing or
// damaged only fails to find.
void RecordCutOffSave(const QString& file, quint64 device, quint64 inode, int number);
void ForgetCutOffSave(const QString& file, quint64 device, quint64 inode, int number);

// Renames without ever replacing a file that is there already; 0 or the errno.
int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to);

// Writes the first `upTo` bytes (no more than `size`) of `before` over the file and cuts the file
// to `size`: the old text back over a cut-off write, in the room the file already has. 0 or
// the errno.
int PutBackText(int before, int file, qint64 upTo, qint64 size);

// What became of the cut-off saves of the file opened as `path`, and of those in its folder whose
// file is gone: one message a save, naming the files that are kept. Empty when there is nothing.
QStringList TellCutOffSaves(const QString& path);

} // namespace morva
