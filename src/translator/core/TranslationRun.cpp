#include "translator/core/TranslationRun.h"
#include "instructions/core/InstructionSet.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFileWriter.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/TranslationFailure.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslationPasses.h"
#include "translator/core/TranslationSession.h"
#include "translator/core/TranslatorState.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

namespace morva {

QString ListingFailureText(const QString& listingPath, const QString& reason)
{
    QString text = QStringLiteral("The list file could not be saved.");
    // The advice about dots holds only where a folder on the way has one.
    if (QFileInfo(listingPath).path().contains(u'.'))
        text += QStringLiteral(" Check you have a valid folder name with no dot (\".\") characters");
    const QString refusal = FileWriteRefusal(listingPath);
    return text + NewLine + (refusal.isEmpty() ? listingPath + NewLine + reason : refusal);
}

QString TranslatorOutputs::Listing() const
{
    return PassTwoStarted ? FormatListing(Image) : QString();
}

bool TranslatorOutputs::WriteListing(const QString& path, QString* error) const
{
    TextFileWriter file(path);
    if (PassTwoStarted)
        morva::WriteListing(file, Image);
    return file.Commit(error);
}

namespace {

// The file copied to the path, replacing it whole; empty when the file could not be read to its
// end, so that the caller makes the text afresh.
std::optional<bool> copyTextFile(const QString& from, const QString& path, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    TextFileWriter file(path);
    if (!file.AppendFileBytes(source))
        return std::nullopt;
    return file.Commit(error);
}

} // namespace

namespace {

// The debugger data made afresh: the image's lines (when made), then the tail, which `tail`
// gives once the lines are written.
bool makeLiveDebug(const TranslatorOutputs& out, const QString& path, const std::function<QString()>& tail, QString* error)
{
    TextFileWriter file(path);
    if (out.LiveDebugMade)
        morva::WriteLiveDebug(file, out.Image, out.Program);
    file.Append(tail());
    if (!file.Commit(error))
        return false;
    out.LiveDebugWrittenTo = path;
    return true;
}

} // namespace

bool TranslatorOutputs::WriteLiveDebug(const QString& path, QString* error) const
{
    if (!LiveDebugWrittenTo.isEmpty() && QFileInfo(LiveDebugWrittenTo) != QFileInfo(path)) {
        if (const std::optional<bool> copied = copyTextFile(LiveDebugWrittenTo, path, error))
            return *copied;
    }
    return makeLiveDebug(*this, path, [this] { return DebugTail; }, error);
}

TranslationRun::TranslationRun(TranslatedDocument& document, EditorWindowList& windows, FileSource& files,
                               TranslationMonitor& monitor)
    : document_(document)
    , windows_(windows)
    , files_(files)
    , monitor_(monitor)
{
}

int TranslationRun::finish(int result)
{
    document_.Symbols().Translator().TranslationActive = false;
    monitor_.HideBox();
    return result;
}

namespace {

// The job on a thread of its own, to be joined; done here and none when no thread can be had.
std::optional<std::thread> writeBeside(const std::function<void()>& job)
{
    try {
        return std::thread(job);
    } catch (const std::system_error&) {
        job();
        return std::nullopt;
    }
}

} // namespace

ResultFilesWritten WriteResultFiles(DocumentSymbols& symbols, const TranslatorOutputs& outputs, const QString& symbolsPath,
                                    const QString& debugPath)
{
    ResultFilesWritten written;
    // The debugging file is megabytes: it is written on a thread while the symbol list is made.
    std::optional<std::thread> debug;
    if (!debugPath.isEmpty())
        debug = writeBeside([&] { written.debugWritten = outputs.WriteLiveDebug(debugPath, &written.debugReason); });
    QString request = QStringLiteral("$");
    symbols.EqualsTable(request);
    if (!symbolsPath.isEmpty()) {
        TextFileWriter file(symbolsPath);
        file.Append(symbols.Definitions().SymbolListing());
        file.Append(NewLine);
        written.symbolsWritten = file.Commit(&written.symbolsReason);
    }
    if (debug)
        debug->join();
    return written;
}

namespace {

// Marks the translator as running until the scope is left.
auto markRunning(TranslatorState& translator)
{
    const bool was = translator.TranslatorRunning;
    translator.TranslatorRunning = true;
    return qScopeGuard([&translator, was] { translator.TranslatorRunning = was; });
}

} // namespace

int TranslationRun::TranslateDocument(const QString& listingPath, QByteArray* image)
{
    TranslatorState& t = document_.Symbols().Translator();
    const auto running = markRunning(t);
    TranslatorOutputs& out = outputs_;
    // The memory sizes of the run: a board that identifies itself while the translation runs
    // does not change them under it.
    const qint32 memoryTop = t.ProgramMemoryTop;
    const qint32 chipSize = t.NvemChipSize;
    document_.RebuildSimulationContext();

    monitor_.ShowBox();
    monitor_.SetCaption(QStringLiteral("Preprocessor"));
    TranslationSession session(document_, windows_, files_, Parts.hashCommands);
    if (session.RunPreprocessor() != 0)
        return finish(-2);
    const PreprocessedProgram& program = session.Program();
    out = TranslatorOutputs();
    out.Program = program;

    t.AbortRequested = false;
    t.TranslationActive = true;
    monitor_.SetCaption(QStringLiteral("Translating Pass 1"));
    t.UsesNvPopByte = false;
    TranslationPasses passes(program, document_, monitor_, memoryTop, chipSize);
    passes.YieldIntervalMs = YieldIntervalMs;
    passes.Encodings = Parts.specialEncodings;
    passes.PreloadLabels();

    auto keepImage = [&]() {
        out.Image = passes.Image();
        out.PassTwoStarted = passes.PassTwoStarted();
    };
    auto endedEarly = [&](int result) {
        keepImage();
        session.Finish();
        return finish(result);
    };

    if (program.isEmpty()) {
        MsgBox(QStringLiteral("Nothing to translate"), BoxCritical, QStringLiteral("Error"));
        session.ReportError(FailureAt(program, 0));
        return finish(-2);
    }
    int r = passes.PassOne();
    if (r == TranslationPasses::Done)
        r = passes.PassTwo();
    if (r == TranslationPasses::Abandoned)
        return endedEarly(1);
    keepImage();
    if (r != TranslationPasses::Done) {
        session.ReportError(passes.Failure());
        return finish(-2);
    }

    // The end-of-program question.
    PassState& pass = passes.Pass();
    if (!pass.EndsWithoutFallThrough) {
        pass.AnswerCode = MsgBox(QStringLiteral("Your program ends in an instruction which can cause problems. If the instruction is "
                                                "executed the program will \"run off the end\".")
                                     + NewLine + NewLine + QStringLiteral("Do you want to continue with this program?") + NewLine,
                                 BoxCritical | BoxYesNo, QStringLiteral("WARNING"));
        if (pass.AnswerCode != AnswerYes)
            return endedEarly(-2);
    }
    if (Parts.programRun && Parts.programRun->CommandLineHas(SwitchHideTranslation))
        monitor_.HideBox();

    if (!listingPath.isEmpty()) {
        // The listing and the debugger data are written on threads of their own: the listing
        // only reads the run's image, and the debugger data's lines are written while its tail
        // (the definitions and the names) is made here.
        bool listed = false;
        QString listingReason;
        std::optional<std::thread> listing =
            writeBeside([&out, &listed, &listingReason, &listingPath] { listed = out.WriteListing(listingPath, &listingReason); });
        out.LiveDebugMade = true;
        std::promise<QString> tail;
        std::shared_future<QString> tailMade = tail.get_future().share();
        std::function<void()> writeLiveDebug;
        std::optional<std::thread> liveDebug;
        const QString folder = LiveDebugFolder();
        if (EnsureFolder(folder, QStringLiteral("file path for LiveDebug data"), QStringLiteral("140306-1"))) {
            writeLiveDebug = [&out, path = folder + QStringLiteral("listfile.dat"), tailMade] {
                makeLiveDebug(out, path, [&tailMade] { return tailMade.get(); }, nullptr);
            };
            try {
                liveDebug.emplace(writeLiveDebug);
            } catch (const std::system_error&) {
                // No thread to be had: written here once the tail is made.
            }
        }
        DocumentSymbols& symbols = document_.Symbols();
        QString request = QStringLiteral("!");
        symbols.EqualsTable(request);
        request = QStringLiteral("@");
        symbols.EqualsTable(request);
        const InstructionTable& vocabulary = symbols.Translator().Instructions->Table();
        out.DebugTail = symbols.Definitions().DebugSymbolLines() + NewLine
            + FormatNameListForDebug(vocabulary.InstructionNames(), LineType::DebugInstruction) + NewLine
            + FormatNameListForDebug(vocabulary.DirectiveNames(), LineType::DebugDirective) + NewLine;
        tail.set_value(out.DebugTail);
        if (liveDebug)
            liveDebug->join();
        else if (writeLiveDebug)
            writeLiveDebug();
        if (listing)
            listing->join();
        if (!listed && !(Parts.programRun && Parts.programRun->CommandLineHas(SwitchCompTestFile))) {
            // The box names the file and the system's reason (a name that leads to a device, a
            // named pipe or a folder is named with what it is); no source line is at fault.
            ErrorBox(ListingFailureText(listingPath, listingReason));
        }
    }

    if (pass.LastExecutableAddress == 0)
        pass.LastExecutableAddress = pass.Address - 1;
    if (image)
        *image = out.Image.BoardImage(pass.LastExecutableAddress);
    session.Finish();
    return finish(0);
}

int TranslationRun::PreprocessOnly(const std::function<void(const QString& name, const QStringList& lines)>& show)
{
    const auto running = markRunning(document_.Symbols().Translator());
    monitor_.SetCaption(QStringLiteral("Preprocessor"));
    TranslationSession session(document_, windows_, files_, Parts.hashCommands);
    if (session.RunPreprocessor() != 0)
        return -2;
    outputs_ = TranslatorOutputs();
    outputs_.Program = session.Program();
    const QString name = StripExtension(document_.Caption()) + QStringLiteral("_preprocessed.mvt");
    if (show)
        show(name, session.Program().TaggedLines());
    session.Finish();
    return 0;
}

} // namespace morva
