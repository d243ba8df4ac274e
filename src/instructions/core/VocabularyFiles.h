#pragma once
// The files that every build of the instruction table leaves behind: the vocabulary list
// "vocab.txt", the dialect listing "instlist.html" and, with the "/CompTestFile" switch, the
// translator test file "comptest.mvt" and the index dump "quicktab.txt". The build collects
// each file's text and writes every file once, when it ends.
#include "shell/core/startup/ProgramRun.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

struct InstructionRecord;

class VocabularyFiles {
public:
    // The program's run: its "/CompTestFile" switch asks for the test file and the index dump,
    // which name its version (none: no switches).
    void SetProgramRun(const ProgramRun* run) { programRun_ = run; }
    const ProgramRun* ProgramRunOf() const { return programRun_; }
    bool CompTestFile() const;

    // "Reset_Table": the listing header, a fresh vocabulary file and, with the switch, the head
    // of the test file.
    void StartBuild(int dialect);

    // The listing cell of an admitted row with a help page (name as written).
    void AddListingCell(const QString& name, bool isInstruction, const QString& helpId);

    // Appends one line to the vocabulary file; "NewVocabFile" deletes the file and starts it
    // afresh.
    void WriteVocabLine(const QString& text);

    // The test lines of a stored entry (only with the switch). originalMnemonic is the row's
    // name as written, trimmed.
    void AddTestLines(const InstructionRecord& entry, const QString& storedName, const QString& originalMnemonic);

    // "End_Of_Table": writes the vocabulary file, the listing and, with the switch, the test
    // file and the index dump of `entries`.
    void FinishBuild(const QList<InstructionRecord>& entries);

    // Writes the listing page, followed by one line end, as the whole of "instlist.html".
    static void WriteDialectList(const QString& html);

    const QString& ListingText() const { return listingText_; }
    int ListingColumn() const { return listingColumn_; }
    int TestInstructionCount() const { return testInstructionCount_; }

private:
    void flushVocabFile();
    void writeTestFile(int tableCount);
    static void writeIndexDump(const QList<InstructionRecord>& entries);

    const ProgramRun* programRun_ = nullptr;
    QString listingText_;
    QString listingPages_; // the knowledge-base address the cells link to, with "/mvh/"
    int listingColumn_ = 0;
    QStringList vocabLines_;
    bool vocabFolderOk_ = false;
    QStringList testLines_;
    int testInstructionCount_ = 0;
    bool testEndWritten_ = false;
};

// A number as a print list writes it: a blank (or "-") before the digits and one blank after.
QString PrintListNumber(qint64 value);

} // namespace morva
