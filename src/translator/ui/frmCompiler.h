#pragma once
// The translator window: never a working window, only the small progress box shown while a
// program is translated (and while the communications window downloads an image). It translates
// the document an editor window hands over (Translate, Preprocess); its request entry runs a
// translation of the current document, runs the preprocessor alone, takes the
// memory sizes a board reports, drives the box during a download, and owns the settings section
// [COMPILER]. Closing the box during a translation asks whether to abandon it.
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "translator/core/DocumentTranslator.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslatorParts.h"
#include "translator/core/TranslatorRequests.h"
#include "translator/core/TranslatorState.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QProgressBar;

namespace morva {

class TranslatedDocument;
class TranslatorEditor;
class WidgetPlacement;

class frmCompiler : public QWidget,
                    public CallFormTarget,
                    public HasPlacement,
                    public TranslationMonitor,
                    public DocumentTranslator {
    Q_OBJECT
public:
    // The request codes (TranslatorRequests.h).
    enum Request : int {
        LoadSettings = TranslatorLoadSettings,
        SaveSettings = TranslatorSaveSettings,
        TranslateDocument = TranslatorTranslateDocument,
        LinkStateChanged = TranslatorLinkStateChanged,
        SetProgramMemorySize = TranslatorSetProgramMemorySize,
        ShowProgressBox = TranslatorShowProgressBox,
        SetProgress = TranslatorSetProgress,
        HideProgressBox = TranslatorHideProgressBox,
        SetNvemChipSize = TranslatorSetNvemChipSize,
        PreprocessOnly = TranslatorPreprocessOnly,
    };

    // Registers itself under "frmCompiler" for as long as it exists; hidden.
    explicit frmCompiler(QWidget* parent = nullptr);
    ~frmCompiler() override;

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override;

    // The editor that translations work with; without one there is no document to translate.
    void SetEditor(TranslatorEditor* editor);
    // Translates the document with the box showing: the result as a value; a second translation
    // while one runs is refused (-2).
    Translation Translate(TranslatedDocument& document, const QString& listingPath) override;
    // Runs the preprocessor alone over the document and shows its text in a new editor window
    // (TranslatorEditor::ShowPreprocessedText): 0, or -2.
    int Preprocess(TranslatedDocument& document) override;
    // What the translations take from the subsystems beside the translator.
    void SetParts(const TranslatorParts& parts) { parts_ = parts; }
    // The event loop runs at most this often during the passes (0: every line).
    void SetYieldInterval(int ms) { yieldIntervalMs_ = ms; }
    bool KeepCarouselFile() const { return keepCarouselFile_; }

    // Requests 1 and 2: the [COMPILER] section, with the memory sizes of the translator's values.
    void LoadSection(SettingsReader& section);
    void SaveSection(SettingsWriter& section);

    QProgressBar* Gauge1 = nullptr;

    // The progress box of a translation.
    void ShowBox() override;
    void HideBox() override;
    void SetCaption(const QString& caption) override;
    void Progress(int value) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The current editor window as a document to translate; null, after the box, when none.
    TranslatedDocument* documentToTranslate();
    // Sets the running flag; the guard returned clears it when the run ends.
    auto markRunning();
    int translateDocument(CallArgs& args);
    int preprocessOnly();
    TranslatorEditor& editor();
    TranslatorState& translatorState();
    // Puts the value waiting for the bar on it.
    void showProgress();

    std::unique_ptr<WidgetPlacement> placement_;
    TranslatorEditor* editor_ = nullptr;
    TranslatorParts parts_;
    TranslatorState ownState_; // without the program's values (parts_.translator)
    bool keepCarouselFile_ = false;
    bool visibleBeforeBox_ = false;
    bool running_ = false;
    int yieldIntervalMs_ = 20;
    // The bar repaints itself at once whenever its value changes: it takes a new value at most
    // once a frame, the last one waiting for the end of the frame.
    int progressValue_ = 0;
    QElapsedTimer progressShown_;
    QTimer progressFrame_;
};

// Registers "frmCompiler" so that the window is made at its first request (start-up registers
// it before the settings file is read), working with the editor and the parts.
// The entry it returns translates, and owns the settings section, through the window, made at its
// first use as well.
class TranslatorWindowEntry : public DocumentTranslator, public SettingsOwner {};
TranslatorWindowEntry& RegisterCompilerWindow(TranslatorEditor* editor, const TranslatorParts& parts = {});

} // namespace morva
