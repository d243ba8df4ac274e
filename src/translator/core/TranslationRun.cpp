#include "translator/core/TranslationRun.h"
#include "instructions/core/InstructionTable.h"
#include "shell/core/AppState.h"
#include "shell/core/CommandLineSwitches.h"
#include "shell/core/ErrorBox.h"
#include "shell/core/Folders.h"
#include "shell/core/NewLine.h"
#include "shell/core/Services.h"
#include "shell/core/TextFiles.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslationPasses.h"
#include "translator/core/TranslationSession.h"

namespace morva {

TranslatorOutputs& LastTranslation()
{
    static TranslatorOutputs outputs;
    return outputs;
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
    State().translator.TranslationActive = false;
    monitor_.HideBox();
    return result;
}

int TranslationRun::TranslateDocument(const QString& listingPath, QByteArray* image)
{
    TranslatorState& t = State().translator;
    TranslatorOutputs& out = LastTranslation();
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
    out.Preprocessed = session.PreprocessedLines();

    t.AbortRequested = false;
    t.TranslationActive = true;
    monitor_.SetCaption(QStringLiteral("Translating Pass 1"));
    out.Listing.clear();
    out.LiveDebug.clear();
    out.Image.Clear();
    t.UsesNvPopByte = false;
    const QStringList& lines = session.PreprocessedLines();
    TranslationPasses passes(lines, document_, monitor_, memoryTop, chipSize);
    passes.YieldIntervalMs = YieldIntervalMs;
    passes.Encodings = Parts.specialEncodings;
    passes.PreloadLabels();

    auto keepTexts = [&]() {
        out.Image = passes.Image();
        if (passes.PassTwoStarted())
            out.Listing = FormatListing(out.Image);
        out.LiveDebug = FormatLiveDebug(out.Image);
    };
    auto failed = [&]() {
        keepTexts();
        // The failing line: the line being read, or the line that the NVEM0 table refused.
        session.ReportError(State().translator.ErrorLineIndex);
        return finish(-2);
    };
    auto endedEarly = [&](int result) {
        keepTexts();
        session.Finish();
        return finish(result);
    };

    if (lines.isEmpty()) {
        t.ErrorLineIndex = 0;
        MsgBox(QStringLiteral("Nothing to translate"), vbCritical, QStringLiteral("Error"));
        return failed();
    }
    int r = passes.PassOne();
    if (r == TranslationPasses::Done)
        r = passes.PassTwo();
    if (r == TranslationPasses::Abandoned)
        return endedEarly(1);
    if (r != TranslationPasses::Done)
        return failed();
    keepTexts();

    // The end-of-program question.
    PassState& pass = passes.Pass();
    if (!pass.EndsWithoutFallThrough) {
        pass.AnswerCode = MsgBox(QStringLiteral("Your program ends in an instruction which can cause problems. If the instruction is "
                                                "executed the program will \"run off the end\".")
                                     + NewLine + NewLine + QStringLiteral("Do you want to continue with this program?") + NewLine,
                                 vbCritical | vbYesNo, QStringLiteral("WARNING"));
        if (pass.AnswerCode != vbYes)
            return endedEarly(-2);
    }
    if (CommandLineHas(QStringLiteral("/C")))
        monitor_.HideBox();

    if (!listingPath.isEmpty()) {
        DocumentSymbols& symbols = document_.Symbols();
        QString request = QStringLiteral("!");
        symbols.EqualsTable(request);
        request = QStringLiteral("@");
        symbols.EqualsTable(request);
        out.LiveDebug += symbols.Definitions().DebugSymbolLines() + NewLine
            + FormatNameListForDebug(InstructionNameList(), DebugInstructionType) + NewLine
            + FormatNameListForDebug(DirectiveNameList(), DebugDirectiveType) + NewLine;
        const QString folder = LiveDebugFolder();
        if (EnsureFolder(folder, QStringLiteral("file path for LiveDebug data"), QStringLiteral("140306-1")))
            WriteTextFile(folder + QStringLiteral("listfile.dat"), out.LiveDebug);
        if (!WriteTextFile(listingPath, out.Listing) && !CommandLineHas(SwitchCompTestFile))
            ErrorBox(QStringLiteral("The list file could not be saved. Check you have a valid folder name with no dot (\".\") "
                                    "characters"),
                     -1);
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
    monitor_.SetCaption(QStringLiteral("Preprocessor"));
    TranslationSession session(document_, windows_, files_, Parts.hashCommands);
    if (session.RunPreprocessor() != 0)
        return -2;
    LastTranslation().Preprocessed = session.PreprocessedLines();
    const QString name = StripExtension(document_.Caption()) + QStringLiteral("_preprocessed.mvt");
    if (show)
        show(name, session.PreprocessedLines());
    session.Finish();
    return 0;
}

} // namespace morva
