#pragma once
// A text file written as it is made: Latin-1 pieces (a character above 255 becomes "?", as
// WriteTextFile writes it) go out a block at a time into a new file beside the target, so that
// the whole text is never held, and Commit replaces the target with it (FileReplacement). A
// failure part way never leaves a truncated file; unlike WriteBinaryFile it does not wait for the
// disk to confirm the data, which suits the files the translator makes again at every run
// (listings, debugging data, the preprocessed text, symbol lists).
#include "shell/core/text/FileReplacement.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

namespace morva {

class TextFileWriter {
public:
    explicit TextFileWriter(const QString& path);
    // Without a Commit the target stays as it was.
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // False when the file could not be made, or the name leads to a device, a named pipe, a
    // socket or a folder (CheckFileWrite); the reason from Commit.
    bool IsOpen() const { return file_.IsOpen(); }

    void Append(QStringView text);
    void Append(QLatin1StringView text);
    void Append(char c);
    // This many copies of the character.
    void AppendFill(qsizetype count, char c);
    // The bytes of an open file from its current position to its end, as they stand (the
    // kernel copies them where it can); false when the file could not be read to its end.
    bool AppendFileBytes(QFile& source);

    // Writes what is left and replaces the file; false, with the reason, when any of it failed.
    bool Commit(QString* error = nullptr);

private:
    // Room for n more bytes in the block, sending the block first when it is full.
    char* room(qsizetype n);
    void send();

    FileReplacement file_;
    QByteArray block_;
};

} // namespace morva
