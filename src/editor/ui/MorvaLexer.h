#pragma once
// The colouring language "Morva" of the editor windows: instruction names and directive names
// of the dialect in force as two keyword lists (letter case ignored), ";" comments to the end of
// the line and double-quoted strings.
#include "editor/core/KeywordLists.h"

#include <Qsci/qscilexercustom.h>
#include <QSet>

namespace morva {

class MorvaLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Default = 0, Instruction = 1, Directive = 2, Comment = 3, String = 4 };

    explicit MorvaLexer(QObject* parent = nullptr);

    const char* language() const override { return "Morva"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    bool caseSensitive() const override { return false; }
    void styleText(int start, int end) override;

    // Takes the keyword lists; the text is coloured afresh only when they differ from the ones
    // in use. True when they differed.
    bool SetKeywordLists(const KeywordLists& lists);
    const KeywordLists& Lists() const { return lists_; }

    // The style of one line's characters, for a text without the editor (tests).
    QList<int> StylesOf(const QByteArray& line) const;

private:
    int wordStyle(const QByteArray& word) const;

    KeywordLists lists_;
    QSet<QString> instructions_;
    QSet<QString> directives_;
};

} // namespace morva
