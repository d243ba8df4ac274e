// The colouring language: keywords of the vocabulary in any letter case, ";" comments and
// quoted strings; the text is coloured afresh only when the keyword lists change.
#include "EditorTestSupport.h"
#include "support/SessionInstructions.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/MorvaLexer.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyRows.h"

#include <gtest/gtest.h>

namespace morva::test {

namespace {

// Writes one digit per character, so a row's expected styles line up with its text. This holds
// only for styles 0 to 9.
QString styleRuns(const QList<int>& styles)
{
    QString runs;
    for (int s : styles)
        runs.append(QChar(u'0' + s));
    return runs;
}

} // namespace

TEST(MorvaLexerRules, KeywordsCommentsAndStrings)
{
    MorvaLexer lexer;
    lexer.SetKeywordLists({"GoTo\nfAdd", "Equ\n#Include"});
    struct Row {
        const char* line;
        const char* styles;
    };
    // Here 1 and 2 mark words of the first and second list, 3 a comment, 4 a string and 0 the
    // rest. In the third row the semicolon inside the quotes stays 4 and only the later one starts
    // a comment; in the last, "gotox" is no keyword, but a comma ends one.
    const Row rows[] = {
        {"goto LOOP", "111100000"},
        {"x EQU 5 ; fadd", "00222000333333"},
        {"FADD \"a;b\" ; c", "11110444440333"},
        {"#include \"unterminated", "2222222204444444444444"},
        {"gotox fAdd,goto", "000000111101111"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(styleRuns(lexer.StylesOf(row.line)).toStdString(), row.styles) << row.line;
}

TEST_F(EditorTest, EditorColoursWithTheVocabularyOfTheDialectInForce)
{
    // The table belongs to the session and may still hold another test's vocabulary, so it is
    // emptied first.
    test::SessionInstructions().Table().Reset();
    frmNotePad* window = Window(documents.NewUntitledDocument());
    window->Text1->LoadBytes("  GOTO x ; note\r\n");
    auto* lexer = window->Text1->Language();
    ASSERT_NE(lexer, nullptr);
    EXPECT_EQ(QString(lexer->language()), "Morva");
    // Scintilla styles text lazily, so the whole text is coloured before a style is read.
    // Positions count from 0: 2 is the G of GOTO, 10 the space after the semicolon.
    const auto styleAt = [&](int pos) {
        window->Text1->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        return int(window->Text1->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    };
    EXPECT_EQ(styleAt(2), MorvaLexer::Default) << "no vocabulary built yet";
    EXPECT_EQ(styleAt(10), MorvaLexer::Comment);

    BuildInstructionTable(test::SessionInstructions().Table(), -1);
    ASSERT_TRUE(test::SessionInstructions().Table().InstructionNames().toUpper().split('\n').contains("GOTO"));
    // The handler is called directly, since building the table does not itself hand the new
    // keywords to the lexer.
    window->Text1_GotFocus();
    EXPECT_EQ(styleAt(2), MorvaLexer::Instruction);
    EXPECT_FALSE(lexer->SetKeywordLists(CurrentKeywordLists(test::SessionInstructions()))) << "same vocabulary: nothing to do";
    test::SessionInstructions().Table().Reset();
}

} // namespace morva::test
