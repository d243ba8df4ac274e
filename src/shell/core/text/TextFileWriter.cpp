#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/StaleSideFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>
#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <system_error>
#include <thread>

namespace morva {

namespace {

constexpr qsizetype BlockSize = 1 << 16;

// A name beside the target that no other file has: the file is made new, never opened through
// a file or link already there. One left behind by a killed run is removed later (StaleSideFiles).
QString sideName(const QString& path, int attempt)
{
    // Files are written from more than one thread at a time (the translator writes its outputs
    // side by side).
    static std::atomic<quint32> count{0};
    return SideFileName(path, QCoreApplication::applicationPid(), ++count + quint32(attempt));
}

#if defined(Q_OS_LINUX)
// The file about to be replaced, held open so that the kernel frees it when it is let go of,
// not in the rename; -1 when there is none (or it is not a plain file).
int holdReplacedFile(const QByteArray& path)
{
    // Only a plain file is opened: opening a device can act on it.
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return -1;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != named.st_ino || st.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Freeing the pages of a replaced file of some megabytes takes the kernel longer than writing
// its successor: it is done on a thread that nobody waits for.
void letGoOf(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}
#endif

} // namespace

TextFileWriter::TextFileWriter(const QString& path)
    : path_(path)
{
    // A link is followed: the file it names is replaced, as a save file does. A device, a named
    // pipe or a folder is never replaced.
    const FileWriteTarget target = CheckFileWrite(path);
    path_ = target.path;
    refusal_ = target.refusal;
    for (int attempt = 0; attempt < 3 && !open_ && refusal_.isEmpty(); ++attempt) {
        file_.setFileName(sideName(path_, attempt));
        open_ = file_.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (open_ && QFileInfo::exists(path_))
        file_.setPermissions(QFileInfo(path_).permissions());
    block_.reserve(BlockSize);
}

TextFileWriter::~TextFileWriter()
{
    if (open_) {
        file_.close();
        file_.remove();
    }
}

void TextFileWriter::send()
{
    if (open_ && !failed_ && file_.write(block_) != block_.size())
        failed_ = true;
    block_.resize(0);
}

char* TextFileWriter::room(qsizetype n)
{
    if (block_.size() + n > BlockSize && !block_.isEmpty())
        send();
    const qsizetype at = block_.size();
    block_.resize(at + n);
    return block_.data() + at;
}

void TextFileWriter::Append(QStringView text)
{
    char* d = room(text.size());
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time while none is above 255: then their low bytes are the text.
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(chunk, 8), _mm_setzero_si128())) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(chunk, chunk));
    }
#endif
    for (; i < n; ++i)
        d[i] = s[i] < 256 ? char(s[i]) : '?';
}

void TextFileWriter::Append(QLatin1StringView text)
{
    if (!text.isEmpty())
        memcpy(room(text.size()), text.data(), size_t(text.size()));
}

void TextFileWriter::Append(char c)
{
    *room(1) = c;
}

void TextFileWriter::AppendFill(qsizetype count, char c)
{
    if (count > 0)
        memset(room(count), c, size_t(count));
}

bool TextFileWriter::AppendFileBytes(QFile& source)
{
#if defined(Q_OS_LINUX)
    // Straight from file to file, when both are plain files of one file system: the bytes never
    // pass through this process.
    if (open_ && !failed_ && source.handle() >= 0) {
        send();
        if (!file_.flush())
            failed_ = true;
        const int in = source.handle();
        const int out = file_.handle();
        loff_t from = source.pos();
        bool copied = true;
        for (;;) {
            const ssize_t n = ::copy_file_range(in, &from, out, nullptr, size_t(1) << 30, 0);
            if (n == 0)
                break;
            if (n < 0) {
                copied = false;
                break;
            }
        }
        // What went across is written; the rest (all of it, where the kernel cannot copy
        // between these files) goes the ordinary way.
        if (!file_.seek(::lseek(out, 0, SEEK_CUR)))
            failed_ = true;
        if (!source.seek(from))
            return false;
        if (copied)
            return true;
    }
#endif
    while (!source.atEnd()) {
        const QByteArray block = source.read(BlockSize);
        if (block.isEmpty())
            return false;
        Append(QLatin1StringView(block));
    }
    return true;
}

bool TextFileWriter::Commit(QString* error)
{
    if (!open_) {
        if (error)
            *error = refusal_.isEmpty() ? file_.errorString() : refusal_;
        return false;
    }
    send();
    if (!failed_ && !file_.flush())
        failed_ = true;
    const QString reason = file_.errorString();
    file_.close();
    failed_ = failed_ || file_.error() != QFileDevice::NoError;
    if (!failed_) {
        const QByteArray target = QFile::encodeName(path_);
#if defined(Q_OS_LINUX)
        const int replaced = holdReplacedFile(target);
#endif
        const bool renamed = std::rename(QFile::encodeName(file_.fileName()).constData(), target.constData()) == 0;
        const int renameError = errno; // letting go may change it
#if defined(Q_OS_LINUX)
        letGoOf(replaced);
#endif
        errno = renameError;
        if (renamed) {
            open_ = false;
            return true;
        }
    }
    if (error)
        *error = failed_ ? reason : QString::fromLocal8Bit(std::strerror(errno));
    file_.remove();
    open_ = false;
    return false;
}

} // namespace morva
