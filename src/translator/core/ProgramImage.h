#pragma once
// What pass 2 makes of a program: one entry per listed line with its address, its bytes and the
// line of the preprocessed text it came from, so that every byte of the image knows its source
// line. The board image, the listing and the debugger data are all made from it, so they cannot
// disagree.
#include "instructions/core/OperandTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace morva {

class PreprocessedProgram;
class TextFileWriter;

// Bytes in front of the code: 46 zero bytes and the last executable address.
inline constexpr int ImageHeaderSize = 48;

// One listed line.
struct ImageLine {
    int sourceIndex = -1;  // the line's index in the preprocessed program
    qint32 address = 0;    // program address, or page-0 address after the NVEM0 directive
    qint32 offset = 0;     // its bytes in the image's Bytes(): where they start, how many
    qint32 length = 0;
    qint32 spaceCount = 0; // NV0SPACE: the number of 0xFF bytes, which the listing names
    OperandType operandType = OperandType::None;
    bool afterNvem0 = false; // in the NVEM0 section: its tag has the section's type
    QString text;          // the line's text as the program holds it (a tag only where it has its own)
};

} // namespace morva

Q_DECLARE_TYPEINFO(morva::ImageLine, Q_RELOCATABLE_TYPE);

namespace morva {

class ProgramImage {
public:
    void Clear();
    // Room for this many lines.
    void Reserve(qsizetype lines);
    // Appends the line and its bytes.
    void AddLine(ImageLine line, const QByteArray& bytes);
    // The bytes of a line.
    QByteArray LineBytes(const ImageLine& line) const { return bytes_.mid(line.offset, line.length); }

    const QList<ImageLine>& Lines() const { return lines_; }
    // The code and the page-0 data behind it, without the header.
    const QByteArray& Bytes() const { return bytes_; }
    // The entry of Lines() whose bytes hold the byte at this offset of Bytes(); -1 outside them.
    int LineOfByte(qsizetype offset) const;

    // The board image: 46 zero bytes, the last executable address high byte first, the bytes.
    QByteArray BoardImage(qint32 lastExecutableAddress) const;

private:
    QList<ImageLine> lines_;
    QByteArray bytes_;
};

// The listing text of one line: the address, two blanks and the bytes ("30 " each) in 20
// columns, then the line's text without its tag; a line of five bytes or more gives the text
// behind 20 blanks first, then the address and bytes on a line of their own (an NV0SPACE run
// cut to 20 characters and its count). Each line ends with CR LF.
QString FormatListingLine(const ProgramImage& image, const ImageLine& line);
// "=============== PASS 2" and every line's listing.
QString FormatListing(const ProgramImage& image);
// The same, written as it is made.
void WriteListing(TextFileWriter& out, const ProgramImage& image);

// The debugger data of the lines of the program: each line with its tag (of the NVEM0 section's
// type in that section), then " V['", the address in four hex digits, "]" and CR LF.
QString FormatLiveDebug(const ProgramImage& image, const PreprocessedProgram& program);
// The same, written as it is made.
void WriteLiveDebug(TextFileWriter& out, const ProgramImage& image, const PreprocessedProgram& program);

} // namespace morva
