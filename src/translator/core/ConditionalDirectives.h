#pragma once
// #IF, #ELSEIF, #ELSE and #ENDIF: the state that tells the preprocessor whether a line is kept or
// removed, with the stack of enclosing blocks, and the qualifying functions EQ, NE, GT, GE, LT,
// LE, T and F that decide a branch.
#include <QString>

namespace morva {

class EquSymbolTable;

// The states of a block ("0" outside every block).
namespace IfStates {
inline constexpr char16_t Outside = u'0';
inline constexpr char16_t IfHeld = u'1';
inline constexpr char16_t ElseKept = u'2';
inline constexpr char16_t IfFailed = u'3';
inline constexpr char16_t ElseAfterHeld = u'4';
inline constexpr char16_t ElseIfHeld = u'5';
inline constexpr char16_t ElseIfFailed = u'6';
inline constexpr char16_t ElseIfAfterHeld = u'7';
inline constexpr char16_t InsideRemoved = u'8';
} // namespace IfStates

// The value of a qualifying function: 1 true, 0 false, -3 an error has been shown. The arguments
// resolve through the "#EQU" symbols.
int QualifyEQ(const QString& arguments, const EquSymbolTable& symbols);
int QualifyNE(const QString& arguments, const EquSymbolTable& symbols);
int QualifyGT(const QString& arguments, const EquSymbolTable& symbols);
int QualifyGE(const QString& arguments, const EquSymbolTable& symbols);
int QualifyLT(const QString& arguments, const EquSymbolTable& symbols);
int QualifyLE(const QString& arguments, const EquSymbolTable& symbols);

// Splits the argument text into exactly two arguments, each resolved through the "#EQU" table;
// false after showing the message.
bool GetQualifierArguments(const QString& arguments, QString& a, QString& b, const QString& functionName,
                           const EquSymbolTable& symbols);

// The qualifying function of a directive's text: 1 true, 0 false, -1 none (an empty text or only
// a comment), -2 more than one function, -3 an error has been shown (an unknown function or a
// badly written one).
int EvaluateQualifier(QString& text, const QString& directive, const EquSymbolTable& symbols);

class ConditionalState {
public:
    // The conditions' arguments resolve through the "#EQU" symbols.
    explicit ConditionalState(const EquSymbolTable& symbols) : symbols_(symbols) {}

    // Outside every block, no enclosing block.
    void Reset();

    QChar State() const { return state_; }
    // One character per enclosing block, the innermost first.
    const QString& Stack() const { return stack_; }
    // True in the states that keep lines ("0", "1", "2" and "5").
    bool KeepsLines() const;

    // The directive handlers, given the text after the directive word: 0 done, -1 after a message.
    int doHashIf(QString& theText);
    int doHashElseIf(QString& theText);
    int doHashElse(QString& theText);
    int doHashEndIf(QString& theText);

    void PushIfState(QChar state);
    // The innermost enclosing state becomes the state; its code, or -1 when there is none.
    int PopIfState();
    void SetIfState(QChar state) { state_ = state; }

private:
    const EquSymbolTable& symbols_;
    QChar state_ = QChar(IfStates::Outside);
    QString stack_;
};

} // namespace morva
