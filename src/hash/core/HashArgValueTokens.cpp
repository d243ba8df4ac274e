/*
 * Generates the panel code for the value tokens B(...), F(...) and NZ(...). Each Emit first
 * settles the commands that get no code, then reads the operand at the front of its value, writes
 * the lines that fetch it, and last writes a print line for the port held in the shared state. A
 * byte is printed from X and a float from W, while NZ(...) uses these registers to set a pointer
 * and a record number. The register helpers are called ahead of the lines that use or overwrite a
 * register, and that order must be kept.
 */
#include "hash/core/HashArgValueTokens.h"
#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/RegisterPreservation.h"

#include <array>

namespace morva {

namespace {

const QString Indent = QStringLiteral("        ");

QString onlyWOrQText(const QString& operand)
{
    return QStringLiteral("Unknown or illegal register reference ") + operand + QStringLiteral(". You can only use W or Q here");
}

// The register letter after "=", upper-cased; none for a bare "=".
QChar registerLetter(const QString& operand)
{
    return operand.size() > 1 ? operand.at(1).toUpper() : QChar();
}

// The name of an indirect operand: the text after "*", trimmed, and its IasJ: or NoJ: prefix.
struct IndirectName {
    QString name;
    QString prefix;
    // The flags say the same as the prefix: the byte token keeps them and rebuilds the prefix at
    // each load, while NZ(...) uses the prefix as it is.
    bool iasJ = false;
    bool noJ = false;
};

IndirectName indirectName(const QString& operand)
{
    IndirectName result;
    result.name = operand.mid(1).trimmed();
    // One sign at most is taken off: "*+ptr" gives the name ptr with IasJ:, "*-ptr" the same name
    // with NoJ:.
    if (result.name.startsWith(u'+')) {
        result.iasJ = true;
        result.prefix = QStringLiteral("IasJ:");
        result.name.remove(0, 1);
    } else if (result.name.startsWith(u'-')) {
        result.noJ = true;
        result.prefix = QStringLiteral("NoJ:");
        result.name.remove(0, 1);
    }
    return result;
}

// The text before the first comma, trimmed, or the whole text when it has none.
QString beforeComma(const QString& text)
{
    const qsizetype comma = text.indexOf(u',');
    return comma < 0 ? text : text.left(comma).trimmed();
}

// The context check that every value token makes first: "" to go on, else the answer.
bool answersWithoutCode(qint32 context, QString& answer)
{
    if (IsHmiContext(context))
        return false;
    // True tells the caller to return the answer at once; for a silent command that answer is
    // empty, which counts as success.
    answer = IsSilentContext(context) ? QString() : HashTokenInternalError(context, InternalErrorWording::Token);
    return true;
}

} // namespace

// Shared by b(...) and f(...), for a comma with no operand in front of it.
QString MisplacedFormatCommaText()
{
    return QStringLiteral("Mis-placed comma in the byte format specifier");
}

// ---- b(...) ----

void clsHashArgTokenByteFormat::load(HashCodeWriter& out, bool saveX, qint32 sourceLine, const QString& fileTrace)
{
    // X and Y need only their helper and no load line, so they return before saveX is looked at.
    // The other operands overwrite X and therefore save it first when asked.
    switch (operand_) {
    case Operand::X:
        HashUsesX(out, sourceLine, fileTrace);
        return;
    case Operand::Y:
        HashUsesY(out, sourceLine, fileTrace);
        return;
    default:
        break;
    }
    if (saveX)
        HashSaveX(out, sourceLine, fileTrace);
    switch (operand_) {
    case Operand::I:
        out.EmitLine(Indent + QStringLiteral("ItoX"), sourceLine, fileTrace);
        break;
    case Operand::Clock:
        out.EmitLine(Indent + QStringLiteral("RTCPush") + text_, sourceLine, fileTrace);
        break;
    case Operand::Indirect: {
        const QString prefix = iasJ_ ? QStringLiteral("IasJ:") : noJ_ ? QStringLiteral("NoJ:") : QString();
        out.EmitLine(Indent + prefix + QStringLiteral("Recall     ") + text_, sourceLine, fileTrace);
        break;
    }
    default:
        out.EmitLine(Indent + QStringLiteral("LoadX        ") + text_, sourceLine, fileTrace);
        break;
    }
}

QString clsHashArgTokenByteFormat::Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    QString answer;
    if (answersWithoutCode(CmdContext(), answer))
        return answer;
    const QString& value = Value();
    const QString port = out.State().HMIPort;

    if (value.startsWith(u'=')) {
        const QChar reg = registerLetter(value);
        if (reg == u'X') {
            operand_ = Operand::X;
        } else if (reg == u'Y') {
            operand_ = Operand::Y;
        } else if (reg == u'I') {
            operand_ = Operand::I;
        } else if (reg == u'H' || reg == u'M' || reg == u'S') {
            operand_ = Operand::Clock;
            // The letter is doubled to complete the instruction name: "=h" gives HH, and load
            // writes RTCPushHH.
            text_ = QString(2, reg);
        } else {
            return QStringLiteral("Unknown register reference ") + value;
        }
    } else if (value.startsWith(u'*')) {
        const IndirectName name = indirectName(value);
        operand_ = Operand::Indirect;
        indirect_ = true;
        iasJ_ = name.iasJ;
        noJ_ = name.noJ;
        text_ = beforeComma(name.name);
    } else {
        operand_ = Operand::Plain;
        text_ = beforeComma(value);
    }
    // The operand is now held in the members, which lets the two-digit format below call load a
    // second time without reading the value again.
    load(out, true, sourceLine, fileTrace);

    const qsizetype comma = value.indexOf(u',');
    if (comma < 0) {
        out.EmitLine(Indent + QStringLiteral("iiuPrintXVW   ") + port, sourceLine, fileTrace);
        return QString();
    }
    // A one-character operand ("7", "a") is followed by its comma at the second place; only a
    // comma with no operand in front of it is out of place.
    if (comma == 0)
        return MisplacedFormatCommaText();
    // All the text after the first comma is compared, in upper case: "count, h" prints in
    // hexadecimal, while "count,2,3" matches nothing and gets the message below.
    const QString format = value.mid(comma + 1).trimmed().toUpper();
    if (format == u"V" || format == u"F" || format == u"H" || format == u"C") {
        const QString print = format == u"V" ? QStringLiteral("iiuPrintXVW   ")
            : format == u"F"                 ? QStringLiteral("iiuPrintXFW   ")
            : format == u"H"                 ? QStringLiteral("iiHexPrintX   ")
                                             : QStringLiteral("iiChrPrintX   ");
        out.EmitLine(Indent + print + port, sourceLine, fileTrace);
        return QString();
    }
    if (format != u"2")
        return QStringLiteral("Missing or illegal byte format specifier");

    // At least two digits: a "0" in front of a value below 10.
    const QString label = out.State().NextUniqueLabel();
    // For "=H,2" a value of 12 jumps to the label and prints as it is; a value of 7 falls through,
    // gets the "0" and comes out as 07.
    out.EmitLine(Indent + QStringLiteral("GoIfXGT      9,") + label, sourceLine, fileTrace);
    doiiHMIPrintText(out, port, QStringLiteral("\"0\""), sourceLine, fileTrace);
    out.EmitLine(label + u':', sourceLine, fileTrace);
    // Both paths meet at the label, and the operand is fetched again there for the print. The
    // first call has already asked for X to be saved, so this one passes false.
    load(out, false, sourceLine, fileTrace);
    out.EmitLine(Indent + QStringLiteral("iiuPrintXVW   ") + port, sourceLine, fileTrace);
    return QString();
}

// ---- f(...) ----

QString clsHashArgTokenFloatFormat::Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    QString answer;
    if (answersWithoutCode(CmdContext(), answer))
        return answer;
    const QString& value = Value();
    const QString port = out.State().HMIPort;

    bool q = false;
    if (value.startsWith(u'=')) {
        const QChar reg = registerLetter(value);
        if (reg == u'W') {
            HashRestoreWIfNecessary(out, sourceLine, fileTrace);
            out.EndLine(sourceLine, fileTrace);
        } else if (reg == u'Q') {
            // Q is printed by swapping it into W; the flag makes sure of the matching swap at the
            // end.
            q = true;
            out.EmitLine(Indent + QStringLiteral("fSwap"), sourceLine, fileTrace);
        } else {
            return onlyWOrQText(value);
        }
    } else if (value.startsWith(u'*')) {
        const QString name = beforeComma(value.mid(1).trimmed());
        // The helper must come before the load, which overwrites W.
        HashClobbersW(out, sourceLine, fileTrace);
        out.EmitLine(Indent + QStringLiteral("fRecallW     ") + name, sourceLine, fileTrace);
    } else {
        HashClobbersW(out, sourceLine, fileTrace);
        out.EmitLine(Indent + QStringLiteral("fLoadW      ") + beforeComma(value), sourceLine, fileTrace);
    }

    const qsizetype comma = value.indexOf(u',');
    if (comma < 0) {
        // With no format the print takes the variable form with 9 and 9, the same figures that
        // stand in below for parts left out.
        out.EmitLine(Indent + QStringLiteral("iifPrintWVW   ") + port + QStringLiteral(",9,9"), sourceLine, fileTrace);
    } else if (comma == 0) {
        answer = MisplacedFormatCommaText();
    } else {
        QString width = QStringLiteral("9");
        QString decimals = QStringLiteral("9");
        bool variable = false;
        const QString rest = value.mid(comma + 1).trimmed();
        const qsizetype second = rest.indexOf(u',');
        if (second >= 1) {
            // For "temp,4,2,v" the rest is "4,2,v": the width is 4, the decimals are first "2,V"
            // and then, cut at their own comma, 2, and the mode V selects iifPrintWVW. Without the
            // mode, "temp,4,2" prints through iifPrintWFW.
            width = rest.left(second).trimmed();
            decimals = rest.mid(second + 1).trimmed().toUpper();
            const qsizetype third = decimals.indexOf(u',');
            if (third >= 1) {
                const QString mode = decimals.mid(third + 1).trimmed();
                decimals = decimals.left(third);
                if (mode == u"V")
                    variable = true;
                else if (mode.isEmpty())
                    answer = QStringLiteral("Missing fixed/variable specifier in f() formatting function");
                else if (mode != u"F")
                    answer = QStringLiteral("Invalid fixed/variable specifier in f() formatting function");
            }
        }
        if (width.isEmpty()) {
            width = QStringLiteral("9");
            variable = true;
        }
        // An empty last part also switches to the variable form: "temp,4," prints with 4 and 9
        // through iifPrintWVW.
        if (decimals.isEmpty()) {
            decimals = QStringLiteral("9");
            variable = true;
        }
        out.EmitLine(Indent + (variable ? QStringLiteral("iifPrintWVW   ") : QStringLiteral("iifPrintWFW   ")) + port + u','
                         + width + u',' + decimals,
                     sourceLine, fileTrace);
    }
    // Format errors are kept in the answer and not returned on the spot, so that this second swap
    // is still written and W and Q are back in their places.
    if (q)
        out.EmitLine(Indent + QStringLiteral("fSwap"), sourceLine, fileTrace);
    return answer;
}

// ---- NZ(...) ----

namespace {

enum class NvArgument { Pointer, Record };

// The lines of one argument of NZ(...): "" or the message.
QString emitNvArgument(HashCodeWriter& out, NvArgument which, const QString& written, qint32 sourceLine,
                       const QString& fileTrace)
{
    const QString argument = written.trimmed();
    // An argument left out writes no line, so that setting stays as the program has it; in NZ(,5)
    // only the record number is set.
    if (argument.isEmpty())
        return QString();
    const bool pointer = which == NvArgument::Pointer;
    const QString put = pointer ? QStringLiteral("NVfPutPtrW") : QStringLiteral("NVfPutRecNumW");
    auto line = [&](const QString& text) { out.EmitLine(Indent + text, sourceLine, fileTrace); };

    if (argument.startsWith(u'=')) {
        const QChar reg = registerLetter(argument);
        // "=P" for the pointer and "=N" for the record number stand for the value already in
        // place, so there is nothing to load.
        if ((pointer && reg == u'P') || (!pointer && reg == u'N'))
            return QString();
        if (reg == u'W') {
            HashRestoreWIfNecessary(out, sourceLine, fileTrace);
            line(put);
        } else if (reg == u'Q') {
            // Q passes through W for the put, and the second swap restores both registers.
            line(QStringLiteral("fSwap"));
            line(put);
            line(QStringLiteral("fSwap"));
        } else if (!pointer && reg == u'X') {
            // From here on the byte sources serve the record number only; for a pointer they fall
            // to the message at the end.
            HashUsesX(out, sourceLine, fileTrace);
            line(QStringLiteral("NVPopRecNum"));
        } else if (!pointer && reg == u'Y') {
            HashUsesY(out, sourceLine, fileTrace);
            line(QStringLiteral("NVPopRecNum"));
        } else if (!pointer && reg == u'I') {
            HashSaveX(out, sourceLine, fileTrace);
            line(QStringLiteral("ItoX"));
            line(QStringLiteral("NVPopRecNum"));
        } else if (!pointer && (reg == u'H' || reg == u'M' || reg == u'S')) {
            HashSaveX(out, sourceLine, fileTrace);
            line(QStringLiteral("RTCPush") + QString(2, reg));
            line(QStringLiteral("NVPopRecNum"));
        } else {
            return onlyWOrQText(argument);
        }
        return QString();
    }
    if (argument.startsWith(u'*')) {
        const IndirectName name = indirectName(argument);
        // A pointer is fetched through W and a record number through X, so each saves a different
        // register before its load.
        if (pointer) {
            HashClobbersW(out, sourceLine, fileTrace);
            line(name.prefix + QStringLiteral("FloatMem16U     ") + name.name);
            line(put);
        } else {
            HashSaveX(out, sourceLine, fileTrace);
            line(name.prefix + QStringLiteral("Recall     ") + name.name);
            line(QStringLiteral("NVPopRecNum"));
        }
        return QString();
    }
    // Anything else is taken as written, as the operand of the set instruction; "5" as the second
    // argument gives NVSetRecNum 5.
    line(pointer ? QStringLiteral("NVSetPtr     ") + argument : QStringLiteral("NVSetRecNum ") + argument);
    return QString();
}

} // namespace

// NZ(=P,5) shows the steps: the pointer needs no line, the record number is set to 5, the pointer
// is read, and the text is printed. The arguments are handled in that order, and a message from
// either one ends the work before the print line.
QString clsHashArgTokenNVZString::Emit(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    QString answer;
    if (answersWithoutCode(CmdContext(), answer))
        return answer;
    std::array<QString, 3> args;
    // Two arguments are allowed although the array has three places; a third one makes the
    // splitter return -1.
    int maxCount = 2;
    // A local flag takes the splitter's name:value result, so the one in the shared state is left
    // alone, unlike in s(...).
    bool nameValueForm = false;
    QString list = Value();
    const int count = New_ExtractStringArgumentsByCommas(list, args, maxCount, nameValueForm);
    if (count < 0)
        return QStringLiteral("Too many arguments in n(...) formatting function");

    const QString print = Indent + QStringLiteral("iiPrintNVText      ") + out.State().HMIPort;
    auto line = [&](const QString& text) { out.EmitLine(text, sourceLine, fileTrace); };
    // A blank NZ() prints with the pointer and record number as they stand.
    if (count == 0) {
        line(print);
        return QString();
    }
    answer = emitNvArgument(out, NvArgument::Pointer, args[0], sourceLine, fileTrace);
    if (!answer.isEmpty())
        return answer;
    if (count == 1) {
        // With a pointer alone the record number is put to 0, so that one set earlier does not
        // affect this print.
        line(Indent + QStringLiteral("NVSetRecNum        0"));
        line(print);
        return QString();
    }
    answer = emitNvArgument(out, NvArgument::Record, args[1], sourceLine, fileTrace);
    if (!answer.isEmpty())
        return answer;
    // The record length is 2 only for the NVReadToPtr and goes back to 0 before the print. The
    // pointer and the record number must be set by then, because the read depends on them.
    line(Indent + QStringLiteral("NVSetRecLen        2"));
    line(Indent + QStringLiteral("NVReadToPtr        0"));
    line(Indent + QStringLiteral("NVSetRecLen        0"));
    line(print);
    return QString();
}

} // namespace morva
