/*
 * Checks which source lines survive #IF, #ELSEIF, #ELSE and #ENDIF, and what is reported when such
 * a directive is misplaced or malformed. The fixture's helpers run whole programs through a
 * Preprocessor and reduce the result either to a string of one-letter lines or to the text of the
 * first error box. The last test goes below that and drives ConditionalState directly, reading its
 * state character and its stack after each directive. Error boxes collect in a shared test double,
 * so a failing run has to clear it first to see only its own message.
 */
#include "TranslatorFakes.h"
#include "instructions/core/EquSymbols.h"
#include "support/Doubles.h"
#include "translator/core/ConditionalDirectives.h"
#include "translator/core/FileSource.h"
#include "translator/core/Preprocessor.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

class ConditionalTest : public ::testing::Test {
protected:
    // The one-letter lines that the preprocessor kept, in order.
    QString kept(const QStringList& program)
    {
        EXPECT_EQ(pre.Preprocess(program, "P.MVT", "/p/p.mvt"), 0) << program.join(" | ").toStdString();
        QString out;
        for (const QString& line : pre.Lines()) {
            // The tag must go before the length test, because a tagged one-letter line would be
            // longer than one character. Longer lines such as "X #EQU 5" can't reach the result,
            // so a program may hold set-up lines freely.
            const QString text = StripLineTag(line).trimmed();
            if (text.size() == 1)
                out += text;
        }
        return out;
    }
    // The message of a program that fails.
    QString failure(const QStringList& program)
    {
        test::Doubles().errorBox.shown.clear();
        EXPECT_EQ(pre.Preprocess(program, "P.MVT", "/p/p.mvt"), -1) << program.join(" | ").toStdString();
        const auto& shown = test::Doubles().errorBox.shown;
        // EXPECT_EQ doesn't end the helper, so a program that wrongly succeeds can arrive here
        // with no box shown. The empty string then fails the caller's comparison, where first() on
        // an empty list would not be valid.
        return shown.isEmpty() ? QString() : shown.first().text;
    }

    MemoryFileSource files;
    EquSymbolTable equ;
    // Built from the two members above, so it must stay declared after them: members are
    // initialised in declaration order. The loops below reuse this one object, so every Preprocess
    // call has to begin with no block open, even after a program that failed inside an #IF.
    Preprocessor pre{files, equ};
};

// Follows the message for an #ELSEIF or #ELSE with no #IF and for an #ELSEIF after #ELSE. A second
// #ELSE and a stray #ENDIF are reported without it.
const QString NestingHint = QStringLiteral(
    "\r\n\r\nHint: With nested #IF type functions, an error may trigger some distance from the real source of the problem. "
    "You may need to examine all your nested #IF...#ELSE...#ENDIF lines carefully.");

} // namespace

TEST_F(ConditionalTest, ChainsKeepTheFirstBranchThatHolds)
{
    struct Case {
        QStringList program;
        QString kept;
    };
    // In the second row both F() branches are dropped, C is the first that holds, and D is dropped
    // because a branch was already taken. In the fourth, C is dropped although its own condition
    // is true.
    const Case cases[] = {
        {{"#IF T()", " A", "#ELSEIF T()", " B", "#ELSE", " C", "#ENDIF"}, "A"},
        {{"#IF F()", " A", "#ELSEIF F()", " B", "#ELSEIF T()", " C", "#ELSE", " D", "#ENDIF"}, "C"},
        {{"#IF F()", " A", "#ELSE", " B", "#ENDIF", " Z"}, "BZ"},
        {{"#IF F()", " A", "#ELSEIF T()", " B", "#ELSEIF T()", " C", "#ENDIF"}, "B"},
        {{"#IF T()", " A", "#ELSE", " B", "#ENDIF"}, "A"},
        // A whole block inside a removed branch is removed without evaluating its condition,
        // and the removal goes on after its #ENDIF until the enclosing block's next branch.
        {{"#IF F()", " A", "#IF EQ(1)", " B", "#ELSE", " C", "#ENDIF", " D", "#ELSE", " E", "#ENDIF", " F"}, "EF"},
        {{"#IF T()", "#IF F()", " A", "#ELSEIF T()", " B", "#ENDIF", " C", "#ENDIF"}, "BC"},
        // A comment after a function, and a trailing comment or tag on #ELSE and #ENDIF.
        {{"#IF T() ;note", " A", "#ELSE ; otherwise", " B", "#ENDIF ; done", " C"}, "AC"},
        {{"#IF F()", " A", AddLineTag("#ELSE", 4, "B.MVT", LineType::BuilderSource), " B", AddLineTag("#ENDIF", 6, "B.MVT", LineType::BuilderSource)}, "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kept(c.program), c.kept) << c.program.join(" | ").toStdString();
}

TEST_F(ConditionalTest, QualifiersCompareEquSymbols)
{
    // Only H is missing, since 5 is not less than or equal to -5. Numbers compare by value, so 5
    // equals 5.0 and 1E1 is 10; text compares without regard to case, and the quotes and the
    // spaces inside them don't count.
    ASSERT_EQ(kept({"X #EQU 5", "#IF EQ(X,5)", " A", "#ENDIF", "#IF EQ(X,5.0)", " B", "#ENDIF", "#IF EQ(abc,ABC)", " C",
                    "#ENDIF", "#IF NE(x,6)", " D", "#ENDIF", "#IF GT(X,4)", " E", "#ENDIF", "#IF GE(X,5)", " F", "#ENDIF",
                    "#IF LT(X,1E1)", " G", "#ENDIF", "#IF LE(X,-5)", " H", "#ENDIF", "#IF EQ(\" a \",A)", " I", "#ENDIF"}),
              "ABCDEFGI");
}

TEST_F(ConditionalTest, EveryMisplacedOrMalformedDirectiveFails)
{
    struct Case {
        QStringList program;
        QString message;
    };
    // The row with LE(1,x) follows one that defines X as 5. Symbol lookup ignores case, so the row
    // fails as non-numeric only because the earlier definition is gone when the next program
    // starts.
    const Case cases[] = {
        {{"#IF EQ(1)"}, "You must have exactly two arguments to the EQ qualifying function"},
        {{"#IF EQ(1,2,3)"}, "You must have exactly two arguments to the EQ qualifying function"},
        {{"#IF EQ(a b,1)"}, "Bad argument in Hash function.\r\nUnexpected space character"},
        {{"X #EQU 5", "#IF GT(X,abc)"}, "The arguments to GT must be purely numeric"},
        {{"#IF LE(1,x)"}, "The arguments to LE must be purely numeric"},
        {{"#IF T() F()"}, "You may only have one qualifying function on #IF"},
        {{"#IF"}, "You need a qualifying function on #IF"},
        {{"#IF ;just a note"}, "You need a qualifying function on #IF"},
        {{"#IF FOO()"}, "This Hash function is either unknown or not permitted with this Hash command: FOO"},
        {{"#IF T(", " A"}, "A Hash function is incorrectly specified.\r\nMissing closing ')'"},
        {{"#IF T()", "#ELSEIF"}, "You need a qualifying function on #ELSEIF"},
        {{"#IF T()", "#ELSEIF T(),F()"}, "You may only have one qualifying function on #ELSEIF"},
        {{"#ELSEIF T()"}, "You can't have an #ELSEIF without a prior #IF." + NestingHint},
        {{"#IF T()", "#ELSE", "#ELSEIF T()"}, "You can't have an #ELSEIF in the scope of an #ELSE." + NestingHint},
        {{"#IF T()", "#ELSE T()"}, "You can't have a qualifying function in a #ELSE!"},
        {{"#IF T()", "#ELSE FOO()"}, "This Hash function is either unknown or not permitted with this Hash command: FOO"},
        {{"#ELSE"}, "You can't have an #ELSE without a prior #IF." + NestingHint},
        {{"#IF T()", "#ELSE", "#ELSE"}, "You can't have an #ELSE in the scope of another #ELSE."},
        {{"#IF T()", "#ENDIF T()"}, "You can't have any kind of qualifying function after a #ENDIF"},
        {{"#IF T()", "#ENDIF BAR(1)"}, "This Hash function is either unknown or not permitted with this Hash command: BAR"},
        {{"#ENDIF"}, "#ENDIF without matching (preceding) #IF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.program), c.message) << c.program.join(" | ").toStdString();
        EXPECT_EQ(test::Doubles().errorBox.shown.size(), 1) << c.program.join(" | ").toStdString();
    }
}

TEST(ConditionalState, TheStackRestoresTheEnclosingState)
{
    const EquSymbolTable none;
    ConditionalState s(none);
    QString t = "T()";
    ASSERT_EQ(s.doHashIf(t), 0);
    EXPECT_EQ(s.State(), QChar('1'));
    t = "F()";
    ASSERT_EQ(s.doHashIf(t), 0);
    EXPECT_EQ(s.State(), QChar('3'));
    // The newest saved state stands first: '1' from the outer #IF, then '0' from outside any
    // block. The current state, '3', is not on the stack.
    EXPECT_EQ(s.Stack(), "10");
    EXPECT_FALSE(s.KeepsLines());
    t = "T()";
    ASSERT_EQ(s.doHashElseIf(t), 0);
    // The inner #IF failed and nothing in its chain was taken yet, so a true #ELSEIF turns keeping
    // on. The #ELSE after it goes to '4', and its #ENDIF brings back the outer '1'.
    EXPECT_EQ(s.State(), QChar('5'));
    EXPECT_TRUE(s.KeepsLines());
    t.clear();
    ASSERT_EQ(s.doHashElse(t), 0);
    EXPECT_EQ(s.State(), QChar('4'));
    ASSERT_EQ(s.doHashEndIf(t), 0);
    EXPECT_EQ(s.State(), QChar('1'));
    ASSERT_EQ(s.doHashEndIf(t), 0);
    EXPECT_EQ(s.State(), QChar('0'));
    // Both blocks are closed, so the stack is empty and a further pop reports failure.
    EXPECT_EQ(s.PopIfState(), -1);
}
