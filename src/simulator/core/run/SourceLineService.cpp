#include "simulator/core/run/SourceLineService.h"
#include "instructions/core/LineText.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/SourceLineParsing.h"

namespace morva {

namespace {

// A line without code: nothing left once the comment is gone (or a bare comment mark).
bool holdsNothing(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("*") || text == QLatin1String(";")
        || text == QLatin1String("*;");
}

bool isLineNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QString PastEndMessage()
{
    return QStringLiteral("You've run past the end of your program.") + NewLine
        + QStringLiteral("Hint: This can be caused by the last instruction not being a GoTo or Return, or by a "
                         "Suspend address being over-written.");
}

SourceLineService::SourceLineService(SimulatedDocument& document, TranslatorFlags& translator)
    : document_(document)
    , translator_(translator)
{
}

int SourceLineService::Request(int mode, OneBasedStrings& record)
{
    switch (mode) {
    case 0:
    case 1:
    case 2:
        return 0;
    case ServiceGotoLine:
        return GotoLine(record);
    case ServiceParseCurrentLine:
        return ParseCurrentLine(record);
    case ServiceGotoNextTextLine:
        return GotoNextTextLine(record);
    default:
        FatalInternalError(42);
        return -1;
    }
}

int SourceLineService::arrive(int line)
{
    document_.SelectLine(line, true);
    document_.SetHighlightedLine(line);
    return document_.HasBookmark(line) ? GotoBookmark : GotoMoved;
}

int SourceLineService::pastEnd(OneBasedStrings& record)
{
    record[FieldLine] = PastEndMessage();
    return GotoPastEnd;
}

int SourceLineService::nextLine(OneBasedStrings& record, bool rawText)
{
    const int count = document_.LineCount();
    for (int line = document_.CaretLine() + 1;; ++line) {
        if (line >= count)
            return pastEnd(record);
        document_.SelectLine(line, false);
        const QString raw = document_.LineText(line);
        if (!holdsNothing(rawText ? raw : StripComment(raw)))
            return arrive(line);
    }
}

int SourceLineService::GotoLine(OneBasedStrings& record)
{
    const QString target = record.at(FieldLine).trimmed();
    if (target.isEmpty())
        return nextLine(record, false);
    if (isLineNumber(target)) {
        bool ok = false;
        const int line = target.toInt(&ok);
        if (!ok || line >= document_.LineCount())
            return pastEnd(record);
        return arrive(line);
    }

    const QString refusal = CheckLineLabel(target);
    if (!refusal.isEmpty()) {
        record[FieldLine] = refusal;
        return GotoBadLabel;
    }
    const qint32 line = document_.LineOfLabel(target);
    if (line >= 0)
        return arrive(line);
    if (line == -1)
        record[FieldLine] =
            QStringLiteral("The program label ") + target.toUpper() + QStringLiteral(" does not exist.") + NewLine;
    else
        record[FieldLine] = QStringLiteral("The label ") + target.toUpper()
            + QStringLiteral(" is defined more than once. You cannot assign the same name to multiple lines")
            + NewLine + NewLine + QStringLiteral("Hint: Upper and lower case are equivalent.") + NewLine;
    return GotoBadLabel;
}

int SourceLineService::GotoNextTextLine(OneBasedStrings& record)
{
    return nextLine(record, true);
}

int SourceLineService::ParseCurrentLine(OneBasedStrings& record)
{
    const int line = document_.CaretLine();
    record[FieldLine] = QString::number(line);
    translator_.SetErrorLineIndex(line);
    document_.SelectLine(line, true);
    document_.SetHighlightedLine(line);
    for (int i = FieldLabel; i <= FieldOperandText; ++i)
        record[i].clear();
    record[FieldLineCount] = QString::number(document_.LineCount());
    const QString raw = document_.LineText(line);
    record[FieldRawText] = raw;
    translator_.SetCurrentLineText(raw);

    LineRecord fields;
    QString text = StripComment(raw);
    const int result = ParseLine(text, fields);
    for (int i = FieldLabel; i <= FieldOperandText; ++i)
        record[i] = fields.at(i);
    if (result == BadLabelResult)
        record[FieldLine] = fields.at(FieldLine);
    return result;
}

} // namespace morva
