#include "translator/core/SourceLineParsing.h"

namespace morva {

namespace {

// As SplitFirstToken, on a view: the token up to the first blank outside quotes (trailing blanks
// left out), and the text after that blank left in line. No characters are copied.
QStringView splitFirstToken(QStringView& line)
{
    while (line.endsWith(u' '))
        line.chop(1);
    const char16_t* const s = line.utf16();
    const qsizetype n = line.size();
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'"') {
            quoted = !quoted;
        } else if (s[i] == u' ' && !quoted) {
            const QStringView token = line.left(i);
            line = line.sliced(i + 1);
            return token;
        }
    }
    const QStringView token = line;
    line = QStringView();
    return token;
}

bool holdsCommentMark(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'*' || c == u';')
            return true;
    }
    return false;
}

} // namespace

int SplitLineFields(QStringView line, LineFields& fields)
{
    fields = LineFields();
    QStringView token = splitFirstToken(line);
    if (token.startsWith(u'*') || token.startsWith(u';'))
        return CommentLineResult;
    if (token == u"#")
        return LoneHashResult;
    if (token.endsWith(u':')) {
        if (token.size() == 1)
            return BadLabelResult;
        token.chop(1);
    }
    fields.label = token;
    while (line.endsWith(u' '))
        line.chop(1);
    if (!line.isEmpty())
        fields.mnemonic = splitFirstToken(line);
    if (line.isEmpty())
        return CodeLineResult;
    fields.operands = line;
    fields.operand = splitFirstToken(line);
    fields.hasOperand = !holdsCommentMark(fields.operand);
    return CodeLineResult;
}

QString SharedTexts::Text(QStringView text)
{
    if (text.isEmpty())
        return text.toString();
    if (slots_.empty())
        slots_.resize(256);
    const size_t mask = slots_.size() - 1;
    for (size_t i = qHash(text) & mask;; i = (i + 1) & mask) {
        QString& slot = slots_[i];
        if (slot.isNull()) {
            if (used_ >= MaxTexts)
                return text.toString();
            if (2 * (used_ + 1) > qsizetype(slots_.size())) {
                // Kept at most half full: the table doubles and the texts go to their new places.
                std::vector<QString> old(slots_.size() * 2);
                old.swap(slots_);
                const size_t newMask = slots_.size() - 1;
                for (QString& kept : old) {
                    if (kept.isNull())
                        continue;
                    size_t k = qHash(QStringView(kept)) & newMask;
                    while (!slots_[k].isNull())
                        k = (k + 1) & newMask;
                    slots_[k] = std::move(kept);
                }
                return Text(text);
            }
            slot = text.toString();
            ++used_;
            return slot;
        }
        if (slot == text)
            return slot;
    }
}

int ParseLineView(QStringView line, LineRecord& record, SharedTexts* mnemonics)
{
    // Cut on views of the line: each field is made once.
    LineFields fields;
    const int result = SplitLineFields(line, fields);
    switch (result) {
    case CommentLineResult:
    case LoneHashResult:
        record[2].clear();
        record[3].clear();
        break;
    case BadLabelResult:
        record[1] = QStringLiteral("Bad label");
        break;
    default:
        record[2] = fields.label.toString();
        // (A text after the label gives a mnemonic or operands, though the mnemonic may be empty.)
        if (!fields.mnemonic.isEmpty() || !fields.operands.isEmpty())
            record[3] = mnemonics ? mnemonics->Text(fields.mnemonic) : fields.mnemonic.toString();
        if (!fields.operands.isEmpty()) {
            QString& operands = record[5];
            operands = fields.operands.toString();
            if (fields.hasOperand)
                record[4] = fields.operand.size() == operands.size() ? operands : fields.operand.toString();
        }
        break;
    }
    return result;
}

int ParseLine(QString& text, LineRecord& record)
{
    const int result = ParseLineView(text, record);
    // Consumed, its room kept.
    text.resize(0);
    return result;
}

} // namespace morva
