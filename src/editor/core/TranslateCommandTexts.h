#pragma once
// What the editor's Translate and Download commands need apart from the windows: the files a
// translation writes beside its source, the number of NVEM0 bytes behind the code of a board
// image, and the texts of their message boxes.
#include <QByteArray>
#include <QString>

namespace morva {

// The files a translation writes: the listing, the symbol list and the debugging file.
struct TranslationFilePaths {
    QString Listing; // base + ".LST"
    QString Symbols; // base + "_SYMBOLS.TXT"
    QString Debug;   // base + ".debug"
};

// The result files of a document: beside its file (the path without its extension is the
// base), or for a document never saved under the base name "Untitled" in `untitledFolder`
// (all empty when that folder is empty: the files are then not written).
TranslationFilePaths TranslationFilesFor(const QString& documentPath, const QString& untitledFolder);

// The bytes of non-volatile page-0 data behind the code of a translated board image: the bytes
// after the last executable address that bytes 46 and 47 hold. 0 for an image without header.
int Nvem0ByteCount(const QByteArray& image);

// A dialect as the dialect comparison takes it: a leading blank for 0 and above.
QString DialectArgument(int dialect);

// The result box of Translate ("Wow, It worked!"), for an image of `imageLength` bytes.
QString TranslateResultText(int imageLength, int nvem0Bytes, qint32 programMemoryTop, qint32 unusedRam, bool usesNvPopByte);
// The success box of Translate and Go, for a program of `size` bytes after the header.
QString TranslateAndGoText(int size, int nvem0Bytes, qint32 programMemoryTop);
// The "Connecting" box: the steps that connect a board, before one can do `what`.
QString ConnectionInstructionsText(const QString& what);
// Download without a translation.
QString TranslateFirstText();
// Download of a translated program that holds no code.
QString EmptyProgramText();
// The image is older than the text.
QString StaleImageQuestionText();
// The dialect check refuses the image.
QString IncompatibleDialectText(int boardDialect, int imageDialect);
// The dialect check asks whether to go on.
QString DifferentDialectQuestionText(int imageDialect);
// A result file that could not be written.
QString ResultFileWarningText(const QString& what, const QString& path, const QString& reason);

} // namespace morva
