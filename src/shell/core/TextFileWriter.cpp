/*
 * Gathers text in a memory block and passes it to a save file whenever the next piece would not
 * fit. Every append goes through room, and Commit sends the remainder before the target is
 * replaced. A writer destroyed without Commit leaves the old file as it was.
 */
#include "shell/core/TextFileWriter.h"

#include <cstring>

namespace morva {

namespace {

constexpr qsizetype BlockSize = 1 << 16;

} // namespace

TextFileWriter::TextFileWriter(const QString& path)
    : file_(path)
{
    open_ = file_.open(QIODevice::WriteOnly);
    block_.reserve(BlockSize);
}

// The caller must fill all n bytes at once: they are uninitialised, and the pointer holds only
// until the next call.
char* TextFileWriter::room(qsizetype n)
{
    // With 65530 bytes held, a piece of 10 sends those first and then starts the block anew. A
    // piece larger than BlockSize is not split: the block grows to take it.
    if (block_.size() + n > BlockSize && !block_.isEmpty()) {
        if (open_)
            file_.write(block_);
        block_.resize(0);
    }
    const qsizetype at = block_.size();
    block_.resize(at + n);
    return block_.data() + at;
}

void TextFileWriter::Append(QStringView text)
{
    char* d = room(text.size());
    for (const QChar c : text)
        *d++ = c.unicode() < 256 ? char(c.unicode()) : '?';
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
    // A negative count must stop here, as the cast to size_t would turn it into a huge length.
    if (count > 0)
        memset(room(count), c, size_t(count));
}

bool TextFileWriter::Commit(QString* error)
{
    if (open_ && !block_.isEmpty())
        file_.write(block_);
    block_.clear();
    // The writes go unchecked because QSaveFile remembers a failed one and then refuses to commit.
    const bool committed = open_ && file_.commit();
    if (!committed && error)
        *error = file_.errorString();
    return committed;
}

} // namespace morva
