#include "editor/core/DocumentCommands.h"
#include "editor/core/ImageFiles.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/RequestCodes.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace morva {

namespace {

const QString WorkedTitle = QStringLiteral("Wow, It worked!");
const QString TranslatingTitle = QStringLiteral("Translating");
constexpr int HeaderSize = MinimumImageLength;

// A result file that could not be written is reported as a warning, the translation stands. An
// untitled program has no path for it when the work folder could not be made (already reported):
// then nothing is written and nothing said.
void showResultFileWarning(const QString& what, const QString& path, const QString& reason)
{
    MsgBox(ResultFileWarningText(what, path, reason), BoxExclamation, TranslatingTitle);
}

void showEmptyProgram()
{
    MsgBox(EmptyProgramText(), BoxExclamation, TranslatingTitle);
}

} // namespace

DocumentCommands::DocumentCommands(EditorDocument& document, DocumentWindow& window)
    : document_(document)
    , window_(window)
{
}

// ---- Translate ----

std::optional<int> DocumentCommands::Translate(int showResult)
{
    const TranslationFilePaths files = TranslationFilesFor(document_.FilePath(), TempFolder());
    // What a Translate killed while writing these files left beside them.
    for (const QString& output : {files.Listing, files.Symbols, files.Debug})
        RemoveStaleSideFiles(output);
    DocumentText& text = document_.Text();
    const int caretLine = text.CaretLine();
    text.GoToLine(0);

    QPointer<DocumentCommands> self(this);
    Translation done;
    const std::optional<int> result = runTranslator(files.Listing, &done);
    if (!self || !result || *result < 0)
        return result;
    const QByteArray& image = done.Image;

    text.GoToLine(caretLine);
    document_.KeepImage(image, document_.Board().CurrentDialect());
    if (showResult != 0) {
        showTranslateResult(image);
        if (!self)
            return std::nullopt;
    }
    window_.UpdateTranslateMenus();
    writeResultFiles(files, done.Outputs);
    window_.FocusEditor();
    return int(image.size()) - HeaderSize;
}

// -1 for a failed or abandoned translation, 0 with the image, empty when there is no translator
// or the commands are gone.
std::optional<int> DocumentCommands::runTranslator(const QString& listingPath, Translation* done)
{
    if (!parts_.translator) {
        window_.TakeBackInput();
        return std::nullopt;
    }
    // The translator's progress box is modal while the translation runs: no other command of
    // the program can start meanwhile, though events (a board's answers) still get through.
    QPointer<DocumentCommands> self(this);
    *done = parts_.translator->Translate(document_, listingPath);
    if (!self)
        return std::nullopt;
    window_.TakeBackInput();
    if (done->Result == 1 || done->Result == -2)
        return -1;
    if (done->Result != 0 || done->Image.size() < HeaderSize)
        return std::nullopt;
    return 0;
}

void DocumentCommands::showTranslateResult(const QByteArray& image)
{
    QString request = QStringLiteral("#");
    const qint32 unusedRam = document_.Symbols().EqualsTable(request);
    const bool nvPopByte = parts_.translatorFlags && parts_.translatorFlags->UsesNvPopByte();
    MsgBox(TranslateResultText(int(image.size()), Nvem0ByteCount(image), programMemoryTop(), unusedRam, nvPopByte),
           BoxInformation, WorkedTitle);
}

void DocumentCommands::writeResultFiles(const TranslationFilePaths& files, const TranslatorOutputs& outputs)
{
    const ResultFilesWritten written = WriteResultFiles(document_.Symbols(), outputs, files.Symbols, files.Debug);
    if (!written.symbolsWritten)
        showResultFileWarning(QStringLiteral("symbol list"), files.Symbols, written.symbolsReason);
    if (!written.debugWritten)
        showResultFileWarning(QStringLiteral("debugging file"), files.Debug, written.debugReason);
}

// ---- Translate and Go ----

void DocumentCommands::TranslateAndGo()
{
    if (!requireBoard(QStringLiteral("Translate and Go")))
        return;
    QPointer<DocumentCommands> self(this);
    const std::optional<int> size = Translate(0);
    if (!self || !size || *size < 0)
        return;
    if (*size == 0) {
        showEmptyProgram();
        return;
    }
    if (!CheckAndDownload(0) || !self)
        return;
    if (!waitForDownload() || !parts_.board || parts_.board->DownloadStatus() != 1)
        return;
    startBoard(*size);
}

bool DocumentCommands::requireBoard(const QString& what)
{
    if (BoardConnected())
        return true;
    MsgBox(ConnectionInstructionsText(what), BoxExclamation, QStringLiteral("Connecting"));
    return false;
}

// The wait sleeps in an event loop of its own until the board link says that the download
// ended. False when the commands went away meanwhile (their window closed).
bool DocumentCommands::waitForDownload()
{
    if (!parts_.board || parts_.board->DownloadStatus() != 0)
        return true; // nobody to finish it, or it ended (or never started)
    QPointer<DocumentCommands> self(this);
    QEventLoop loop;
    QObject::connect(parts_.board, &BoardDownloader::DownloadEnded, &loop, &QEventLoop::quit);
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return !self.isNull();
}

qint32 DocumentCommands::programMemoryTop() const
{
    constexpr qint32 WholeMemoryTop = 65535;
    return parts_.translatorFlags ? parts_.translatorFlags->ProgramMemoryTop() : WholeMemoryTop;
}

void DocumentCommands::startBoard(int size)
{
    QPointer<DocumentCommands> self(this);
    if (parts_.board)
        parts_.board->RunBoard();
    if (!self || startedBoxSuppressed_)
        return;
    const int answer = MsgBox(
        TranslateAndGoText(size, Nvem0ByteCount(document_.Fields().BoardImage), programMemoryTop()),
        BoxInformation | BoxYesNo, WorkedTitle);
    if (self && answer == AnswerNo)
        startedBoxSuppressed_ = true;
}

// ---- Download ----

void DocumentCommands::Download()
{
    const qsizetype length = document_.Fields().BoardImage.size();
    const bool connected = BoardConnected();
    if (length == HeaderSize && connected)
        showEmptyProgram();
    else if (length > HeaderSize && connected)
        CheckAndDownload(1);
    else if (length >= HeaderSize)
        requireBoard(QStringLiteral("download your translated program to the controller module"));
    else
        MsgBox(TranslateFirstText(), BoxExclamation, TranslatingTitle);
}

bool DocumentCommands::CheckAndDownload(int showFlag)
{
    QPointer<DocumentCommands> self(this);
    if (!staleImageAccepted() || !self || !dialectAccepted() || !self || !imageHoldsCode())
        return false;
    return sendImage(showFlag);
}

bool DocumentCommands::staleImageAccepted()
{
    if (!document_.Fields().ImageStale || window_.CurrentDocumentReadOnly())
        return true;
    Beep();
    lastDownloadAnswer_ = MsgBox(StaleImageQuestionText(), BoxExclamation | BoxYesNo, QStringLiteral("So, what shall we do?"));
    return lastDownloadAnswer_ == AnswerYes;
}

bool DocumentCommands::dialectAccepted()
{
    const int boardDialect = document_.Board().BoardDialect();
    const int imageDialect = document_.Fields().ImageDialect;
    const int comparison = parts_.dialects ? parts_.dialects->CompareWithBoard(DialectArgument(boardDialect),
                                                                               DialectArgument(imageDialect))
                                           : 0;
    if (comparison == -2) {
        ErrorBox(IncompatibleDialectText(boardDialect, imageDialect));
        return false;
    }
    if (comparison == -1) {
        Beep();
        lastDownloadAnswer_ = MsgBox(DifferentDialectQuestionText(imageDialect), BoxExclamation | BoxYesNo,
                                     QStringLiteral("We have a problem here, Housten"));
        return lastDownloadAnswer_ == AnswerYes;
    }
    return true;
}

bool DocumentCommands::imageHoldsCode()
{
    const qsizetype length = document_.Fields().BoardImage.size();
    if (length == HeaderSize)
        showEmptyProgram();
    return length > HeaderSize;
}

bool DocumentCommands::sendImage(int showFlag)
{
    return parts_.board && parts_.board->DownloadProgram(document_.Fields().BoardImage, showFlag);
}

// ---- the other file commands ----

void DocumentCommands::Preprocess()
{
    if (parts_.translator)
        parts_.translator->Preprocess(document_);
}

void DocumentCommands::SaveObjectFile()
{
    // The object file is written under the name as chosen, so the question about replacing a
    // file is asked about that name.
    const QString name = document_.IsUntitled() ? window_.AskFileNameAsChosen() : document_.FilePath();
    if (name.isEmpty())
        return;
    // The object and hex files are written beside it: a window that holds any of the three
    // would have its file replaced underneath.
    for (const QString& written : QStringList{name} + ObjectFileNames(name)) {
        if (window_.OpenElsewhere(written)) {
            ErrorBox(SaveElsewhereMessage);
            return;
        }
    }
    QString path = name;
    WriteObjectFiles(path, document_.Fields().BoardImage);
}

void DocumentCommands::LoadProgramImage(const QByteArray& content)
{
    // No image is taken from a file this program cannot read; the dialect stays.
    if (!document_.LoadStoredImage(content))
        ErrorBox(ImageFormatNotRecognisedMessage);

    if (parts_.dialects && !parts_.dialects->PutInForce(QString::number(document_.Fields().ImageDialect)))
        ErrorBox(QStringLiteral("CAUTION: The file you just loaded was translated with a dialect unknown to this version "
                                "of Morva/PC. Make sure you are using the latest version."));
    window_.UpdateTranslateMenus();
}

// ---- simulation ----

void DocumentCommands::RefreshSymbols()
{
    if (!document_.ContextStale())
        return;
    RebuildSimulationContext();
    document_.ClearContextStale();
}

bool DocumentCommands::Run(RunCommand command)
{
    if (!run_)
        return false;
    run_->Run(command);
    return true;
}

std::optional<int> DocumentCommands::LineService(int mode, CallArgs& record)
{
    if (!run_)
        return std::nullopt;
    return run_->LineService(mode, record);
}

std::optional<int> DocumentCommands::StepLine()
{
    if (!run_)
        return std::nullopt;
    return run_->StepLine();
}

} // namespace morva
