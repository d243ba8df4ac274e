/*
 * Generates the code of the text, error, literal and two-way choice tokens. Apart from the error
 * token, which just hands back its message, they write nothing for a silent command and return the
 * internal error text for an unknown one. The choice token splits its value into three arguments,
 * writes a run-time test, and sends each alternative back through the token factory, so an
 * alternative can be a bracket form of its own. Output goes to the shared writer, whose state
 * supplies the port, the labels and the symbols.
 */
#include "hash/core/HashArgTokens.h"
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/RegisterPreservation.h"
#include "shell/core/text/NewLine.h"

#include <array>

namespace morva {

QString HashTokenInternalError(qint32 context, InternalErrorWording wording)
{
    // A number that is not negative gets a blank where the minus sign would stand: 9 is shown
    // after two blanks, -1 after one.
    const QString number = context < 0 ? QString::number(context) : u' ' + QString::number(context);
    const QString report = wording == InternalErrorWording::Token
        ? QStringLiteral("Please report this to Morva/Dazudovo with a copy of your program (or a simplified version that triggers this error.")
        : QStringLiteral("Please report this to Morva Dazudovo with a copy of your program (or a simplified version that triggers this error).");
    return QStringLiteral("Fatal error in the preprocessor. Morva/PC lacks code to handle hash command number ") + number
        + u'.' + NewLine + report + NewLine
        + QStringLiteral("This is an error in Morva/PC itself, not something you have done wrong. - Sorry, we goofed!");
}

QString clsHashArgTokenString::Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    if (IsSilentContext(CmdContext()))
        return QString();
    if (!IsHmiContext(CmdContext()))
        return HashTokenInternalError(CmdContext(), InternalErrorWording::Token);
    doiiHMIPrintText(out, out.State().HMIPort, u'"' + Value() + u'"', sourceLine, fileTrace);
    return QString();
}

QString clsHashTokenError::Emit(HashCodeWriter&, qint32, const QString&)
{
    return Value();
}

QString clsHashArgTokenLiteral::Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    if (IsSilentContext(CmdContext()))
        return QString();
    if (!IsHmiContext(CmdContext()))
        return HashTokenInternalError(CmdContext(), InternalErrorWording::Token);
    // The value goes in without added quotes, so a text among the operands must bring its own.
    out.EmitLine(QStringLiteral("        iiPrintText   ") + out.State().HMIPort + u',' + Value(), sourceLine, fileTrace);
    return QString();
}

QString clsHashArgTokenSemaphore::Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    std::array<QString, 3> args;
    // The three has to be asked for: a count of 0 would become 2, the array's upper bound, and the
    // third argument would be refused.
    int maxCount = 3;
    QString list = Value();
    const int count = New_ExtractStringArgumentsByCommas(list, args, maxCount, out.State().NameValueForm);
    if (count < 0)
        return args[0] + QStringLiteral(" in s(...)");
    if (count != 3)
        return QStringLiteral("Too few arguments in s(..)");

    // The labels are drawn before the context check, so a silent command draws two as well. The
    // argument count is also checked before it, and a wrong count is reported for a silent command
    // too.
    const QString falseLabel = out.State().NextUniqueLabel() + QStringLiteral("_FalseCase");
    const QString endLabel = out.State().NextUniqueLabel() + QStringLiteral("_EndTarget");
    if (IsSilentContext(CmdContext()))
        return QString();
    if (!IsHmiContext(CmdContext()))
        return HashTokenInternalError(CmdContext(), InternalErrorWording::Choice);

    const QString& condition = args[0];
    if (condition.startsWith(u'=')) {
        // A register: X and Y as the user left them, or a clock register through X.
        const QChar reg = condition.size() > 1 ? condition.at(1).toUpper() : QChar();
        // The null character of a bare "=" matches no letter and ends in the message below.
        if (reg == u'X') {
            HashUsesX(out, sourceLine, fileTrace);
        } else if (reg == u'Y') {
            HashUsesY(out, sourceLine, fileTrace);
        } else if (reg == u'H' || reg == u'M' || reg == u'S') {
            HashSaveX(out, sourceLine, fileTrace);
            const QString push = reg == u'H' ? QStringLiteral("RTCPushHH") : reg == u'M' ? QStringLiteral("RTCPushMM") : QStringLiteral("RTCPushSS");
            out.EmitLine(QStringLiteral("        ") + push, sourceLine, fileTrace);
        } else {
            return QStringLiteral("Unknown register reference ") + Value();
        }
        out.EmitLine(QStringLiteral("        GoIfF         ") + falseLabel, sourceLine, fileTrace);
    } else if (condition.startsWith(u'*')) {
        // A semaphore, tested in its IasJ: or NoJ: form when "+" or "-" asks for one.
        QString name = condition.mid(1).trimmed();
        QString prefix;
        if (name.startsWith(u'+')) {
            prefix = QStringLiteral("IasJ:");
            name.remove(0, 1);
        } else if (name.startsWith(u'-')) {
            prefix = QStringLiteral("NoJ:");
            name.remove(0, 1);
        }
        // For "*+door" this writes IasJ:GoIfSF with the operands door and the false label; without
        // a sign there is no prefix.
        out.EmitLine(QStringLiteral("\t\t") + prefix + QStringLiteral("GoIfSF        ") + name + u',' + falseLabel, sourceLine, fileTrace);
    } else {
        // A variable.
        HashSaveX(out, sourceLine, fileTrace);
        out.EmitLine(QStringLiteral("        LoadX        ") + condition, sourceLine, fileTrace);
        out.EmitLine(QStringLiteral("        GoIfF         ") + falseLabel, sourceLine, fileTrace);
    }

    // The true case follows the test directly and must jump over the false case, whose label is
    // the target of the test. Both alternatives are written, since the choice falls at run time.
    QString message = emitArgument(out, args[1], sourceLine, fileTrace);
    if (!message.isEmpty())
        return message;
    out.EmitLine(QStringLiteral("        GoTo          ") + endLabel, sourceLine, fileTrace);
    out.EmitLine(falseLabel + u':', sourceLine, fileTrace);
    message = emitArgument(out, args[2], sourceLine, fileTrace);
    if (!message.isEmpty())
        return message;
    out.EmitLine(endLabel + u':', sourceLine, fileTrace);
    return QString();
}

// The code of one alternative: its first token; whatever follows that token is not used.
QString clsHashArgTokenSemaphore::emitArgument(HashCodeWriter& out, const QString& argument, qint32 sourceLine,
                                               const QString& fileTrace)
{
    out.EmitLine(QStringLiteral(";Code for argument ") + argument, sourceLine, fileTrace);
    // The factory consumes the text it reads, so it gets a copy.
    QString text = argument;
    HashArgTokenPtr token = New_MakeHashArgTranslator(text, CmdContext(), FuncContext(), out.State().EquSymbols());
    const QString message = token->Emit(out, sourceLine, fileTrace);
    // The function number is added at this level, so a message from a choice nested in another
    // gains one " in " part for each level it passes.
    if (!message.isEmpty())
        return message + QStringLiteral(" in ") + QString::number(FuncContext());
    return QString();
}

} // namespace morva
