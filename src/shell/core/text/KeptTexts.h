#pragma once
// The texts a save in place keeps beside the file before it touches it (see CutOffSaves), and the
// few file operations that the save, the look at an open and the put-back share:
//
//     <name>.morva32-<n>-<device>-<inode>.before   the text the file had
//     <name>.morva32-<n>-<device>-<inode>.saving   the text being saved
//
// or ".morva32-<n>-<device>-<inode>.<role>" alone, where the file's name leaves no room. Each
// carries the program's mark (an extended attribute, where the file system keeps them) from
// before it has that name. Anyone can make a file of such a name, and set an attribute: the mark
// holds, besides the save it names, a sum of that save made with a secret only the user's own
// copies of the program read ("KeptTexts.key" in the per-user data folder, mode 0600). A key file
// of any other kind, owner or mode is never read; the next mark moves it aside and makes a new one.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace morva {

enum class KeptRole { Before, Saving };

// The name of a kept text of the file (the path it is saved under, after links). Where the file's
// name leaves no room for it, the short form ".morva32-<n>-<device>-<inode>.<role>" beside it.
QString KeptTextName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role);
// The same in the form asked for, whether it fits or not: to find what a save made.
QString KeptTextNameIn(const QString& file, quint64 device, quint64 inode, int number, KeptRole role, bool shortForm);
// The lowest number for which neither kept text of the file exists.
int FreeKeptTextNumber(const QString& file, quint64 device, quint64 inode);
// Marks a kept text, open as `fd`, as the program's own; false where the file system keeps no mark
// (or the secret cannot be made).
bool MarkKeptText(int fd, quint64 device, quint64 inode, int number);

// Renames without ever replacing a file that is there already; 0 or the errno.
int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to);

// Writes the first `upTo` bytes (no more than `size`) of `before` over the file and cuts the file
// to `size`: the old text back over a save's own failed write, in the room the file already has.
// 0 or the errno.
int PutBackText(int before, int file, qint64 upTo, qint64 size);

// Gives a file the program makes beside another (a kept text, the file's present text) that
// file's group, where the user may, and its permission bits: those who may read the one may read
// the other. 0 or the errno of the mode.
int TakeGroupAndMode(int fd, const struct stat& of);

// The system's description of an errno.
QString ReasonOf(int error);

// A path as a box shows it: a name longer than a box line can hold by its start and its end,
// which tell the file and its kept texts apart.
QString ShownPath(const QString& path);

// The first name `<name>.<ending>` (then "-2", "-3" ...) in the folder that nothing has, with as
// much of the name in front as the folder's file system takes; empty when there is none.
QString FreeNameBeside(const QString& folder, const QString& name, const QString& ending);
// The first name `<name><ending>` (then "-2", "-3" ... up to "-99") in the folder, with as much of
// the name in front as the folder's file system takes, that `take` takes: it answers 0 when it has
// made the name (or found it its own), EEXIST when something else has it (the next is tried), or
// another errno (nothing more is tried). The name taken, or empty; *failure gets the last answer.
QString TakeFreeName(const QString& folder, const QString& name, const QString& ending,
                     const std::function<int(const QString&)>& take, int* failure = nullptr);
// `name` + `ending`, with as much of the name in front as the folder's file system takes.
QString FittedName(const QString& folder, QString name, const QString& ending);

// An open kept text or file, never a device or a link; the lock, when taken, goes with it.
class KeptFile {
public:
    KeptFile() = default;
    // Opened for writing where it may be, so that a lock can be taken where the file system
    // grants one only to writers (NFS); read-only otherwise.
    explicit KeptFile(const QString& path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Not there at all (as opposed to there but not to be opened).
    bool Missing() const { return fd_ < 0 && error_ == ENOENT; }
    int Fd() const { return fd_; }
    int Error() const { return error_; }
    // What it is (also when it is there but cannot be opened: its owner, its device and inode).
    const struct stat& Info() const { return info_; }
    // Takes the lock that a writer holds from the file's making until it is removed. False only
    // when another holds it; a file that is not open holds nothing.
    bool Lock() const;
    // Whether the program's mark names this save.
    bool IsMarked(quint64 device, quint64 inode, int number) const;
    // The whole text; nothing when it cannot be read or is too large to compare.
    std::optional<QByteArray> Text() const;

private:
    int fd_ = -1;
    int error_ = ENOENT;
    struct stat info_ {};
};

} // namespace morva
