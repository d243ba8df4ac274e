#pragma once
// A text file written as it is made: Latin-1 pieces (a character above 255 becomes "?", as
// WriteTextFile writes it) go out through a save file a block at a time, so that the whole text
// is never held, and the file is replaced only when Commit succeeds.
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>

namespace morva {

class TextFileWriter {
public:
    explicit TextFileWriter(const QString& path);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // False when the file could not be opened (its reason in Commit's error).
    bool IsOpen() const { return open_; }

    void Append(QStringView text);
    void Append(QLatin1StringView text);
    void Append(char c);
    // This many copies of the character.
    void AppendFill(qsizetype count, char c);

    // Writes what is left and replaces the file; false, with the reason, when any of it failed.
    bool Commit(QString* error = nullptr);

private:
    // Room for n more bytes in the block, sending the block first when it is full.
    char* room(qsizetype n);

    QSaveFile file_;
    QByteArray block_;
    bool open_ = false;
};

} // namespace morva
