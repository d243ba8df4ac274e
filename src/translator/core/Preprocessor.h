#pragma once
// The preprocessor: turns a program's lines into the tagged preprocessed text that the
// translator's passes read. It removes the lines that #IF blocks exclude, reads #INCLUDE files
// (at most 10 files deep), defines NAME #EQU value symbols, hands the other hash commands to
// their handlers, moves MEQU lines to the top and NV0 data lines written before NVEM0 into the
// NVEM0 section, and tags every output line with its file, line and line type.
#include "hash/core/HashCommands.h"
#include "hash/core/HashGeneration.h"
#include "hash/core/HashLines.h"
#include "translator/core/ConditionalDirectives.h"
#include "translator/core/PreprocessedOutput.h"

#include <QString>
#include <QStringList>

#include <thread>

namespace morva {

class FileSource;

// The deepest nesting of files (the program and nine levels of include files).
inline constexpr int MaxIncludeDepth = 10;
// The most text the include files of one translation may hold in all, every reading of a file
// counted: a board holds at most 64 KB of program, and one file may hold up to 16 MB.
inline constexpr qint64 MaxIncludedText = qint64(16) << 20;

class Preprocessor {
public:
    // The "#EQU" lines define their names in `symbols`, which every run empties first. Without
    // hash commands of its own it uses the built-in set.
    Preprocessor(FileSource& files, EquSymbolTable& symbols, HashCommandSet* commands = nullptr);
    // Waits for "PreProcessed.txt" to be written.
    ~Preprocessor();
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;

    // Preprocesses the program: 0 done, -1 failed (the message has been shown). `fileTrace` is
    // the top of every include trace (the document's caption); relative include files are read
    // from the folder of `documentPath`. On success Program() holds the preprocessed program,
    // whose text is also written to "PreProcessed.txt" in the per-user folder.
    int Preprocess(const QStringList& program, const QString& fileTrace, const QString& documentPath);

    const PreprocessedProgram& Program() { return out_.Program(); }
    QString Text() { return out_.Text(); }
    QStringList Lines() { return out_.Lines(); }

    // After a failure: the index of the failing line in the file it was read from, and the
    // index in the program of that line, or of the #INCLUDE line through which its file was
    // read.
    int FailedLineIndex() const { return failedLine_; }
    int FailedProgramLine() const { return failedProgramLine_; }

    // Whether Preprocess writes "PreProcessed.txt" (on by default).
    void SetWritePreprocessedFile(bool write) { writeFile_ = write; }
    // Whether that file is written on a thread of its own while the caller goes on (off by
    // default); it is complete once WaitForPreprocessedFile, the next Preprocess or the
    // destructor returns.
    void SetWritePreprocessedFileInBackground(bool background) { writeInBackground_ = background; }
    void WaitForPreprocessedFile();

    // The line pass over one file; 0 or -1.
    int PreprocessLines(const QStringList& lines, const QString& fileTrace);
    // A NAME #EQU value line: 0 no such line, 1 defined and written out, -1 error shown.
    // `hash` is the line read by ReadHashLine.
    int HandleEquLine(const QString& line, const HashLine& hash, qint32 sourceLine, const QString& fileTrace);
    // The #INCLUDE handler; 0 or -1.
    int doHashInclude(QString& theText, qint32 sourceLine, const QString& fileTrace);

    ConditionalState& Conditions() { return if_; }
    HashGenerationState& HashState() { return hash_; }
    PreprocessedOutput& Output() { return out_; }
    int IncludeDepth() const { return includeDepth_; }
    int IncludeFileCount() const { return hash_.IncludeFileCount; }
    QString MequLines() { return mequLines_.Text(); }
    QString RelocatedNv0Lines() { return relocatedNv0Lines_.Text(); }

private:
    void reset();
    int lineFailed(int line, const QString& fileTrace);
    void appendTail();
    // False when no thread could be started.
    bool writeInBackground(const PreprocessedProgram& program, const QString& path);
    void setIncludeLine(qint32 line);

    FileSource& files_;
    EquSymbolTable& symbols_;
    HashCommands builtIn_;
    HashCommandSet& commands_;
    QString documentPath_;
    HashGenerationState hash_;
    PreprocessedOutput out_{&hash_};
    ConditionalState if_{symbols_};
    PreprocessedOutput mequLines_;
    PreprocessedOutput relocatedNv0Lines_;
    int includeDepth_ = 0;
    qint64 includedText_ = 0; // what this run's include files held, in bytes
    int programLine_ = 0;
    int failedLine_ = 0;
    int failedProgramLine_ = 0;
    int currentLine_ = 0;
    bool writeFile_ = true;
    bool writeInBackground_ = false;
    std::thread fileWriter_;
};

} // namespace morva
