#pragma once
// The translator as the program's service: it translates the document the editor hands over
// (Translate, Preprocess) or the current one (the request entry), refuses a second run while one
// goes on, takes the memory sizes a board reports, owns the settings section [COMPILER] and
// drives the progress box, of a translation and of a download. It needs no window: the progress
// box (frmCompiler) is a view of it, made when the box is first shown; until then the service
// keeps the box's place. Closing the box during a translation asks whether to abandon it; closing
// it while it shows a download's progress cancels the download (DownloadCancelled).
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "translator/core/DocumentTranslator.h"
#include "translator/core/DownloadActivity.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslatorParts.h"
#include "translator/core/TranslatorRequests.h"

#include <QObject>

namespace morva {

class TranslatorEditor;
struct TranslatorState;

// The progress box as the service shows it (the translator window).
class TranslatorProgressView {
public:
    virtual ~TranslatorProgressView() = default;
    // The box's place and visibility (the window itself).
    virtual PlaceableWindow& Placement() = 0;
    // Shows the box in the middle of the screen; modal: while it shows, no other window takes
    // input (when it was hidden before).
    virtual void ShowBox(bool modal) = 0;
    // Hides the box, no longer modal.
    virtual void HideBox() = 0;
    virtual void ShowCaption(const QString& caption) = 0;
    // 0 to 100.
    virtual void ShowProgress(int value) = 0;
};

class TranslatorService : public QObject,
                          public DocumentTranslator,
                          public CallFormTarget,
                          public HasPlacement,
                          public SettingsOwner,
                          private TranslationMonitor {
    Q_OBJECT
public:
    // The translator's values (the program's), the editor whose documents it translates, and what
    // the runs take from the subsystems beside the translator.
    TranslatorService(TranslatorState& state, TranslatorEditor& editor, const TranslatorParts& parts = {});
    ~TranslatorService() override;
    TranslatorService(const TranslatorService&) = delete;
    TranslatorService& operator=(const TranslatorService&) = delete;

    void AttachView(TranslatorProgressView* view);
    // Who says whether a download is under way; none: no download ever is.
    void SetDownloadActivity(const DownloadActivity* downloads) { downloads_ = downloads; }

    // The requests (TranslatorRequest); an unknown code is a fatal internal error (55).
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Translates the document with the box showing: the result as a value; a second translation
    // while one runs is refused (-2), and so is one while a download is under way, with a box:
    // the download keeps its box and the box's cancel. A box left showing the progress of a
    // download that has ended (a Disc leaves it) refuses nothing.
    Translation Translate(TranslatedDocument& document, const QString& listingPath) override;
    // Runs the preprocessor alone over the document and shows its text in a new editor window
    // (TranslatorEditor::ShowPreprocessedText): 0, or -2 (refused as a translation is).
    int Preprocess(TranslatedDocument& document) override;
    // A translation or a preprocessor run is going on.
    bool Running() const { return running_; }

    // The settings section [COMPILER]: the box's place, the memory sizes and
    // WRITEFILEFORCAROUSEL.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    bool KeepCarouselFile() const { return keepCarouselFile_; }

    // The event loop runs at most this often during the passes (0: every line).
    void SetYieldInterval(int ms) { yieldIntervalMs_ = ms; }

    // The box as a download's progress: shown with the caption and the bar at 0; then the
    // percentage; hidden again unless it showed before the download (a box left showing an
    // earlier download's progress counts as hidden).
    void ShowDownloadBox(const QString& caption);
    void ShowDownloadProgress(int percent);
    void HideDownloadBox();

    // The user closes the box: true when it may close. During a translation the close is
    // refused and the user is asked whether to abandon it (Yes hides the box); a box that
    // shows a download's progress cancels the download as it closes.
    bool CloseRequested();

    // What the box shows.
    QString Caption() const { return caption_; }
    int ProgressValue() const { return progress_; }

signals:
    // The user closed the box while it showed a download's progress.
    void DownloadCancelled();

private:
    // TranslationMonitor: the progress box of a translation.
    void ShowBox() override;
    void HideBox() override;
    void SetCaption(const QString& caption) override;
    void Progress(int value) override;

    PlaceableWindow& placement();
    // A download is under way: a translation is refused with a box that says so.
    bool refusedDuringDownload();
    // The box shown (the window made when it is first shown); modal while a translation runs.
    void showBox(bool modal);
    // The current editor window as a document to translate; null, after the box, when none.
    TranslatedDocument* documentToTranslate();
    int translateDocument(CallArgs& args);
    int preprocessOnly();

    TranslatorState& state_;
    TranslatorEditor& editor_;
    TranslatorParts parts_;
    TranslatorProgressView* view_ = nullptr;
    const DownloadActivity* downloads_ = nullptr;
    StoredPlacement kept_;
    bool running_ = false;
    bool keepCarouselFile_ = false;
    int yieldIntervalMs_ = 20;
    QString caption_;
    int progress_ = 0;
    // The box shows a download's progress, and whether it showed before.
    bool downloadBox_ = false;
    bool visibleBeforeDownload_ = false;
};

} // namespace morva
