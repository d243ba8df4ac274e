#include "instructions/core/LineSearch.h"
#include "instructions/core/LineText.h"

namespace morva {

namespace {

// The running line search: its upper-case text and the next 0-based line.
struct LineSearchState {
    QString text;
    int next = 0;
};

LineSearchState& lineSearch()
{
    static LineSearchState search;
    return search;
}

} // namespace

int CaretLine(const LineSource& source)
{
    return source.CaretLine();
}

long FindNextLineWith(LineSource* source, const QString& text)
{
    LineSearchState& s = lineSearch();
    if (!text.isEmpty()) {
        s.text = text.toUpper();
        s.next = 0;
    }
    if (!source)
        return 0;
    const int count = source->LineCount();
    if (s.next >= count)
        return 0;
    for (int i = s.next; i < count; ++i) {
        if (source->LineText(i).toUpper().contains(s.text)) {
            s.next = i + 1;
            return i + 1;
        }
    }
    s.next = count;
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

long nextQualifying(LineSource& source, const QString& word, bool first)
{
    long hit = FindNextLineWith(&source, first ? word : QString());
    while (hit > 0) {
        if (instructionFieldIs(source.LineText(int(hit - 1)), word))
            return hit;
        hit = FindNextLineWith(&source, QString());
    }
    return 0;
}

} // namespace

long FindInstructionLine(LineSource* source, const QString& word)
{
    if (!source || word.isEmpty())
        return 0;
    const int caret = CaretLine(*source);
    long result = nextQualifying(*source, word, true);
    if (result > 0 && nextQualifying(*source, word, false) > 0)
        result = -1;
    source->GoToLine(caret);
    return result;
}

void ResetLineSearch()
{
    lineSearch() = LineSearchState();
}

} // namespace morva
