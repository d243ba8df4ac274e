/*
 * Evaluates the condition on a directive and moves the block state from branch to branch.
 * EvaluateQualifier takes one function out of the text; the six comparisons all run through
 * qualify, which gets its operands from GetQualifierArguments. An #IF pushes the enclosing state,
 * #ELSEIF and #ELSE replace the current one in place, and #ENDIF pops. The state also remembers
 * whether an earlier branch was held, so at most one branch of a block is kept. Evaluation reports
 * a shown error as -3; a handler turns it into -1 and then leaves state and stack as they were.
 */
#include "translator/core/ConditionalDirectives.h"
#include "hash/core/HashScanners.h"
#include "instructions/core/EquSymbols.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"

#include <optional>

namespace morva {

namespace {

QString nestingHint()
{
    return NewLine + NewLine
        + QStringLiteral("Hint: With nested #IF type functions, an error may trigger some distance from the real source of the problem. You may need to examine all your nested #IF...#ELSE...#ENDIF lines carefully.");
}

// A plain decimal number: sign, digits with a fraction, and an exponent.
std::optional<double> numericValue(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Moves i past a run of digits and returns its length, so that the caller can tell an empty
    // run from a present one.
    auto digits = [&]() {
        const qsizetype start = i;
        while (i < n && t.at(i) >= u'0' && t.at(i) <= u'9')
            ++i;
        return i - start;
    };
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && t.at(i) == u'.') {
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the point is enough: ".5" counts one and goes on, "." or a lone
    // sign counts none.
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (t.at(i) == u'E' || t.at(i) == u'e')) {
        ++i;
        if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        // An exponent mark must be followed by digits, so "1E" and "1E+" are text, not numbers.
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over makes the whole argument text: "12V" stops at i = 2 with n = 3.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

enum class Compare { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

// Common body of the six comparisons; name is used only in the messages. Returns 1 or 0, or -3
// once a message has been shown.
int qualify(const QString& arguments, const QString& name, Compare how, const EquSymbolTable& symbols)
{
    QString a;
    QString b;
    if (!GetQualifierArguments(arguments, a, b, name, symbols))
        return -3;
    const std::optional<double> x = numericValue(a);
    const std::optional<double> y = numericValue(b);
    if (how == Compare::Equal || how == Compare::NotEqual) {
        // Numbers are compared by value only when both sides are numeric, so "1.0" equals "1".
        // Otherwise the trimmed texts are compared without regard to case, so "abc" equals "ABC"
        // while "1" and "one" differ.
        const bool equal = x && y ? *x == *y : a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
        // One test serves both directions: for NE with 5 and 5, equal is true and the inner test
        // false, which gives 0.
        return (equal == (how == Compare::Equal)) ? 1 : 0;
    }
    // Ordering has no text fallback, unlike equality. This check also guards the dereferences of x
    // and y below.
    if (!x || !y) {
        ErrorBox(QStringLiteral("The arguments to ") + name + QStringLiteral(" must be purely numeric"));
        return -3;
    }
    switch (how) {
    case Compare::Greater:
        return *x > *y ? 1 : 0;
    case Compare::GreaterOrEqual:
        return *x >= *y ? 1 : 0;
    case Compare::Less:
        return *x < *y ? 1 : 0;
    // Only LessOrEqual arrives here, as Equal and NotEqual have returned above.
    default:
        return *x <= *y ? 1 : 0;
    }
}

// Returns the handlers' error code, so that a handler can show its message and leave in one
// statement.
int fail(const QString& message)
{
    ErrorBox(message);
    return -1;
}

// Reports a state that a handler has no case for. The state appears as its decimal character code,
// so "9" would read 57.
int unaccounted(const QString& number, QChar state, const QString& handler)
{
    return fail(QStringLiteral("Internal error ") + number + QStringLiteral(" - State not accounted for in ") + handler
                + QStringLiteral(": ") + QString::number(state.unicode()) + QStringLiteral(". Please report to Morva."));
}

} // namespace

int QualifyEQ(const QString& arguments, const EquSymbolTable& symbols)
{
    return qualify(arguments, QStringLiteral("EQ"), Compare::Equal, symbols);
}

int QualifyNE(const QString& arguments, const EquSymbolTable& symbols)
{
    return qualify(arguments, QStringLiteral("NE"), Compare::NotEqual, symbols);
}

int QualifyGT(const QString& arguments, const EquSymbolTable& symbols)
{
    return qualify(arguments, QStringLiteral("GT"), Compare::Greater, symbols);
}

int QualifyGE(const QString& arguments, const EquSymbolTable& symbols)
{
    return qualify(arguments, QStringLiteral("GE"), Compare::GreaterOrEqual, symbols);
}

int QualifyLT(const QString& arguments, const EquSymbolTable& symbols)
{
    return qualify(arguments, QStringLiteral("LT"), Compare::Less, symbols);
}

int QualifyLE(const QString& arguments, const EquSymbolTable& symbols)
{
    return qualify(arguments, QStringLiteral("LE"), Compare::LessOrEqual, symbols);
}

bool GetQualifierArguments(const QString& arguments, QString& a, QString& b, const QString& functionName,
                           const EquSymbolTable& symbols)
{
    QString text = arguments;
    HashArgArray args;
    const int n = SplitHashArguments(text, args);
    // On a negative count the first element holds the error message instead of an argument.
    if (n < 0) {
        ErrorBox(args[0]);
        return false;
    }
    if (n != 2) {
        ErrorBox(QStringLiteral("You must have exactly two arguments to the ") + functionName
                 + QStringLiteral(" qualifying function"));
        return false;
    }
    // The outputs are written only on success; after a failure a and b keep what the caller had in
    // them.
    a = symbols.Resolve(args[0]);
    b = symbols.Resolve(args[1]);
    return true;
}

// Shows a message only for -3. The results -1 and -2 are silent because their meaning depends on
// the directive: #ELSE and #ENDIF want -1, while #IF and #ELSEIF report it.
int EvaluateQualifier(QString& text, const QString&, const EquSymbolTable& symbols)
{
    text = text.trimmed();
    if (text.isEmpty())
        return -1;
    QString arguments;
    const QString name = ExtractHashFunction(text, arguments, symbols);
    if (IsErrorMarked(name)) {
        // The first character is the error mark; the rest is the message.
        ErrorBox(name.mid(1));
        return -3;
    }
    // Only a comment (a trailing note, or the tag of a merged line): no function.
    if (name.isEmpty())
        return -1;
    // Text remaining after the function is refused before the name is looked up, so nothing is
    // compared in that case.
    if (!text.trimmed().isEmpty())
        return -2;
    const QString n = name.toUpper();
    if (n == u"EQ")
        return QualifyEQ(arguments, symbols);
    if (n == u"NE")
        return QualifyNE(arguments, symbols);
    if (n == u"GT")
        return QualifyGT(arguments, symbols);
    if (n == u"LT")
        return QualifyLT(arguments, symbols);
    if (n == u"GE")
        return QualifyGE(arguments, symbols);
    if (n == u"LE")
        return QualifyLE(arguments, symbols);
    if (n == u"T")
        return 1;
    if (n == u"F")
        return 0;
    ErrorBox(QStringLiteral("This Hash function is either unknown or not permitted with this Hash command: ") + name);
    return -3;
}

void ConditionalState::Reset()
{
    state_ = QChar(IfStates::Outside);
    stack_.clear();
}

bool ConditionalState::KeepsLines() const
{
    const char16_t s = state_.unicode();
    return s == IfStates::Outside || s == IfStates::IfHeld || s == IfStates::ElseKept || s == IfStates::ElseIfHeld;
}

// The stack holds enclosing states only, never the current one. From "0", a true #IF gives state
// "1" and stack "0"; a false #IF inside it gives state "3" and stack "10".
void ConditionalState::PushIfState(QChar state)
{
    stack_.prepend(state_);
    state_ = state;
}

int ConditionalState::PopIfState()
{
    if (stack_.isEmpty())
        return -1;
    state_ = stack_.at(0);
    stack_.remove(0, 1);
    // A character code is never negative, so -1 unmistakably means an empty stack.
    return state_.unicode();
}

int ConditionalState::doHashIf(QString& theText)
{
    using namespace IfStates;
    switch (state_.unicode()) {
    case Outside:
    case IfHeld:
    case ElseKept:
    case ElseIfHeld:
        switch (EvaluateQualifier(theText, QStringLiteral("#IF"), symbols_)) {
        case 1:
            PushIfState(QChar(IfHeld));
            return 0;
        case 0:
            PushIfState(QChar(IfFailed));
            return 0;
        case -1:
            return fail(QStringLiteral("You need a qualifying function on #IF"));
        case -2:
            return fail(QStringLiteral("You may only have one qualifying function on #IF"));
        default:
            return -1;
        }
    case IfFailed:
    case ElseAfterHeld:
    case ElseIfFailed:
    case ElseIfAfterHeld:
    case InsideRemoved:
        // Inside a removed region the condition is not evaluated.
        PushIfState(QChar(InsideRemoved));
        return 0;
    default:
        return unaccounted(QStringLiteral("141123-1"), state_, QStringLiteral("doHashIf"));
    }
}

// The condition is evaluated before the state is looked at, so a badly written one is an error in
// every state, even where its value is not used.
int ConditionalState::doHashElseIf(QString& theText)
{
    using namespace IfStates;
    const int value = EvaluateQualifier(theText, QStringLiteral("#ELSEIF"), symbols_);
    if (value == -1)
        return fail(QStringLiteral("You need a qualifying function on #ELSEIF"));
    if (value == -2)
        return fail(QStringLiteral("You may only have one qualifying function on #ELSEIF"));
    if (value < 0)
        return -1;
    switch (state_.unicode()) {
    case Outside:
        return fail(QStringLiteral("You can't have an #ELSEIF without a prior #IF.") + nestingHint());
    case IfHeld:
    case ElseIfHeld:
    case ElseIfAfterHeld:
        // A branch of this block was already held, so this one is removed whatever its value: #IF
        // T followed by #ELSEIF T goes from "1" to "7".
        state_ = QChar(ElseIfAfterHeld);
        return 0;
    case IfFailed:
    case ElseIfFailed:
        // No branch has been held so far, so the value decides, and a false one leaves the block
        // open to a later #ELSEIF or #ELSE.
        state_ = QChar(value == 1 ? ElseIfHeld : ElseIfFailed);
        return 0;
    case ElseKept:
    case ElseAfterHeld:
        return fail(QStringLiteral("You can't have an #ELSEIF in the scope of an #ELSE.") + nestingHint());
    case InsideRemoved:
        return 0;
    default:
        return unaccounted(QStringLiteral("141123-1"), state_, QStringLiteral("doHashIf"));
    }
}

int ConditionalState::doHashElse(QString& theText)
{
    using namespace IfStates;
    const int value = EvaluateQualifier(theText, QStringLiteral("#ELSE"), symbols_);
    if (value == -3)
        return -1;
    // Here -1, no function found, is the good result; 0, 1 and -2 all mean that something was
    // written after the directive.
    if (value != -1)
        return fail(QStringLiteral("You can't have a qualifying function in a #ELSE!"));
    switch (state_.unicode()) {
    case Outside:
        return fail(QStringLiteral("You can't have an #ELSE without a prior #IF.") + nestingHint());
    case IfHeld:
    case ElseIfHeld:
    case ElseIfAfterHeld:
        state_ = QChar(ElseAfterHeld);
        return 0;
    case IfFailed:
    case ElseIfFailed:
        state_ = QChar(ElseKept);
        return 0;
    case ElseKept:
    case ElseAfterHeld:
        return fail(QStringLiteral("You can't have an #ELSE in the scope of another #ELSE."));
    case InsideRemoved:
        return 0;
    default:
        return unaccounted(QStringLiteral("141124-1"), state_, QStringLiteral("doHashElse"));
    }
}

int ConditionalState::doHashEndIf(QString& theText)
{
    using namespace IfStates;
    const char16_t s = state_.unicode();
    if (s == Outside)
        return fail(QStringLiteral("#ENDIF without matching (preceding) #IF"));
    // Relies on the block states being consecutive characters from "1" to "8"; a new state outside
    // that range would be refused here.
    if (s < IfHeld || s > InsideRemoved)
        return unaccounted(QStringLiteral("141123-2"), state_, QStringLiteral("doHashEndIf"));
    const int value = EvaluateQualifier(theText, QStringLiteral("#ENDIF"), symbols_);
    if (value == -3)
        return -1;
    if (value != -1)
        return fail(QStringLiteral("You can't have any kind of qualifying function after a #ENDIF"));
    // Popping comes last, so a rejected #ENDIF leaves its block open. The stack can be empty here
    // if SetIfState entered a block state without a push.
    if (PopIfState() < 0)
        return unaccounted(QStringLiteral("141123-2"), state_, QStringLiteral("doHashEndIf"));
    return 0;
}

} // namespace morva
