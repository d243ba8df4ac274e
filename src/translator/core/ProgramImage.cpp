/*
 * Collects the bytes of a translated program in one array and makes the board image, the listing
 * and the debugger data from it. Each line entry holds only an offset and a length into that
 * array, so an entry has meaning only together with the image it was added to. The Format
 * functions return the whole text, while the Write functions hand it to the writer line by line
 * through one reused buffer. Each such pair shares its line formatter, except that WriteLiveDebug
 * has a shorter path for plain lines.
 */
#include "translator/core/ProgramImage.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFileWriter.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/PreprocessedProgram.h"

#include <QVarLengthArray>

#include <algorithm>

namespace morva {

namespace {

constexpr int ListingField = 20;

} // namespace

void ProgramImage::Clear()
{
    lines_.clear();
    bytes_.clear();
}

void ProgramImage::Reserve(qsizetype lines)
{
    lines_.reserve(lines);
}

void ProgramImage::AddLine(ImageLine line, const QByteArray& bytes)
{
    // The line starts where the bytes end so far, so this has to come before the append; an offset
    // or length set by the caller is overwritten. Offsets therefore never fall from one line to
    // the next, which the binary search in LineOfByte relies on.
    line.offset = qint32(bytes_.size());
    line.length = qint32(bytes.size());
    lines_.append(std::move(line));
    bytes_.append(bytes);
}

int ProgramImage::LineOfByte(qsizetype offset) const
{
    if (offset < 0 || offset >= bytes_.size())
        return -1;
    // The last line that starts at or before the offset and holds bytes.
    auto it = std::upper_bound(lines_.cbegin(), lines_.cend(), offset,
                               [](qsizetype o, const ImageLine& line) { return o < line.offset; });
    int index = int(it - lines_.cbegin()) - 1;
    while (index >= 0 && lines_.at(index).length == 0)
        --index;
    return index;
}

QByteArray ProgramImage::BoardImage(qint32 lastExecutableAddress) const
{
    QByteArray image(ImageHeaderSize - 2, '\0');
    // Only the low 16 bits go in: 0x1234 gives 0x12 and 0x34 in bytes 46 and 47, and the code
    // starts at byte 48.
    image.append(char((lastExecutableAddress >> 8) & 0xFF));
    image.append(char(lastExecutableAddress & 0xFF));
    image.append(bytes_);
    return image;
}

namespace {

void appendListingLine(QString& out, const QByteArray& image, const ImageLine& line)
{
    const QByteArrayView bytes(image.constData() + line.offset, line.length);
    static const char digits[] = "0123456789ABCDEF";
    // Only the first 20 characters are ever shown of a long NV0SPACE run.
    const qsizetype shown = line.operandType == OperandType::Nv0Space ? std::min<qsizetype>(bytes.size(), 5) : bytes.size();
    // The address (as Hex4 writes it), two blanks and the bytes shown, made in place.
    QVarLengthArray<QChar, 64> listLine;
    const quint8 hi = quint8((line.address >> 8) & 0xFF);
    const quint8 lo = quint8(line.address & 0xFF);
    for (const char c : {digits[hi >> 4], digits[hi & 15], digits[lo >> 4], digits[lo & 15], ' ', ' '})
        listLine.append(QLatin1Char(c));
    for (qsizetype i = 0; i < shown; ++i) {
        const quint8 b = quint8(bytes.at(i));
        listLine.append(QLatin1Char(digits[b >> 4]));
        listLine.append(QLatin1Char(digits[b & 15]));
        listLine.append(QLatin1Char(' '));
    }
    const QStringView listText(listLine.constData(), listLine.size());
    const QStringView source = StripLineTagView(line.text);
    // Four bytes take 6 + 4 * 3 = 18 characters and fit the field with 2 blanks to fill; five take
    // 21 and do not. An NV0SPACE run this short is listed like other lines, without its count.
    if (bytes.size() < 5) {
        out += listText;
        out.resize(out.size() + ListingField - listText.size(), u' ');
        out += source;
        out += NewLine;
        return;
    }
    out.resize(out.size() + ListingField, u' ');
    out += source;
    out += NewLine;
    if (line.operandType == OperandType::Nv0Space) {
        // Five bytes made 21 characters, so the cut drops just the last blank.
        out += listText.left(ListingField);
        out += QLatin1StringView("...   ");
        out += QString::number(line.spaceCount);
        out += QLatin1StringView(" bytes of FF");
    } else {
        out += listText;
    }
    out += NewLine;
}

} // namespace

QString FormatListingLine(const ProgramImage& image, const ImageLine& line)
{
    QString out;
    appendListingLine(out, image.Bytes(), line);
    return out;
}

QString FormatListing(const ProgramImage& image)
{
    QString out = QStringLiteral("=============== PASS 2") + NewLine;
    out.reserve(out.size() + image.Lines().size() * 60);
    for (const ImageLine& line : image.Lines())
        appendListingLine(out, image.Bytes(), line);
    return out;
}

void WriteListing(TextFileWriter& out, const ProgramImage& image)
{
    out.Append(QLatin1StringView("=============== PASS 2\r\n"));
    QString text;
    for (const ImageLine& line : image.Lines()) {
        text.resize(0);
        appendListingLine(text, image.Bytes(), line);
        out.Append(text);
    }
}

namespace {

// One line of the debugger data, into text (which it replaces).
void liveDebugLine(QString& text, const ImageLine& line, const PreprocessedProgram& program)
{
    text.resize(0);
    // The index counts lines of the preprocessed program, so this must be the program that the
    // image was made from.
    program.AppendTaggedLine(text, line.sourceIndex);
    if (line.afterNvem0)
        text = RetypeAfterNvem0(text);
    text += QLatin1StringView(" V['");
    text += Hex4(line.address);
    text += u']';
    text += NewLine;
}

} // namespace

QString FormatLiveDebug(const ProgramImage& image, const PreprocessedProgram& program)
{
    QString out;
    out.reserve(image.Lines().size() * 300);
    QString text;
    for (const ImageLine& line : image.Lines()) {
        liveDebugLine(text, line, program);
        out += text;
    }
    return out;
}

void WriteLiveDebug(TextFileWriter& out, const ProgramImage& image, const PreprocessedProgram& program)
{
    QString text;
    for (const ImageLine& line : image.Lines()) {
        const PreprocessedLine& source = program.at(line.sourceIndex);
        // These lines need their tagged text as a whole: one written as it stands must not get a
        // second tag, and one in the NVEM0 section has the type in its tag changed.
        if (source.asWritten || line.afterNvem0) {
            liveDebugLine(text, line, program);
            out.Append(text);
            continue;
        }
        // The tagged line as AppendLineTag makes it, its padding written as it stands.
        out.Append(source.text);
        out.AppendFill(LineTagPadding(source.text.size()), ' ');
        text.resize(0);
        AppendTagFields(text, source.sourceLine, program.File(source.file), source.type);
        out.Append(text);
        // " V['" and the address as Hex4 writes it, then the line end.
        static const char digits[] = "0123456789ABCDEF";
        const char end[] = {' ', 'V', '[', '\'',
                            digits[(line.address >> 12) & 15], digits[(line.address >> 8) & 15],
                            digits[(line.address >> 4) & 15], digits[line.address & 15],
                            ']', '\r', '\n'};
        // The array has no closing zero, so its length is passed along.
        out.Append(QLatin1StringView(end, sizeof end));
    }
}

} // namespace morva
