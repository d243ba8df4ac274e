/*
 * Answers numbered requests and direct calls to translate or preprocess a document, and runs the
 * progress box that translations and downloads share. CallForm unpacks a request's arguments;
 * Translate and Preprocess each build a TranslationRun that reports back to this object as its
 * monitor. While one run lets events through, running_ keeps a second one out, and a download
 * under way refuses both. Caption and progress are remembered here so that a view can be attached
 * at any time; without one, kept_ holds the box's place and visibility.
 */
#include "translator/core/TranslatorService.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/TextBasics.h"
#include "shell/core/windows/CallArgs.h"
#include "translator/core/EditorLink.h"
#include "translator/core/TranslationRun.h"
#include "translator/core/TranslatorState.h"

#include <QScopeGuard>

namespace morva {

namespace {

// The box fits its progress bar of 300 x 24 pixels: its place until the window is made (it is
// shown in the middle of the screen whatever its place).
constexpr double BoxWidthTwips = 300 * 15;
// At 15 twips to the pixel the height is 24 * 15 = 360 and the width above 300 * 15 = 4500.
constexpr double BoxHeightTwips = 24 * 15;

const QString DownloadUnderWayText = QStringLiteral(
    "A program is being sent to the Morva module. Translate once that download has ended, or close its progress "
    "box to cancel it.");

// A memory size of the settings file. One that no board can have is refused (it becomes the
// invalid item) and the size stays as it was.
bool readMemorySize(const QString& line, qint32 least, qint32 largest, qint32& size)
{
    const qint32 value = IniNumber(line);
    // Both bounds are themselves accepted: with a least of 0, a size of 0 is taken and -1 is
    // refused.
    if (value < least || value > largest)
        return false;
    size = value;
    return true;
}

} // namespace

TranslatorService::TranslatorService(TranslatorState& state, TranslatorEditor& editor, const TranslatorParts& parts)
    : state_(state), editor_(editor), parts_(parts)
{
    kept_.SetWidth(BoxWidthTwips);
    kept_.SetHeight(BoxHeightTwips);
}

TranslatorService::~TranslatorService() = default;

// A view attached late is brought up to date with the remembered caption and progress. Null
// detaches it, after which placement() falls back to kept_.
void TranslatorService::AttachView(TranslatorProgressView* view)
{
    view_ = view;
    if (view_) {
        if (!caption_.isEmpty())
            view_->ShowCaption(caption_);
        view_->ShowProgress(progress_);
    }
}

PlaceableWindow& TranslatorService::placement()
{
    return view_ ? view_->Placement() : kept_;
}

// The meaning of the arguments depends on the code, and only a translation writes one back. Code 0
// and a changed link state are accepted with nothing to do; an unknown code is an internal error.
int TranslatorService::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case 0:
    case TranslatorLinkStateChanged:
        return 0;
    case TranslatorLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case TranslatorSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case TranslatorTranslateDocument:
        return translateDocument(args);
    case TranslatorSetProgramMemorySize:
        SetProgramMemoryPages(state_, args.charCode(1));
        return 0;
    case TranslatorShowProgressBox:
        ShowDownloadBox(args.at(1));
        return 0;
    case TranslatorSetProgress:
        ShowDownloadProgress(args.charCode(1));
        return 0;
    case TranslatorHideProgressBox:
        HideDownloadBox();
        return 0;
    case TranslatorSetNvemChipSize:
        SetNvemChipUnits(state_, args.charCode(1));
        return 0;
    case TranslatorPreprocessOnly:
        return preprocessOnly();
    default:
        FatalInternalError(55);
        return 0;
    }
}

TranslatedDocument* TranslatorService::documentToTranslate()
{
    TranslatedDocument* document = editor_.CurrentDocument();
    if (!document)
        MsgBox(QStringLiteral("Nothing to translate"), BoxCritical, QStringLiteral("Error"));
    return document;
}

int TranslatorService::translateDocument(CallArgs& args)
{
    // Tested before the document is looked for, so that a request arriving during a run is refused
    // without a message box. Translate tests again for those who call it directly.
    if (running_)
        return -2;
    TranslatedDocument* document = documentToTranslate();
    if (!document)
        return -2;
    // Argument 2 is the listing path, and argument 1 receives the board image as text. On any
    // result but 0, argument 1 keeps what the caller put there.
    const Translation done = Translate(*document, args.at(2));
    if (done.Result == 0)
        args[1] = BytesToText(done.Image);
    return done.Result;
}

Translation TranslatorService::Translate(TranslatedDocument& document, const QString& listingPath)
{
    // Result starts at -2, so a refusal below returns as a failure with no image.
    Translation done;
    // A translation lets events through while it runs: a second one meanwhile would work on the
    // same label table and texts.
    if (running_ || refusedDuringDownload())
        return done;
    running_ = true;
    // Clears the flag on every way out, an exception included; left set, it would refuse all later
    // runs.
    const auto clear = qScopeGuard([this] { running_ = false; });
    TranslationRun run(document, editor_.OpenWindows(), editor_.Files(), *this);
    run.Parts = parts_;
    run.YieldIntervalMs = yieldIntervalMs_;
    done.Result = run.TranslateDocument(listingPath, &done.Image);
    // Taken whatever the result, so a failed run still hands over what it got done.
    done.Outputs = run.TakeOutputs();
    return done;
}

int TranslatorService::preprocessOnly()
{
    if (running_)
        return -2;
    TranslatedDocument* document = documentToTranslate();
    if (!document)
        return -2;
    return Preprocess(*document);
}

int TranslatorService::Preprocess(TranslatedDocument& document)
{
    if (running_ || refusedDuringDownload())
        return -2;
    running_ = true;
    const auto clear = qScopeGuard([this] { running_ = false; });
    TranslationRun run(document, editor_.OpenWindows(), editor_.Files(), *this);
    run.Parts = parts_;
    TranslatorEditor& target = editor_;
    return run.PreprocessOnly(
        [&target](const QString& name, const QStringList& lines) { target.ShowPreprocessedText(name, lines); });
}

bool TranslatorService::refusedDuringDownload()
{
    // With no download source set, nothing is refused.
    if (!downloads_ || !downloads_->DownloadUnderWay())
        return false;
    MsgBox(DownloadUnderWayText, BoxExclamation, QStringLiteral("Translating"));
    return true;
}

void TranslatorService::showBox(bool modal)
{
    // The window, made now when the box is first shown, becomes the view.
    kept_.MakeWindow();
    // Tested only after MakeWindow, which may have set view_; an earlier test could miss the new
    // window.
    if (view_)
        view_->ShowBox(modal);
    else
        kept_.SetVisible(true);
}

// Clearing downloadBox_ also means that closing the box later does not cancel a download. The box
// is modal for a translation, but not for a download.
void TranslatorService::ShowBox()
{
    // A translation takes over a box left showing an ended download's progress.
    downloadBox_ = false;
    showBox(true);
}

void TranslatorService::HideBox()
{
    if (view_)
        view_->HideBox();
    else
        kept_.SetVisible(false);
}

void TranslatorService::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (view_)
        view_->ShowCaption(caption_);
}

void TranslatorService::Progress(int value)
{
    // Values out of range are held at the ends: 120 becomes 100 and -5 becomes 0.
    progress_ = qBound(0, value, 100);
    if (view_)
        view_->ShowProgress(progress_);
}

void TranslatorService::ShowDownloadBox(const QString& caption)
{
    // Visibility is noted only at the first call. A second call while the download box is up would
    // note the box as visible because of the download itself, and HideDownloadBox would then leave
    // it on the screen.
    if (!downloadBox_)
        visibleBeforeDownload_ = placement().Visible();
    downloadBox_ = true;
    SetCaption(caption);
    Progress(0);
    showBox(false);
}

void TranslatorService::ShowDownloadProgress(int percent)
{
    Progress(percent);
}

void TranslatorService::HideDownloadBox()
{
    downloadBox_ = false;
    // Goes back to the visibility noted by ShowDownloadBox, so a box that was open before the
    // download stays open.
    placement().SetVisible(visibleBeforeDownload_);
}

// True lets the box close. During the passes the answer is false, and the box is hidden here only
// if the user agrees to abandon the translation.
bool TranslatorService::CloseRequested()
{
    if (!state_.TranslationActive) {
        if (downloadBox_) {
            // Cleared before the signal, so a receiver that closes the box again does not cause a
            // second cancellation.
            downloadBox_ = false;
            emit DownloadCancelled();
        }
        return true;
    }
    // Yes abandons the translation at its next line.
    if (OfferToAbandonTranslation(state_))
        HideBox();
    return false;
}

// The window position is read first, as SaveSettings writes it first; the remaining lines are
// matched by key, and false reports a line as not accepted.
void TranslatorService::LoadSettings(SettingsReader& section)
{
    RestoreWindowPosition(placement(), section);
    section.ReadRest([this](const QString& key, const QString& line) {
        // The key's presence alone turns this on; its value is not looked at. A section without
        // the key leaves the setting as it was.
        if (key == u"WRITEFILEFORCAROUSEL") {
            keepCarouselFile_ = true;
            return true;
        }
        if (key == u"PROGMEMORYSIZE")
            return readMemorySize(line, LeastProgramMemoryTop, LargestProgramMemoryTop, state_.ProgramMemoryTop);
        if (key == u"NVEMCHIPSIZE")
            return readMemorySize(line, 0, LargestNvemChipSize, state_.NvemChipSize);
        return false;
    });
}

void TranslatorService::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    // Written only when on, since LoadSettings would take the key with any value, even 0, as on.
    if (keepCarouselFile_)
        section.Add(QStringLiteral("WRITEFILEFORCAROUSEL"), -1);
    section.Add(QStringLiteral("PROGMEMORYSIZE"), state_.ProgramMemoryTop);
    section.Add(QStringLiteral("NVEMCHIPSIZE"), state_.NvemChipSize);
}

} // namespace morva
