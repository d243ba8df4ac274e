#pragma once
// The files a translated board image is kept in beside its source: the image file ".b1n" (read
// back when the source is opened), and on request the object file ".OBJ" (the raw image) and the
// hex file ".ASM" (the image as assembler data lines). Every file is written through a save file:
// a failed write leaves the old file whole.
//
// Image file, no line end: the format byte (bit 7 the stale flag, bits 0-6 the kind: 126 for
// every file written), the image, a reserved byte 0, the dialect as a 16-bit number, high byte
// first (-1 as FF FF). Files of kind 0 and 127 have no trailer: the rest is the image.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

inline constexpr int ImageKindPlain = 0;
inline constexpr int ImageKindScrambled = 125;
inline constexpr int ImageKindWithTrailer = 126;
inline constexpr int ImageKindPlainAlt = 127;
inline constexpr int ImageTrailerLength = 3;
// A translated image is at least this long: shorter means nothing was translated yet.
inline constexpr int MinimumImageLength = 48;

inline const QString ImageFormatNotRecognisedMessage = QStringLiteral(
    "The binary (.b1n) file format is not recognised by this version of Morva/PC. Status information may not have been "
    "properly retrieved.");

// What an image file holds.
struct StoredImage {
    bool recognised = true; // false: the kind is unknown, scrambled, or the trailer is missing
    bool stale = false;
    int kind = 0;
    QByteArray image;       // empty when the file was not recognised
    int reserved = 0;       // the trailer's first byte
    bool hasDialect = false; // kinds 0 and 127 say dialect 0; an unrecognised file says nothing
    int dialect = 0;        // 65535 read as -1
};

// Reads the whole content of an image file. An empty content is kind 0 with an empty image.
// A file of an unknown kind, a scrambled file (kind 125: the program writes none and keeps no
// key) and a file too short for its trailer are not recognised, and no image is taken from them.
StoredImage ReadStoredImage(const QByteArray& content);

// The content of an image file (kind 126).
QByteArray ImageFileBytes(const QByteArray& image, bool stale, int dialect);

// The hex file text of an image: an empty line before every address that is a multiple of
// 16384, then a line of up to 16 bytes ("     db      $00,$01,...  ;0000-000F"), CR LF each.
QByteArray HexFileText(const QByteArray& image);

// The image file name of a source: the path without a leading "*" and without its extension,
// then ".b1n"; empty when no base name is left.
QString ImageFileNameFor(const QString& sourcePath);

// Writes the image file of a source. Nothing is written for an image shorter than 48 bytes (no
// translation), for a source path without a base name, or when the image file's name is the
// source's own file. A file that cannot be written is reported in the error box by name.
// True when the file was written.
bool WriteImageFile(const QString& sourcePath, const QByteArray& image, bool stale, int dialect);

// The names of the object file and the hex file of a source, in that order: the path without its
// extension, then ".OBJ" and ".ASM".
QStringList ObjectFileNames(const QString& path);

// Writes the object file and then the hex file of the image (with its length stamped, as the
// board takes it) beside the path. `path` comes back as the hex file's name. A file that cannot
// be written is reported by name, and a failed object file writes no hex file.
void WriteObjectFiles(QString& path, const QByteArray& image);

} // namespace morva
