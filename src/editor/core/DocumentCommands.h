#pragma once
// The commands of an editor document that turn it into a board image and bring the image to a
// board, step by step: Translate (its result box and the files written beside the source),
// Download with its checks, Translate and Go (which waits for the download and starts the
// board), Pre-process, Save Object File and the image taken from an image file; and the
// simulation of the document: the rebuild of its context, the Run commands, the line service
// and the single step, which go to the simulator's run when one is handed over.
//
// The translator, the dialects and the board link's download entry are handed over
// (DocumentCommandParts); message boxes, beeps and the event pump through the
// shell's services. Every box and every wait lets events through, and the window (which owns
// the commands) may close meanwhile: each step checks that the commands still live.
#include "editor/core/DocumentRun.h"
#include "editor/core/EditorDocument.h"
#include "editor/core/TranslateCommandTexts.h"
#include "instructions/core/DialectChoice.h"
#include "shell/core/services/BoardDownloader.h"
#include "translator/core/DocumentTranslator.h"
#include "translator/core/TranslatorFlags.h"

#include <QObject>
#include <optional>

namespace morva {

// What the commands call of the subsystems beside the editor; app/ hands them over through the
// document list. Without a translator Translate answers that nothing ran and Pre-process does
// nothing; without the dialects every dialect fits and an image's dialect is not put in force;
// without the board link nothing is sent and no download is waited for. The document's NVEM0
// table loads page 0 of the simulated non-volatile memory; without it nothing is loaded. The
// translator's flags give the result boxes the memory top and the NVPOPBYTE note, and a context
// rebuilt without a run forgets the program's uses there; without them the boxes show the whole
// 64 KB without the note and nothing is forgotten.
struct DocumentCommandParts {
    DocumentTranslator* translator = nullptr;
    DialectChoice* dialects = nullptr;
    BoardDownloader* board = nullptr;
    Nvem0PageZero* nvem0Page = nullptr;
    TranslatorFlags* translatorFlags = nullptr;
};

class DocumentCommands : public QObject {
public:
    DocumentCommands(EditorDocument& document, DocumentWindow& window);

    // The simulator's run of the document; null: none (the commands report that nothing ran).
    void SetRun(DocumentRun* run)
    {
        run_ = run;
        document_.Context().SetRun(run);
    }
    void SetParts(const DocumentCommandParts& parts)
    {
        parts_ = parts;
        document_.Symbols().Nvem0().SetPageZero(parts.nvem0Page);
        document_.Context().SetTranslatorFlags(parts.translatorFlags);
    }
    // A board answers on the link; false without one.
    bool BoardConnected() const { return parts_.board && parts_.board->BoardConnected(); }

    // File > Translate for Module: the document translated by the translator, which starts it
    // from a fresh simulation context (the one rebuild of a Translate); on success
    // the document keeps the image (no longer stale, with the dialect in force), the result box
    // shows when showResult is not 0, and the symbol list and the debugging file are written
    // beside the source (the translator writes the listing). The image length less the header;
    // -1 when the translation failed or was abandoned (the previous image stays); empty when no
    // translator answered or the window closed meanwhile.
    std::optional<int> Translate(int showResult);
    // File > Translate && GO!: translated, sent to the connected board and started there.
    void TranslateAndGo();
    // File > DownLoad to module.
    void Download();
    // The download checks (the image's age, the board's dialect, code in the image), then the
    // image handed to the board link. True when it passed the checks and the link took it.
    bool CheckAndDownload(int showFlag);
    // File > Pre-process.
    void Preprocess();
    // File > Save Object File: the object and hex files of the image, beside the source.
    void SaveObjectFile();
    // The editor's request 0: the image from the content of an image file, its dialect put in
    // force.
    void LoadProgramImage(const QByteArray& content);

    // Starts the simulation context afresh from the document.
    void RebuildSimulationContext() { document_.Context().Rebuild(); }
    int ContextRebuilds() const { return document_.Context().Rebuilds(); }
    // The editor's request 6: a context that went stale is rebuilt.
    void RefreshSymbols();
    // A Run command; false when no simulator ran it.
    bool Run(RunCommand command);
    // The line service and the single step; empty when no simulator answered.
    std::optional<int> LineService(int mode, CallArgs& record);
    std::optional<int> StepLine();

private:
    // Steps of Translate.
    std::optional<int> runTranslator(const QString& listingPath, Translation* done);
    void showTranslateResult(const QByteArray& image);
    void writeResultFiles(const TranslationFilePaths& files, const TranslatorOutputs& outputs);
    // Steps of Translate and Go.
    bool requireBoard(const QString& what);
    qint32 programMemoryTop() const;
    bool waitForDownload();
    void startBoard(int size);
    // Steps of the download checks.
    bool staleImageAccepted();
    bool dialectAccepted();
    bool imageHoldsCode();
    // False when the link did not take the image (it said why).
    bool sendImage(int showFlag);

    EditorDocument& document_;
    DocumentWindow& window_;
    DocumentRun* run_ = nullptr;
    DocumentCommandParts parts_;
    bool startedBoxSuppressed_ = false; // the user asked not to see the Translate and Go box again
    int lastDownloadAnswer_ = 0;
};

} // namespace morva
