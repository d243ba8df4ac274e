#include "shell/core/text/LogFileAppend.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// True when the file is empty or its last byte ends a line.
bool endsALine(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    char last = 0;
    return info.st_size == 0 || (::pread(fd, &last, 1, info.st_size - 1) == 1 && last == '\n');
}

bool writeLogFile(const QString& path, const QByteArray& record, LogStart start, QString* error, bool recordsLost)
{
    if (path.isEmpty())
        return fail(error, systemReason(ENOENT));
    const FileWriteTarget target = CheckFileWrite(path);
    if (!target.refusal.isEmpty())
        return fail(error, target.refusal);
    // What the name leads to may change between the look and the open: the open never waits
    // (a named pipe without a reader fails at once) and what it opened is looked at again.
    // After lost records it is read as well where it allows that, to see how it ends.
    const int how = O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (start == LogStart::Append ? O_APPEND : 0);
    const QByteArray name = QFile::encodeName(target.path);
    int fd = ::open(name.constData(), how | (recordsLost ? O_RDWR : O_WRONLY), 0666);
    if (fd < 0 && errno == EACCES && recordsLost)
        fd = ::open(name.constData(), how | O_WRONLY, 0666);
    if (fd < 0)
        return fail(error, systemReason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        const QString refusal = FileWriteRefusal(target.path, path);
        return fail(error, refusal.isEmpty() ? path + QStringLiteral(" is not an ordinary file. Nothing was written to it.") : refusal);
    }
    if (start == LogStart::Empty && ::ftruncate(fd, 0) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(error, systemReason(code));
    }
    QByteArray bytes = record;
    if (recordsLost) {
        const QByteArray mark = QByteArray(LostRecordsLine.data(), LostRecordsLine.size()) + "\r\n";
        bytes.prepend(start == LogStart::Empty || endsALine(fd) ? mark : "\r\n" + mark);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(error, systemReason(code));
        }
        done += n;
    }
    if (::close(fd) != 0)
        return fail(error, systemReason(errno));
    return true;
}

} // namespace

const QLatin1StringView LostRecordsLine("*** Records were lost here: the file could not be written ***");

bool WriteLogFile(const QString& path, const QByteArray& bytes, LogStart start, QString* error, bool* recordsLost)
{
    const bool written = writeLogFile(path, bytes, start, error, recordsLost && *recordsLost);
    if (recordsLost && (written || !bytes.isEmpty()))
        *recordsLost = !written;
    return written;
}

QString LogWriteFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("Unable to write the log file ") + path + NewLine + reason + NewLine
        + QStringLiteral("Nothing more is said about it until the program is started again.");
}

} // namespace morva
