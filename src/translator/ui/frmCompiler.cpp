#include "translator/ui/frmCompiler.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/text/TextBasics.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/WindowOnFirstUse.h"
#include "translator/core/EditorLink.h"
#include "translator/core/FileSource.h"
#include "translator/core/TranslationRun.h"
#include "translator/core/TranslatorRequests.h"
#include "translator/core/TranslatorState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace morva {

namespace {

const QString& WindowName = TranslatorWindowName;
// The shortest time between two repaints of the progress bar.
constexpr int ProgressFrameMs = 16;

// No editor was handed over: no document to translate and no window open.
class NoEditor : public TranslatorEditor, public EditorWindowList {
public:
    TranslatedDocument* CurrentDocument() override { return nullptr; }
    EditorWindowList& OpenWindows() override { return *this; }
    FileSource& Files() override { return files_; }
    void ShowPreprocessedText(const QString&, const QStringList&) override {}
    int WindowCount() const override { return 0; }
    QString WindowCaption(int) const override { return QString(); }
    int WindowLineCount(int) const override { return 0; }
    void ShowWindowLine(int, int) override {}

private:
    DiskFileSource files_;
};

} // namespace

frmCompiler::frmCompiler(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Translating"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setFixedSize(300, 24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gauge1);
    // The box fits its progress bar exactly.
    setFixedSize(Gauge1->size());
    progressFrame_.setSingleShot(true);
    connect(&progressFrame_, &QTimer::timeout, this, &frmCompiler::showProgress);
    placement_ = std::make_unique<WidgetPlacement>(this);
    Windows().Register(WindowName, this);
}

frmCompiler::~frmCompiler()
{
    // A minimised window is set back to normal before it goes.
    if (isMinimized())
        showNormal();
    Windows().Unregister(WindowName, this);
}

PlaceableWindow* frmCompiler::Placement()
{
    return placement_.get();
}

void frmCompiler::SetEditor(TranslatorEditor* editor)
{
    editor_ = editor;
}

TranslatorEditor& frmCompiler::editor()
{
    static NoEditor none;
    return editor_ ? *editor_ : none;
}

TranslatorState& frmCompiler::translatorState()
{
    return parts_.translator ? *parts_.translator : ownState_;
}

int frmCompiler::CallForm(int code, CallArgs& args)
{
    TranslatorState& t = translatorState();
    switch (code) {
    case 0:
    case LinkStateChanged:
        return 0;
    case LoadSettings:
        LoadSettingsRequest([this](SettingsReader& section) { LoadSection(section); }, args);
        return 0;
    case SaveSettings:
        SaveSettingsRequest([this](SettingsWriter& section) { SaveSection(section); }, args);
        return 0;
    case TranslateDocument:
        return translateDocument(args);
    case SetProgramMemorySize: {
        // Pages of 256 bytes; none (or 0) stands for 256 pages.
        const int pages = args.charCode(1);
        t.ProgramMemoryTop = (pages == 0 ? 256 : pages) * 256 - 1;
        return 0;
    }
    case ShowProgressBox:
        visibleBeforeBox_ = isVisible();
        CentreForm(this);
        show();
        setWindowTitle(args.at(1));
        Gauge1->setValue(0);
        return 0;
    case SetProgress:
        Progress(args.charCode(1));
        return 0;
    case HideProgressBox:
        setVisible(visibleBeforeBox_);
        return 0;
    case SetNvemChipSize:
        t.NvemChipSize = args.charCode(1) * 256;
        return 0;
    case PreprocessOnly:
        return preprocessOnly();
    default:
        FatalInternalError(55);
        return 0;
    }
}

TranslatedDocument* frmCompiler::documentToTranslate()
{
    TranslatedDocument* document = editor().CurrentDocument();
    if (!document)
        MsgBox(QStringLiteral("Nothing to translate"), BoxCritical, QStringLiteral("Error"));
    return document;
}

// However the run ends, the flag is cleared (unless the window went away meanwhile).
auto frmCompiler::markRunning()
{
    running_ = true;
    return qScopeGuard([self = QPointer<frmCompiler>(this)] {
        if (self)
            self->running_ = false;
    });
}

int frmCompiler::translateDocument(CallArgs& args)
{
    // A translation runs inside this request and lets events through: a second one meanwhile
    // would work on the same label table and texts.
    if (running_)
        return -2;
    TranslatedDocument* document = documentToTranslate();
    if (!document)
        return -2;
    const Translation done = Translate(*document, args.at(2));
    if (done.Result == 0)
        args[1] = BytesToText(done.Image);
    return done.Result;
}

Translation frmCompiler::Translate(TranslatedDocument& document, const QString& listingPath)
{
    Translation done;
    // A translation lets events through while it runs: a second one meanwhile would work on the
    // same label table and texts.
    if (running_)
        return done;
    const auto clear = markRunning();
    TranslationRun run(document, editor().OpenWindows(), editor().Files(), *this);
    run.Parts = parts_;
    run.YieldIntervalMs = yieldIntervalMs_;
    done.Result = run.TranslateDocument(listingPath, &done.Image);
    done.Outputs = run.TakeOutputs();
    return done;
}

int frmCompiler::preprocessOnly()
{
    if (running_)
        return -2;
    TranslatedDocument* document = documentToTranslate();
    if (!document)
        return -2;
    return Preprocess(*document);
}

int frmCompiler::Preprocess(TranslatedDocument& document)
{
    if (running_)
        return -2;
    const auto clear = markRunning();
    TranslationRun run(document, editor().OpenWindows(), editor().Files(), *this);
    run.Parts = parts_;
    TranslatorEditor& target = editor();
    return run.PreprocessOnly(
        [&target](const QString& name, const QStringList& lines) { target.ShowPreprocessedText(name, lines); });
}

// While a translation runs the box is application-modal: it lets events through (a board's
// answers, its own repaint and close), but no other window takes input, so no command can start
// meanwhile. A window that the translation waits for (the thermistor fit window) makes itself
// modal over the box while it waits.
void frmCompiler::ShowBox()
{
    if (!isVisible())
        setWindowModality(Qt::ApplicationModal);
    CentreForm(this);
    show();
}

void frmCompiler::HideBox()
{
    hide();
    setWindowModality(Qt::NonModal);
}

void frmCompiler::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void frmCompiler::Progress(int value)
{
    progressValue_ = qBound(0, value, 100);
    // A hidden bar does not paint; 0 and 100 show at once.
    const bool ends = progressValue_ == 0 || progressValue_ == 100;
    if (ends || !isVisible() || !progressShown_.isValid() || progressShown_.elapsed() >= ProgressFrameMs)
        showProgress();
    else if (!progressFrame_.isActive())
        progressFrame_.start(int(ProgressFrameMs - progressShown_.elapsed()));
}

void frmCompiler::showProgress()
{
    progressFrame_.stop();
    progressShown_.start();
    Gauge1->setValue(progressValue_);
}

void frmCompiler::closeEvent(QCloseEvent* event)
{
    TranslatorState& t = translatorState();
    if (!t.TranslationActive) {
        event->accept();
        return;
    }
    // The close is always cancelled; Yes abandons the translation at its next line.
    event->ignore();
    if (OfferToAbandonTranslation(t))
        hide();
}

void frmCompiler::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (progressFrame_.isActive())
        showProgress();
}

void frmCompiler::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CentreForm(this);
}

void frmCompiler::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    CentreForm(this);
}

void frmCompiler::LoadSection(SettingsReader& section)
{
    RestoreWindowPosition(*placement_, section);
    setFixedSize(Gauge1->size());
    TranslatorState& t = translatorState();
    section.ReadRest([this, &t](const QString& key, const QString& line) {
        if (key == u"WRITEFILEFORCAROUSEL")
            keepCarouselFile_ = true;
        else if (key == u"PROGMEMORYSIZE")
            t.ProgramMemoryTop = IniNumber(line);
        else if (key == u"NVEMCHIPSIZE")
            t.NvemChipSize = IniNumber(line);
        else
            return false;
        return true;
    });
}

void frmCompiler::SaveSection(SettingsWriter& section)
{
    SaveWindowPosition(*placement_, section);
    if (keepCarouselFile_)
        section.Add(QStringLiteral("WRITEFILEFORCAROUSEL"), -1);
    section.Add(QStringLiteral("PROGMEMORYSIZE"), translatorState().ProgramMemoryTop);
    section.Add(QStringLiteral("NVEMCHIPSIZE"), translatorState().NvemChipSize);
}

namespace {

// The settings file finds the window's placement before its first request as well. The window
// made at the first request works with the editor handed over.
class CompilerOnFirstUse : public WindowOnFirstUse<frmCompiler>, public HasPlacement, public TranslatorWindowEntry {
public:
    void LoadSettings(SettingsReader& section) override { Made().LoadSection(section); }
    void SaveSettings(SettingsWriter& section) override { Made().SaveSection(section); }
    PlaceableWindow* Placement() override { return window()->Placement(); }
    int CallForm(int code, CallArgs& args) override { return Made().CallForm(code, args); }
    Translation Translate(TranslatedDocument& document, const QString& listingPath) override
    {
        return Made().Translate(document, listingPath);
    }
    int Preprocess(TranslatedDocument& document) override { return Made().Preprocess(document); }
    frmCompiler& Made()
    {
        window()->SetEditor(editor);
        window()->SetParts(parts);
        return *window();
    }
    TranslatorEditor* editor = nullptr;
    TranslatorParts parts;
};

} // namespace

TranslatorWindowEntry& RegisterCompilerWindow(TranslatorEditor* editor, const TranslatorParts& parts)
{
    static CompilerOnFirstUse holder;
    holder.editor = editor;
    holder.parts = parts;
    RegisterOnFirstUse(WindowName, holder);
    return holder;
}

} // namespace morva
