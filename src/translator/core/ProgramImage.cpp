#include "translator/core/ProgramImage.h"
#include "shell/core/HexText.h"
#include "shell/core/NewLine.h"

#include <algorithm>

namespace morva {

namespace {

constexpr int ListingField = 20;
constexpr int Nv0SpaceType = 106;

} // namespace

void ProgramImage::Clear()
{
    lines_.clear();
    offsets_.clear();
    bytes_.clear();
}

void ProgramImage::AddLine(const ImageLine& line)
{
    offsets_.append(bytes_.size());
    lines_.append(line);
    bytes_.append(line.bytes);
}

int ProgramImage::LineOfByte(qsizetype offset) const
{
    if (offset < 0 || offset >= bytes_.size())
        return -1;
    // The last line that starts at or before the offset and holds bytes.
    auto it = std::upper_bound(offsets_.cbegin(), offsets_.cend(), offset);
    int index = int(it - offsets_.cbegin()) - 1;
    while (index >= 0 && lines_.at(index).bytes.isEmpty())
        --index;
    return index;
}

QByteArray ProgramImage::BoardImage(qint32 lastExecutableAddress) const
{
    QByteArray image(ImageHeaderSize - 2, '\0');
    image.append(char((lastExecutableAddress >> 8) & 0xFF));
    image.append(char(lastExecutableAddress & 0xFF));
    image.append(bytes_);
    return image;
}

namespace {

// The line's text without its tag (as StripLineTag gives it).
QStringView sourceText(const QString& text)
{
    qsizetype end = text.size();
    const qsizetype mark = text.indexOf(QChar(255));
    if (mark >= 0)
        end = qMax<qsizetype>(0, mark - 1);
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return QStringView(text).left(end);
}

void appendListingLine(QString& out, const ImageLine& line)
{
    static const char digits[] = "0123456789ABCDEF";
    // Only the first 20 characters are ever shown of a long NV0SPACE run.
    const qsizetype shown = line.operandType == Nv0SpaceType ? std::min<qsizetype>(line.bytes.size(), 5) : line.bytes.size();
    QString listLine = Hex4(line.address) + QStringLiteral("  ");
    listLine.reserve(6 + 3 * shown);
    for (qsizetype i = 0; i < shown; ++i) {
        const quint8 b = quint8(line.bytes.at(i));
        listLine += QLatin1Char(digits[b >> 4]);
        listLine += QLatin1Char(digits[b & 15]);
        listLine += u' ';
    }
    const QStringView source = sourceText(line.text);
    if (line.bytes.size() < 5) {
        out += listLine;
        out += QString(ListingField - listLine.size(), u' ');
        out += source;
        out += NewLine;
        return;
    }
    out += QString(ListingField, u' ');
    out += source;
    out += NewLine;
    if (line.operandType == Nv0SpaceType) {
        out += QStringView(listLine).left(ListingField);
        out += QStringLiteral("...   ");
        out += QString::number(line.spaceCount);
        out += QStringLiteral(" bytes of FF");
    } else {
        out += listLine;
    }
    out += NewLine;
}

} // namespace

QString FormatListingLine(const ImageLine& line)
{
    QString out;
    appendListingLine(out, line);
    return out;
}

QString FormatListing(const ProgramImage& image)
{
    QString out = QStringLiteral("=============== PASS 2") + NewLine;
    out.reserve(out.size() + image.Lines().size() * 60);
    for (const ImageLine& line : image.Lines())
        appendListingLine(out, line);
    return out;
}

QString FormatLiveDebug(const ProgramImage& image)
{
    qsizetype size = 0;
    for (const ImageLine& line : image.Lines())
        size += line.text.size() + 11;
    QString out;
    out.reserve(size);
    for (const ImageLine& line : image.Lines()) {
        out += line.text;
        out += QStringLiteral(" V['");
        out += Hex4(line.address);
        out += u']';
        out += NewLine;
    }
    return out;
}

} // namespace morva
