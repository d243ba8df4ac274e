#pragma once
// The states of a program source that every reader of it must meet as an open does: a save in
// place that a killed run cut off (the kept texts beside the file, the record's line, the file half
// written), and another copy of the program writing into the file in place this moment.
#include "shell/core/text/CutOffSaveRecord.h"
#include "shell/core/text/KeptTexts.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva::test {

// What a save in place of `file` from `before` to `saving`, killed after `written` bytes of the new
// text, leaves; false when it could not be made.
inline bool LeaveCutOffSave(const QString& file, const QByteArray& before, const QByteArray& saving,
                            qsizetype written)
{
    if (!WriteBinaryFile(file, before))
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return false;
    if (!WriteBinaryFile(KeptTextName(file, info.st_dev, info.st_ino, 1, KeptRole::Before), before)
        || !WriteBinaryFile(KeptTextName(file, info.st_dev, info.st_ino, 1, KeptRole::Saving), saving)
        || RecordCutOffSave(QFileInfo(file).canonicalFilePath(), info.st_dev, info.st_ino, 1) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
    const bool torn = fd >= 0 && ::pwrite(fd, saving.constData(), size_t(written), 0) == written;
    if (fd >= 0)
        ::close(fd);
    return torn;
}

// The same left by another user's copy of the program (the user `other`): its kept texts are that
// user's, and the line that proves them is in that user's record, not in this one. False when it
// could not be made (the kept texts are given to that user only as root).
inline bool LeaveAnotherUsersCutOffSave(const QString& file, const QByteArray& before, const QByteArray& saving,
                                        qsizetype written, uid_t other)
{
    if (!LeaveCutOffSave(file, before, saving, written))
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return false;
    ForgetCutOffSave(QFileInfo(file).canonicalFilePath(), info.st_dev, info.st_ino, 1);
    for (const KeptRole role : {KeptRole::Before, KeptRole::Saving}) {
        if (::chown(QFile::encodeName(KeptTextName(file, info.st_dev, info.st_ino, 1, role)).constData(), other, other)
            != 0)
            return false;
    }
    return true;
}

// What a reader that cannot ask says of a file beside which that copy's kept texts lie.
inline QString MayBeTornRefusal(const QString& file)
{
    struct stat info {};
    ::stat(QFile::encodeName(file).constData(), &info);
    return QDir::toNativeSeparators(file) + " may be torn: "
        + KeptTextName(file, info.st_dev, info.st_ino, 1, KeptRole::Before) + " and "
        + KeptTextName(file, info.st_dev, info.st_ino, 1, KeptRole::Saving)
        + " beside it have the names of texts that the program keeps while it saves the file, and this user's copies "
          "of the program did not write them (another copy may have been saving the file when it ended). It was not "
          "read, so that no half-written text is used: look at it in the editor, and try again once those files are "
          "gone.";
}

// Another copy of the program writing into the file in place: it holds the file's lock until it
// is let go (Finish), then writes `rest` over the file and ends.
inline std::unique_ptr<ChildAtWork> CopySavingInPlace(const QString& file, const QByteArray& rest)
{
    const QByteArray name = QFile::encodeName(file);
    return std::make_unique<ChildAtWork>(
        "morva32",
        [name] {
            const int fd = ::open(name.constData(), O_RDWR);
            ::flock(fd, LOCK_EX);
        },
        [name, rest] {
            const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
            return ::write(fd, rest.constData(), size_t(rest.size())) == rest.size() ? 0 : 1;
        });
}

// Runs `read` as a user who waits while that copy works: the clock goes on a second at each pump
// of the event loop, and the copy ends at the third when `endsInTime` (else it outlasts any wait
// of 10 s, and ends after `read`). The number of pumps.
inline int WhileACopySaves(ChildAtWork& copy, bool endsInTime, const std::function<void()>& read)
{
    int pumps = 0;
    Doubles().pump.onPump = [&] {
        Doubles().clock.Advance(1000);
        if (++pumps == 3 && endsInTime)
            EXPECT_EQ(copy.Finish(), 0);
    };
    read();
    Doubles().pump.onPump = nullptr;
    if (!endsInTime)
        EXPECT_EQ(copy.Finish(), 0);
    return pumps;
}

} // namespace morva::test
