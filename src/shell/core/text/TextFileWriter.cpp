#include "shell/core/text/TextFileWriter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace morva {

namespace {

constexpr qsizetype BlockSize = 1 << 16;

} // namespace

TextFileWriter::TextFileWriter(const QString& path)
    : file_(path)
{
    block_.reserve(BlockSize);
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::send()
{
    if (!block_.isEmpty())
        file_.Write(block_);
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
    if (file_.IsOpen() && source.handle() >= 0) {
        send();
        const int in = source.handle();
        const int out = file_.Handle();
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
        // between these files) goes the ordinary way, and meets any failure there.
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
    send();
    return file_.Commit(FileReplacement::Durability::Written, error);
}

} // namespace morva
