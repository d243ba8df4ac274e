#include "translator/core/TranslationSession.h"
#include "shell/core/AppState.h"
#include "shell/core/NewLine.h"
#include "shell/core/Services.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/TranslationText.h"
#include "translator/core/TranslatorSymbols.h"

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
    , preprocessor_(files, hashCommands)
{
    InstallTranslatorSymbols();
}

TranslationSession::~TranslationSession()
{
    endCopy();
}

void TranslationSession::endCopy()
{
    if (!copyInForce_)
        return;
    copyInForce_ = false;
    EndTranslatedText();
}

void TranslationSession::selectInDocument(int line)
{
    if (line >= 0 && document_.LineCount() > line)
        document_.SelectLine(line);
}

int TranslationSession::RunPreprocessor()
{
    endCopy();
    lines_.clear();
    if (preprocessor_.Preprocess(document_.Lines(), document_.Caption(), document_.FilePath()) < 0) {
        // The report from its step 4: the line in the program is selected.
        TranslatorState& t = State().translator;
        t.ErrorSourceLine = preprocessor_.FailedProgramLine();
        document_.MarkRewrittenByTranslation();
        selectInDocument(t.ErrorSourceLine);
        return -2;
    }
    lines_ = preprocessor_.Lines();
    BeginTranslatedText(document_.Slot(), lines_);
    copyInForce_ = true;
    return 0;
}

int TranslationSession::ReportError(int errorLineIndex)
{
    TranslatorState& t = State().translator;
    const QString line = lines_.value(errorLineIndex);
    t.ErrorSourceLine = qMax(0, TagLineNumber(line));
    const QString trace = TagFileTrace(line);

    int documentLine = t.ErrorSourceLine;
    if (!trace.isEmpty()) {
        MsgBox(QStringLiteral("The error occurred in an #Include file. The file trace is") + NewLine + NewLine + trace + NewLine + NewLine
                   + QStringLiteral("The line number within the file is ") + QString::number(qint64(t.ErrorSourceLine) + 1),
               vbCritical, QStringLiteral("Error in #Include file"));
        const QString wanted = u'/' + withForwardSlashes(trace).toUpper();
        for (int i = 0; i < windows_.WindowCount(); ++i) {
            if (withForwardSlashes(windows_.WindowCaption(i)).toUpper().contains(wanted)
                && windows_.WindowLineCount(i) > t.ErrorSourceLine)
                windows_.ShowWindowLine(i, t.ErrorSourceLine);
        }
        // In the user's document: the #INCLUDE line through which the file was read.
        documentLine = preprocessor_.IncludeLineOf(trace.section(u'>', 0, 0));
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
