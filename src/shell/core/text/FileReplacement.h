#pragma once
// The one way the program replaces a file whole. The new text goes into a new file beside the
// old one, under a short name of its own (".morva32-<pid>-<n>-<tag>.new", so that it fits wherever
// the file's own name fits), and replaces the old file only when every write, the flush and the
// close have succeeded; then the rename is checked too. On any failure the new file goes, the old
// file stays byte for byte, and the failure carries the system's reason ("No space left on device").
//
// The new file takes the old one's permission bits and, where the system allows it (as root),
// its owner and group, its access control list and extended attributes, and never gives the
// group more than the old file did. A file with other hard links is not parted from them, and a
// file that the user may write but not own (a group's file) keeps its owner and group: these are
// written in place, once both of their texts lie whole beside them (see CutOffSaves). Should that
// write fail, the old text is put back; should even that fail, both texts stay and the reason
// names them. Two copies of the program never write one file in place at once: the later is
// refused with the reason.
//
// The side file is locked from before its first byte until it is renamed or removed, so that no
// sweep of side files takes it for one a killed run left (StaleSideFiles).
//
// A name that leads to a device, a named pipe, a socket or a folder is refused (CheckFileWrite);
// a link to a file stays a link and the file it names is replaced.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace morva {

class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    // Without a Commit the old file stays as it was and the new one goes.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the name was refused or the new file could not be made.
    bool IsOpen() const { return fd_ >= 0; }
    // The new file's descriptor, for copies straight from file to file (-1 when not open).
    int Handle() const { return fd_; }

    // Writes all of the bytes; false (and the replacement fails) when any of them could not be.
    bool Write(const char* data, qsizetype size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }

    // The file is replaced only while it holds these bytes, read again under the lock that every
    // save in place takes, just before it is written; otherwise Commit fails and Changed() is true.
    void OnlyOver(const QByteArray& present) { present_ = present; }
    bool Changed() const { return changed_; }

    enum class Durability { Written, OnDisk };
    // Replaces the file; false with the reason when anything failed. OnDisk waits until the
    // system says the data is on the disk (files the user wrote); Written does not (files the
    // translator makes again at every run).
    bool Commit(Durability durability, QString* error = nullptr);

private:
    bool writeInPlace(QString* error);
    void discard();

    QString path_;    // what the name leads to
    QString refusal_; // why the name may not be written
    QByteArray side_; // the new file's name, encoded
    int fd_ = -1;
    int lock_ = -1; // holds the side file's lock after fd_ is closed
    int error_ = 0; // the first failure's errno
    std::optional<QByteArray> present_; // what the file must hold when it is written
    bool changed_ = false;
};

} // namespace morva
