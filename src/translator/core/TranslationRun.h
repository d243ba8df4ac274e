#pragma once
// One run of the translator over a document: TranslateDocument (the preprocessor, pass 1,
// pass 2 and the end of the translation with its result files) and PreprocessOnly. Every
// failure shows its message and leaves through the error report, which selects the failing
// line; a failed, abandoned or declined run returns no image and writes no file.
#include "translator/core/PreprocessedProgram.h"
#include "translator/core/ProgramImage.h"
#include "translator/core/TranslatorParts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace morva {

class EditorWindowList;
class FileSource;
class TranslatedDocument;
class TranslationMonitor;

// What a run made: the preprocessed program and what pass 2 made. The listing and the debugger
// data are made from them when they are asked for, and written to their files as they are made,
// never held whole.
struct TranslatorOutputs {
    PreprocessedProgram Program;
    ProgramImage Image;
    bool PassTwoStarted = false;
    // The debugger data was made (a listing was asked for): the image's lines lead it.
    bool LiveDebugMade = false;
    // What follows the lines in the debugger data: the definitions, the instruction and the
    // directive names.
    QString DebugTail;

    // The listing; empty when pass 2 did not start.
    QString Listing() const;
    // The listing, written to the file as it is made; false, with the reason, when it could not be.
    bool WriteListing(const QString& path, QString* error = nullptr) const;
    // The debugger data, written to the file as it is made (only DebugTail, empty unless set, when
    // none was made); false, with the reason, when it could not be.
    bool WriteLiveDebug(const QString& path, QString* error = nullptr) const;

    // The file the debugger data was last written to whole: a second file of the same data is
    // copied from it rather than made again.
    mutable QString LiveDebugWrittenTo;
};

class DocumentSymbols;

// What became of the files the editor writes beside the program after a translation: each
// written (or not asked for), or the reason it could not be.
struct ResultFilesWritten {
    bool symbolsWritten = true;
    QString symbolsReason;
    bool debugWritten = true;
    QString debugReason;
};

// The symbol list and the debugging file (the debugger data again), written side by side; an
// empty path writes nothing.
ResultFilesWritten WriteResultFiles(DocumentSymbols& symbols, const TranslatorOutputs& outputs, const QString& symbolsPath,
                                    const QString& debugPath);

// The box's text when the listing could not be written: the file as given and the reason.
QString ListingFailureText(const QString& listingPath, const QString& reason);

// One translation of a document, as a value: its result (0 done, 1 abandoned by the user, -2
// failed, declined or refused), the board image when done, and what the run made (which a
// failed run holds as far as it got).
struct Translation {
    int Result = -2;
    QByteArray Image;
    TranslatorOutputs Outputs;
};

class TranslationRun {
public:
    TranslationRun(TranslatedDocument& document, EditorWindowList& windows, FileSource& files, TranslationMonitor& monitor);

    // Translates the document: 0 done (the board image in *image), 1 abandoned by the user, -2
    // failed or declined at the end-of-program question. With a listing path the listing is
    // saved there and the debugger data as "listfile.dat" in the LiveDebug folder.
    int TranslateDocument(const QString& listingPath, QByteArray* image);

    // Runs the preprocessor alone and hands its text to `show` under the name of the document's
    // caption without extension and "_preprocessed.mvt": 0, or -2 when it failed.
    int PreprocessOnly(const std::function<void(const QString& name, const QStringList& lines)>& show);

    // What the last TranslateDocument or PreprocessOnly of this run made.
    const TranslatorOutputs& Outputs() const { return outputs_; }
    TranslatorOutputs TakeOutputs() { return std::move(outputs_); }

    // The event loop runs at most this often during the passes (0: every line).
    int YieldIntervalMs = 20;
    // The hash commands and special expansions of the run.
    TranslatorParts Parts;

private:
    int finish(int result);

    TranslatedDocument& document_;
    EditorWindowList& windows_;
    FileSource& files_;
    TranslationMonitor& monitor_;
    TranslatorOutputs outputs_;
};

} // namespace morva
