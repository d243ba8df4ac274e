/*
 * Carries one document through the preprocessor and keeps the resulting program, which the
 * document's symbol services read while the copy is in force. A successful RunPreprocessor starts
 * that state; ReportError and Finish both end it and mark the document rewritten, and the
 * destructor ends it when neither has run. On a failure, ReportError turns an index into the
 * preprocessed program into a line of the user's document, going through the include line where
 * the fault lies in another file.
 */
#include "translator/core/TranslationSession.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

QString withForwardSlashes(const QString& text)
{
    QString t = text;
    t.replace(u'\\', u'/');
    return t;
}

} // namespace

TranslationSession::TranslationSession(TranslatedDocument& document, EditorWindowList& windows, FileSource& files,
                                       HashCommandSet* hashCommands)
    : document_(document)
    , windows_(windows)
    , preprocessor_(files, document.Symbols().EquSymbols(), hashCommands)
{
    // "PreProcessed.txt" is written while the passes run.
    preprocessor_.SetWritePreprocessedFileInBackground(true);
}

TranslationSession::~TranslationSession()
{
    endCopy();
}

// Safe to call repeatedly: the flag pairs each EndTranslation with one BeginTranslation, so the
// destructor does nothing after Finish or ReportError.
void TranslationSession::endCopy()
{
    if (!copyInForce_)
        return;
    copyInForce_ = false;
    document_.Symbols().EndTranslation();
}

// Lines count from 0; one outside the document, such as -1 for an unknown include line, leaves the
// selection alone.
void TranslationSession::selectInDocument(int line)
{
    if (line >= 0 && document_.LineCount() > line)
        document_.SelectLine(line);
}

int TranslationSession::RunPreprocessor()
{
    // A session run twice ends its earlier copy before the program behind it is cleared.
    endCopy();
    program_.Clear();
    TranslatorState& t = document_.Symbols().Translator();
    t.ErrorSourceLine = 0;
    if (preprocessor_.Preprocess(document_.Lines(), document_.Caption(), document_.FilePath()) < 0) {
        // The preprocessor has shown its message; the line in the program is selected.
        t.ErrorSourceLine = preprocessor_.FailedProgramLine();
        document_.MarkRewrittenByTranslation();
        selectInDocument(t.ErrorSourceLine);
        return -2;
    }
    program_ = preprocessor_.Program();
    document_.Symbols().BeginTranslation(program_);
    copyInForce_ = true;
    return 0;
}

int TranslationSession::ReportError(const TranslationFailure& failure)
{
    TranslatorState& translator = document_.Symbols().Translator();
    // An empty program reported at index 0 is not known (0 < 0 fails), so no line is looked up in
    // it.
    const bool known = failure.lineIndex >= 0 && failure.lineIndex < program_.size();
    if (!failure.message.isEmpty()) {
        if (known)
            translator.CurrentLineText = program_.TaggedLine(failure.lineIndex);
        LineErrorBox(translator, failure.message);
    }
    TranslatorState& t = translator;
    t.ErrorSourceLine = failure.sourceLine;
    const QString& trace = failure.includeTrace;

    int documentLine = t.ErrorSourceLine;
    if (!trace.isEmpty()) {
        // The stored line counts from 0 and the box from 1: 11 is shown as 12. The sum is made in
        // 64 bits so that adding 1 cannot overflow.
        MsgBox(QStringLiteral("The error occurred in an #Include file. The file trace is") + NewLine + NewLine + trace + NewLine + NewLine
                   + QStringLiteral("The line number within the file is ") + QString::number(qint64(t.ErrorSourceLine) + 1),
               BoxCritical, QStringLiteral("Error in #Include file"));
        // The leading slash makes the match begin at a whole name: "io.inc" is found in
        // "C:\src\io.inc" but not in "C:\src\audio.inc". Slash direction and letter case do not
        // matter.
        const QString wanted = u'/' + withForwardSlashes(trace).toUpper();
        for (int i = 0; i < windows_.WindowCount(); ++i) {
            if (withForwardSlashes(windows_.WindowCaption(i)).toUpper().contains(wanted)
                && windows_.WindowLineCount(i) > t.ErrorSourceLine)
                windows_.ShowWindowLine(i, t.ErrorSourceLine);
        }
        // In the user's document: the #INCLUDE line through which the file was read.
        documentLine = known ? program_.at(failure.lineIndex).includeLine : -1;
    }

    endCopy();
    document_.MarkRewrittenByTranslation();
    selectInDocument(documentLine);
    return -2;
}

void TranslationSession::Finish()
{
    endCopy();
    document_.MarkRewrittenByTranslation();
}

} // namespace morva
