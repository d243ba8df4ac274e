#include "instructions/core/LineSearch.h"
#include "instructions/core/LineText.h"
#include "shell/core/AppState.h"

namespace morva {

int CaretLine(const LineSource& source)
{
    return source.CaretLine();
}

long FindNextLineWith(LineSource* source, const QString& text)
{
    ShellState& s = State().shell;
    if (!text.isEmpty()) {
        s.LineSearchText = text.toUpper();
        s.LineSearchNext = 0;
    }
    if (!source)
        return 0;
    const int count = source->LineCount();
    if (s.LineSearchNext >= count)
        return 0;
    for (int i = s.LineSearchNext; i < count; ++i) {
        if (source->LineText(i).toUpper().contains(s.LineSearchText)) {
            s.LineSearchNext = i + 1;
            return i + 1;
        }
    }
    s.LineSearchNext = count;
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

} // namespace morva
