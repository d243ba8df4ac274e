// The editor window's commands that translate its document, keep the board image with it,
// write the listing, symbol list and debugging file beside the source, and hand the image to
// the communications window for a board: Translate, Download, Translate and Go, Reload and Go,
// Pre-process and Save Object File.
#include "editor/core/DocumentFields.h"
#include "editor/core/ImageFiles.h"
#include "editor/core/TranslateCommandTexts.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/NotePadServices.h"
#include "editor/ui/TranslateCommands.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorBox.h"
#include "shell/core/Folders.h"
#include "shell/core/NewLine.h"
#include "shell/core/Services.h"
#include "shell/core/TextFiles.h"
#include "shell/core/WindowPlacement.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/TranslationRun.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace morva {

namespace {

const QString WorkedTitle = QStringLiteral("Wow, It worked!");
const QString WorkedMarker = QStringLiteral("It'worked");
constexpr int HeaderSize = MinimumImageLength;
// How often the wait for a download looks at the progress box and the download's status.
constexpr int DownloadPollMs = 50;

bool translatorBoxVisible()
{
    PlaceableWindow* box = FindPlacement(TranslatorWindowName);
    return box && box->Visible();
}

// A result file; a failure is reported as a warning, the translation stands. An untitled
// program has no path for it when the work folder could not be made (already reported).
void writeResultFile(const QString& what, const QString& path, const QString& text)
{
    if (path.isEmpty())
        return;
    QString reason;
    if (!WriteTextFile(path, text, &reason))
        MsgBox(ResultFileWarningText(what, path, reason), vbExclamation, QStringLiteral("Translating"));
}

} // namespace

std::optional<int> frmNotePad::Translate(int showResult)
{
    RebuildSimulationContext();
    const TranslationFilePaths files = TranslationFilesFor(fields_.Path, TempFolder());
    CallArgs args(9);
    args[2] = files.Listing;
    const int caretLine = GetLineNo();
    Text1->ExecuteCmd(EditorControl::CmdGotoLine, 0);

    // The translator's progress box is modal while the translation runs: no other command of
    // the program can start meanwhile, though events (a board's answers) still get through.
    QPointer<frmNotePad> self(this);
    const int result = Windows().CallForm(TranslatorWindowName, TranslatorTranslateDocument, args);
    if (!self)
        return std::nullopt;
    // The main window takes the input back from the box.
    window()->activateWindow();
    if (result == 1 || result == -2)
        return -1;
    const QString image = args.at(1);
    if (result != 0 || image.size() < HeaderSize)
        return std::nullopt; // no translator answered

    Text1->ExecuteCmd(EditorControl::CmdGotoLine, caretLine);
    fields_.ImageStale = false;
    fields_.BoardImage = image;
    fields_.ImageDialect = State().instructions.CurrentDialect;
    fields_.ImageReserved = 0;
    if (showResult != 0) {
        QString request = QStringLiteral("#");
        const qint32 unusedRam = symbols_->EqualsTable(request);
        MsgBox(TranslateResultText(int(image.size()), Nvem0ByteCount(image.toLatin1()), State().translator.ProgramMemoryTop,
                                   unusedRam, State().translator.UsesNvPopByte),
               vbInformation, WorkedTitle);
        if (!self)
            return std::nullopt;
    }
    UpdateTranslateMenus();

    QString request = QStringLiteral("$");
    symbols_->EqualsTable(request);
    writeResultFile(QStringLiteral("symbol list"), files.Symbols, symbols_->Definitions().SymbolListing() + NewLine);
    writeResultFile(QStringLiteral("debugging file"), files.Debug, LastTranslation().LiveDebug);
    Text1->setFocus();
    return int(image.size()) - HeaderSize;
}

QStringList frmNotePad::Lines() const
{
    QStringList lines;
    const int count = services_->LineCount();
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(services_->LineText(i));
    return lines;
}

int frmNotePad::LineCount() const
{
    return services_->LineCount();
}

void frmNotePad::SelectLine(int line)
{
    services_->SelectLine(line);
}

void frmNotePad::MarkRewrittenByTranslation()
{
    QString caption = windowTitle();
    Text1->SetModified(ApplyChangeEvent(fields_, caption, true));
    setWindowTitle(caption);
}

void frmNotePad::TranslateAndGo()
{
    if (!State().comms.Connected) {
        ShowConnectionInstructions(QStringLiteral("Translate and Go"));
        return;
    }
    QPointer<frmNotePad> self(this);
    const std::optional<int> size = Translate(0);
    if (!self || !size || *size < 0)
        return;
    if (*size == 0) {
        MsgBox(EmptyProgramText(), vbExclamation, QStringLiteral("Translating"));
        return;
    }
    if (!CheckAndDownload(0) || !self)
        return;
    waitForDownload();
    if (!self || State().comms.DownloadStatus != 1)
        return;

    CallArgs args(2);
    Windows().CallForm(CommsWindowName, CommsRunBoard, args);
    if (!self || suppressedMessages_.contains(WorkedMarker))
        return;
    const int answer = MsgBox(TranslateAndGoText(*size, Nvem0ByteCount(fields_.BoardImage.toLatin1()),
                                                 State().translator.ProgramMemoryTop),
                              vbInformation | vbYesNo, WorkedTitle);
    if (self && answer == vbNo)
        suppressedMessages_ += WorkedMarker;
}

void frmNotePad::waitForDownload()
{
    // The communications window shows the translator's box while it sends and hides it at the
    // end; the wait sleeps in an event loop of its own until then.
    auto downloading = [] {
        if (!Windows().IsRegistered(CommsWindowName))
            return false; // nobody to finish it
        return translatorBoxVisible() || State().comms.DownloadStatus == 0;
    };
    if (!downloading())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(DownloadPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!downloading())
            loop.quit();
    });
    // The window closing ends the wait too.
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
}

void frmNotePad::mnuFDownLoad_Click()
{
    const qsizetype length = fields_.BoardImage.size();
    const bool connected = State().comms.Connected;
    if (length == HeaderSize && connected)
        MsgBox(EmptyProgramText(), vbExclamation, QStringLiteral("Translating"));
    else if (length > HeaderSize && connected)
        CheckAndDownload(1);
    else if (length >= HeaderSize)
        ShowConnectionInstructions(QStringLiteral("download your translated program to the controller module"));
    else
        MsgBox(TranslateFirstText(), vbExclamation, QStringLiteral("Translating"));
}

bool frmNotePad::CheckAndDownload(int showFlag)
{
    if (fields_.ImageStale && !IsCurrentDocumentReadOnly()) {
        Beep();
        lastDownloadAnswer_ = MsgBox(StaleImageQuestionText(), vbExclamation | vbYesNo, QStringLiteral("So, what shall we do?"));
        if (lastDownloadAnswer_ != vbYes)
            return false;
    }

    const int boardDialect = State().instructions.BoardDialect;
    CallArgs args(2);
    args[1] = DialectArgument(boardDialect);
    args[2] = DialectArgument(fields_.ImageDialect);
    const int comparison = Windows().CallForm(DialectsWindowName, DialectsCompare, args);
    if (comparison == -2) {
        ErrorBox(IncompatibleDialectText(boardDialect, fields_.ImageDialect));
        return false;
    }
    if (comparison == -1) {
        Beep();
        lastDownloadAnswer_ = MsgBox(DifferentDialectQuestionText(fields_.ImageDialect), vbExclamation | vbYesNo,
                                     QStringLiteral("We have a problem here, Housten"));
        if (lastDownloadAnswer_ != vbYes)
            return false;
    }

    if (fields_.BoardImage.size() <= HeaderSize) {
        if (fields_.BoardImage.size() == HeaderSize)
            MsgBox(EmptyProgramText(), vbExclamation, QStringLiteral("Translating"));
        return false;
    }
    CallArgs download(2);
    download[1] = fields_.BoardImage;
    download[2] = DialectArgument(showFlag);
    Windows().CallForm(CommsWindowName, CommsDownloadProgram, download);
    return true;
}

void frmNotePad::ShowConnectionInstructions(const QString& what)
{
    MsgBox(ConnectionInstructionsText(what), vbExclamation, QStringLiteral("Connecting"));
}

bool frmNotePad::IsCurrentDocumentReadOnly()
{
    frmNotePad* current = Documents().Current();
    return current && current->Text1->ReadOnly();
}

void frmNotePad::mnuFPreprocess_Click()
{
    CallArgs args(2);
    Windows().CallForm(TranslatorWindowName, TranslatorPreprocessOnly, args);
}

void frmNotePad::mnuFSaveObject_Click()
{
    // The name itself is not written, so the question about replacing is asked about it as chosen.
    const QString name = IsUntitledDocument(fields_, windowTitle())
        ? AskSaveAsName([](const QString& chosen) { return chosen; })
        : fields_.Path;
    if (name.isEmpty())
        return;
    if (IsFileOpenElsewhere(name, Slot()) != 0) {
        ErrorBox(QStringLiteral("A file of that name is open in another window. You may not save to that name from this window."));
        return;
    }
    QString path = name;
    WriteObjectFiles(path, fields_.BoardImage.toLatin1());
}

void ReloadAndGo(const QString& path)
{
    if (path.isEmpty())
        return;
    if (frmNotePad* current = Documents().Current()) {
        if (!current->Kill())
            return;
    }
    DoEvents();
    if (OpenSourceFile(path, false) == 0)
        return;
    frmNotePad* opened = Documents().Current();
    if (!opened)
        return;
    if (State().comms.Connected)
        opened->TranslateAndGo();
    else
        opened->Translate(1);
}

} // namespace morva
