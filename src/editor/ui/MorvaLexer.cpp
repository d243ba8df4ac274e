/*
 * Splits source text into runs of one style for colouring. One scanner serves both the editor's
 * styling requests and StylesOf, each passing its own receiver for the runs, so both classify
 * bytes alike. Words are looked up in two sets that SetKeywordLists fills; until then the sets are
 * empty and words come out as Default.
 */
#include "editor/ui/MorvaLexer.h"

#include <Qsci/qsciscintilla.h>

namespace morva {

namespace {

bool isSeparator(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case '(':
    case ')':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
        return true;
    default:
        return false;
    }
}

// Runs of one style over the text: (length, style) pairs.
template <typename Emit> void scan(const QByteArray& text, Emit out, const MorvaLexer& lexer,
                                   int (MorvaLexer::*wordStyle)(const QByteArray&) const)
{
    // Each pass takes at least one byte and the runs leave no gaps, so their lengths add up to n.
    // For "ld a,5;x" they are 2, 1, 1, 1, 1 and 2.
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const char c = text.at(i);
        int j = i + 1;
        if (c == ';') {
            while (j < n && text.at(j) != '\n' && text.at(j) != '\r')
                ++j;
            out(j - i, MorvaLexer::Comment);
        } else if (c == '"') {
            while (j < n && text.at(j) != '"' && text.at(j) != '\n' && text.at(j) != '\r')
                ++j;
            // The closing quote belongs to the string; an unclosed string stops before the line
            // break.
            if (j < n && text.at(j) == '"')
                ++j;
            out(j - i, MorvaLexer::String);
        } else if (isSeparator(c)) {
            while (j < n && isSeparator(text.at(j)))
                ++j;
            out(j - i, MorvaLexer::Default);
        } else {
            while (j < n && !isSeparator(text.at(j)) && text.at(j) != ';' && text.at(j) != '"')
                ++j;
            // The pointer comes from the callers because wordStyle is private and this free
            // function could not name it.
            out(j - i, (lexer.*wordStyle)(text.mid(i, j - i)));
        }
        i = j;
    }
}

} // namespace

MorvaLexer::MorvaLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
}

QString MorvaLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Instruction:
        return QStringLiteral("Instruction");
    case Directive:
        return QStringLiteral("Directive");
    case Comment:
        return QStringLiteral("Comment");
    case String:
        return QStringLiteral("String");
    default:
        return QString();
    }
}

QColor MorvaLexer::defaultColor(int style) const
{
    switch (style) {
    case Instruction:
        return QColor(0, 0, 192);
    case Directive:
        return QColor(128, 0, 128);
    case Comment:
        return QColor(0, 128, 0);
    case String:
        return QColor(163, 21, 21);
    default:
        return QColor(0, 0, 0);
    }
}

int MorvaLexer::wordStyle(const QByteArray& word) const
{
    // Lookup is in upper case, so the sets must hold upper-case names to match. A name in both
    // sets counts as an instruction.
    const QString name = QString::fromLatin1(word).toUpper();
    if (instructions_.contains(name))
        return Instruction;
    if (directives_.contains(name))
        return Directive;
    return Default;
}

bool MorvaLexer::SetKeywordLists(const KeywordLists& lists)
{
    if (lists == lists_)
        return false;
    lists_ = lists;
    instructions_ = KeywordSet(lists.instructions);
    directives_ = KeywordSet(lists.directives);
    // Without an attached editor the new lists are still kept; -1 means to the end of the text.
    if (QsciScintilla* ed = editor())
        ed->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    return true;
}

QList<int> MorvaLexer::StylesOf(const QByteArray& line) const
{
    QList<int> styles;
    // A run of length 3 appends three entries, giving one style per byte.
    scan(line, [&](int length, int style) { styles.append(QList<int>(length, style)); }, *this,
         &MorvaLexer::wordStyle);
    return styles;
}

void MorvaLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    // Strings and comments end with their line: colour whole lines.
    const long line = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    // Starting inside a string would take its closing quote for an opening one.
    start = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    QByteArray text = ed->bytes(start, end);
    // A trailing terminator is not document text; styling it would run one byte past the end.
    if (!text.isEmpty() && text.endsWith('\0'))
        text.chop(1);
    startStyling(start);
    scan(text, [&](int length, int style) { setStyling(length, style); }, *this, &MorvaLexer::wordStyle);
}

} // namespace morva
