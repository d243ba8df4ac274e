#include "translator/core/ProgramImage.h"
#include "shell/core/Helpers.h"
#include "translator/core/LineTagFields.h"

#include <algorithm>

namespace morva {

namespace {

const QString CrLf = QStringLiteral("\r\n");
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

QString FormatListingLine(const ImageLine& line)
{
    // Only the first 20 characters are ever shown of a long NV0SPACE run.
    const qsizetype shown = line.operandType == Nv0SpaceType ? std::min<qsizetype>(line.bytes.size(), 5) : line.bytes.size();
    QString listLine = Hex4(line.address) + QStringLiteral("  ");
    listLine.reserve(6 + 3 * shown);
    for (qsizetype i = 0; i < shown; ++i)
        listLine += Hex2(quint8(line.bytes.at(i))) + u' ';

    const QString source = StripLineTag(line.text);
    if (line.bytes.size() < 5)
        return listLine.leftJustified(ListingField, u' ') + source + CrLf;
    QString out = QString(ListingField, u' ') + source + CrLf;
    if (line.operandType == Nv0SpaceType)
        out += listLine.left(ListingField) + QStringLiteral("...  ") + u' ' + QString::number(line.spaceCount)
            + QStringLiteral(" bytes of FF") + CrLf;
    else
        out += listLine + CrLf;
    return out;
}

QString FormatListing(const ProgramImage& image)
{
    QString out = QStringLiteral("=============== PASS 2") + CrLf;
    for (const ImageLine& line : image.Lines())
        out += FormatListingLine(line);
    return out;
}

QString FormatLiveDebug(const ProgramImage& image)
{
    QString out;
    for (const ImageLine& line : image.Lines())
        out += line.text + QStringLiteral(" V['") + Hex4(line.address) + u']' + CrLf;
    return out;
}

} // namespace morva
