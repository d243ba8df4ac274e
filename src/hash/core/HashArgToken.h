#pragma once
// The argument tokens of the panel functions. One argument text is cut into tokens by
// New_MakeHashArgTranslator; each token generates the code for its part of the argument with
// Emit, which returns an empty text or the message (a token never shows a message itself).
#include <QString>

#include <memory>

namespace morva {

class HashCodeWriter;

// The hash command a token generates code for.
enum HashCmdContext : qint32 {
    HmiOutputContext = 0, // #HMI and #HMI_DISP
    HmiTraceContext = 1,  // #HMI_TRACE
    HmiLogContext = 2,    // #HMI_LOG
    TestingContext = 4,     // #TESTING123: tokens generate nothing
};

// True for the contexts whose tokens write panel output; contexts 3 to 8 write nothing.
inline bool IsHmiContext(qint32 context)
{
    return context >= HmiOutputContext && context <= HmiLogContext;
}
inline bool IsSilentContext(qint32 context)
{
    return context >= 3 && context <= 8;
}

class HashArgToken {
public:
    virtual ~HashArgToken() = default;

    void SetValue(const QString& value) { value_ = value; }
    const QString& Value() const { return value_; }
    void SetCmdContext(qint32 context) { cmdContext_ = context; }
    qint32 CmdContext() const { return cmdContext_; }
    void SetFuncContext(qint32 context) { funcContext_ = context; }
    qint32 FuncContext() const { return funcContext_; }

    // Generates the token's code; "" on success, else the message.
    virtual QString Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace) = 0;

private:
    QString value_;
    qint32 cmdContext_ = 0;
    qint32 funcContext_ = 0;
};

using HashArgTokenPtr = std::unique_ptr<HashArgToken>;

// The message of a token asked to generate code for a command it does not know. The two-way
// choice words its report line differently from the other tokens.
enum class InternalErrorWording { Token, Choice };
QString HashTokenInternalError(qint32 context, InternalErrorWording wording);

} // namespace morva
