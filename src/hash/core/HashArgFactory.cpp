/*
 * Turns the front of an argument text into one token ready for Emit and cuts what it read from the
 * caller's text. An opening such as "B(" selects a bracket token; other text becomes a string
 * token, read from quotes or looked up in the symbol table. A failed read travels as an
 * error-marked value and ends up in an error token, so the caller handles both outcomes through
 * the same Emit call.
 */
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgTokens.h"
#include "hash/core/HashArgValueTokens.h"
#include "hash/core/HashScanners.h"
#include "instructions/core/EquSymbols.h"

namespace morva {

namespace {

enum class BracketForm { Literal, Choice, ByteFormat, FloatFormat, NvString };

struct FormOpening {
    QStringView opening;
    BracketForm form;
};

constexpr FormOpening Openings[] = {
    {u"L(", BracketForm::Literal},     {u"S(", BracketForm::Choice},      {u"B(", BracketForm::ByteFormat},
    {u"F(", BracketForm::FloatFormat}, {u"NZ(", BracketForm::NvString},
};

HashArgTokenPtr bracketToken(BracketForm form)
{
    switch (form) {
    case BracketForm::Literal:
        return std::make_unique<clsHashArgTokenLiteral>();
    case BracketForm::Choice:
        return std::make_unique<clsHashArgTokenSemaphore>();
    case BracketForm::ByteFormat:
        return std::make_unique<clsHashArgTokenByteFormat>();
    case BracketForm::FloatFormat:
        return std::make_unique<clsHashArgTokenFloatFormat>();
    case BracketForm::NvString:
        return std::make_unique<clsHashArgTokenNVZString>();
    }
    // Reached only for a value outside the cases above. The factory dereferences the result, so a
    // new form needs a case here as well as its row in Openings.
    return nullptr;
}

HashArgTokenPtr errorToken(const QString& message)
{
    auto token = std::make_unique<clsHashTokenError>();
    token->SetValue(message);
    return token;
}

} // namespace

HashArgTokenPtr New_MakeHashArgTranslator(QString& text, qint32 cmdContext, qint32 funcContext,
                                          const EquSymbolTable& symbols)
{
    HashArgTokenPtr token;
    QString value;
    const FormOpening* bracket = nullptr;
    for (const FormOpening& form : Openings) {
        if (text.startsWith(form.opening, Qt::CaseInsensitive)) {
            bracket = &form;
            break;
        }
    }
    if (bracket) {
        text.remove(0, bracket->opening.size());
        value = New_CloseParens(text);
        token = bracketToken(bracket->form);
    } else {
        token = std::make_unique<clsHashArgTokenString>();
        value = text.startsWith(u'"') ? ExtractQuotedString(text) : symbols.Resolve(ExtractPlainText(text).trimmed());
    }
    // The mark is the first character; mid(1) drops it, so the token holds the bare message.
    if (IsErrorMarked(value))
        token = errorToken(value.mid(1));
    else if (token->Value().isEmpty()) // an error token keeps its message
        token->SetValue(value);
    // Set last, so that an error token that replaced a bracket token has the contexts too.
    token->SetCmdContext(cmdContext);
    token->SetFuncContext(funcContext);
    return token;
}

} // namespace morva
