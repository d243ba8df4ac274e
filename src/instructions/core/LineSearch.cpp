/*
 * Finds the line whose instruction field is a given word. LineSearch picks lines that contain the
 * text anywhere, and nextQualifying keeps those where the word is the whole second field.
 */
#include "instructions/core/LineSearch.h"
#include "instructions/core/LineText.h"

namespace morva {

int CaretLine(const LineSource& source)
{
    return source.CaretLine();
}

// A non-empty text starts again at the top, an empty one goes on after the last hit. next_ counts
// from 0 and results from 1: a hit at index 3 returns 4 and leaves next_ at 4.
long LineSearch::FindNextLineWith(LineSource* source, const QString& text)
{
    if (!text.isEmpty()) {
        text_ = text.toUpper();
        next_ = 0;
    }
    if (!source)
        return 0;
    const int count = source->LineCount();
    if (next_ >= count)
        return 0;
    for (int i = next_; i < count; ++i) {
        if (source->LineText(i).toUpper().contains(text_)) {
            next_ = i + 1;
            return i + 1;
        }
    }
    next_ = count;
    return 0;
}

namespace {

bool instructionFieldIs(const QString& lineText, const QString& word)
{
    QString text = StripComment(lineText);
    if (text.startsWith(QChar(182)))
        text = StripComment(text.mid(1));
    SplitFirstToken(text); // the label field
    const QString instruction = SplitFirstToken(text);
    return instruction.compare(word, Qt::CaseInsensitive) == 0;
}

long nextQualifying(LineSearch& search, LineSource& source, const QString& word, bool first)
{
    long hit = search.FindNextLineWith(&source, first ? word : QString());
    while (hit > 0) {
        if (instructionFieldIs(source.LineText(int(hit - 1)), word))
            return hit;
        hit = search.FindNextLineWith(&source, QString());
    }
    return 0;
}

} // namespace

long FindInstructionLine(LineSource* source, const QString& word)
{
    if (!source || word.isEmpty())
        return 0;
    const int caret = CaretLine(*source);
    LineSearch search;
    long result = nextQualifying(search, *source, word, true);
    if (result > 0 && nextQualifying(search, *source, word, false) > 0)
        result = -1;
    source->GoToLine(caret);
    return result;
}

} // namespace morva
