/*
 * Moves the caret and highlight through a document and splits its lines into record fields,
 * keeping lines already split. Every successful move ends in arrive(), while a failed one leaves
 * its message in element 1 of the record. A move does not refresh elements 2 to 5, so they
 * describe the earlier line until ParseCurrentLine is called.
 */
#include "simulator/core/run/SourceLineService.h"
#include "hash/core/HashLines.h"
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

// A sign is not a digit, so "-5" is looked up as a label, while "12" is a line number. The empty
// text needs its own test because the loop would accept it.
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

// Sets caret and highlight together, as later searches start from the caret and steps from the
// highlight. A bookmark changes only the result: the move has been made either way.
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

namespace {

// Code is judged after the comment is stripped and text before it, so a line with only a remark
// holds text but no code and is passed over by GotoLine.
void splitLine(QString raw, bool& holdsCode, bool& holdsText, int& result, LineRecord& fields)
{
    QString text = StripComment(raw);
    holdsCode = !holdsNothing(text);
    holdsText = !holdsNothing(raw);
    result = ParseLine(text, fields);
    // A hash line, as the preprocessor reads it (indented or not, "NAME #EQU value" too): the
    // simulator cannot run it, and says so (the pre-processed file can be run).
    if (result == CodeLineResult && IsHashLine(raw)) {
        // Clearing elements 2 to 5 keeps pieces of the hash line from being taken for a label or
        // an instruction.
        result = LoneHashResult;
        for (int i = FieldLabel; i <= FieldOperandText; ++i)
            fields[i].clear();
    }
}

} // namespace

// The reference points into lines_ or outside_, and a later call may clear, resize or overwrite
// these. Copy what is needed before reading another line.
const SourceLineService::ReadLine& SourceLineService::readLine(int line)
{
    const int count = document_.LineCount();
    ReadLine* read = &outside_;
    if (line >= 0 && line < count) {
        // With a revision of 0 or more, one change of the number empties the cache, and kept lines
        // are then returned without asking the document. A negative revision means that it cannot
        // tell, so the text is fetched each time and only the splitting is saved when it is equal.
        const qint64 revision = document_.TextRevision();
        if (revision != revision_) {
            // Another text: everything read before is forgotten (a line inserted or removed
            // moves the lines below it).
            lines_.clear();
            revision_ = revision;
        }
        // Sized to the whole document at once, so reading downwards does not resize the vector for
        // each line.
        if (line >= int(lines_.size()))
            lines_.resize(size_t(count));
        std::optional<ReadLine>& kept = lines_[size_t(line)];
        if (kept && revision >= 0)
            return *kept;
        QString raw = document_.LineText(line);
        if (kept && kept->raw == raw)
            return *kept;
        // Starts from an empty entry, so no field of the previous text survives.
        kept.emplace();
        read = &*kept;
        read->raw = std::move(raw);
    } else {
        outside_ = ReadLine();
        outside_.raw = document_.LineText(line);
    }
    splitLine(read->raw, read->holdsCode, read->holdsText, read->result, read->fields);
    return *read;
}

const QString& SourceLineService::LineText(int line)
{
    return readLine(line).raw;
}

// Searches from the line after the caret, moving the caret along but the highlight only on
// arrival. With the caret on 4, remarks on 5 and 6 and code on 7, it selects 5, 6 and 7 and
// arrives at 7. Without a match the caret ends on the last line and the highlight stays.
int SourceLineService::nextLine(OneBasedStrings& record, bool rawText)
{
    const int count = document_.LineCount();
    for (int line = document_.CaretLine() + 1;; ++line) {
        if (line >= count)
            return pastEnd(record);
        document_.SelectLine(line, false);
        const ReadLine& read = readLine(line);
        if (rawText ? read.holdsText : read.holdsCode)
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
        // Digits too large for an int count as past the end, not as a label. In a document of 10
        // lines the valid numbers are 0 to 9; the line reached may be blank or a remark, as
        // nothing is skipped here.
        if (!ok || line >= document_.LineCount())
            return pastEnd(record);
        return arrive(line);
    }

    // An empty refusal means the label is well formed; otherwise the text is itself the message
    // for the user.
    const QString refusal = CheckLineLabel(target);
    if (!refusal.isEmpty()) {
        record[FieldLine] = refusal;
        return GotoBadLabel;
    }
    const qint32 line = document_.LineOfLabel(target);
    if (line >= 0)
        return arrive(line);
    // -1 means the label was not found; the other negative results are reported as a duplicate.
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
    record[FieldLineCount] = QString::number(document_.LineCount());
    const ReadLine& read = readLine(line);
    record[FieldRawText] = read.raw;
    translator_.SetCurrentLineText(read.raw);
    // Elements 2 to 5 come from the kept line, and element 6, the step state, is left as it was.
    for (int i = FieldLabel; i <= FieldOperandText; ++i)
        record[i] = read.fields.at(i);
    // The message replaces the line number in element 1, so callers must check the result before
    // using that element as a number.
    if (read.result == BadLabelResult)
        record[FieldLine] = read.fields.at(FieldLine);
    return read.result;
}

} // namespace morva
