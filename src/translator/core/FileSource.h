#pragma once
// Where the translator reads include files from: the disk for the program, memory for tests.
#include <QHash>
#include <QString>
#include <QStringList>

namespace morva {

class FileSource {
public:
    virtual ~FileSource() = default;
    // The lines of the file; false when it cannot be read, and then in `refusal` the message
    // naming it when it was refused rather than missing (see FileReadCheck.h). `size` gets the
    // bytes of its text, each line ended by CR LF; one larger than `room` is not split into lines
    // (the lines stay empty).
    virtual bool ReadLines(const QString& path, qint64 room, QStringList& lines, qint64& size, QString& refusal) = 0;
};

// Latin-1 program texts on disk; "\" separates folders as "/" does.
class DiskFileSource : public FileSource {
public:
    bool ReadLines(const QString& path, qint64 room, QStringList& lines, qint64& size, QString& refusal) override;
};

// Files served from memory, by path exactly as the translator asks for them.
class MemoryFileSource : public FileSource {
public:
    // The size of a file's text is that of its lines, each ended by CR LF.
    bool ReadLines(const QString& path, qint64 room, QStringList& lines, qint64& size, QString& refusal) override;
    void Add(const QString& path, const QStringList& lines) { files_.insert(path, lines); }
    const QStringList& Requests() const { return requests_; }

private:
    QHash<QString, QStringList> files_;
    QStringList requests_;
};

// The file an #INCLUDE line names: an absolute name ("C:\...", "\\server\...", "/home/...")
// as it stands, any other relative to the folder of the document being translated (the folder
// of its file; the name as it stands for a document that has none).
QString IncludeFilePath(const QString& name, const QString& documentPath);

} // namespace morva
