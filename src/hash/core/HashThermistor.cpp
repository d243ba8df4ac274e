/*
 * Turns a thermistor command into a polynomial that the target program evaluates at run time. The
 * functions of the command, in any order, fill one set of values, from which the fitter makes the
 * coefficients. Three emitted lines then point to the coefficient table and call a calculator
 * shared by the thermistor commands of the run. The table joins the generated NVEM0 data; the
 * calculator and the request for its save variables stay in the state, so the command must run
 * before EmitHashSupportCode.
 */
#include "hash/core/HashThermistor.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "hash/core/ThermistorFit.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

namespace {

const QChar Tab = u'\t';

// Splits the function's arguments into args; false (message shown) unless there are `count`.
bool splitExactly(QString& arguments, HashArgArray& args, int count, const QString& message)
{
    // A list the splitter can't read gives -1, which never equals the wanted count, so it ends in
    // the same message as a wrong number of arguments.
    if (SplitHashArguments(arguments, args) == count)
        return true;
    ErrorBox(message);
    return false;
}

QString countMessage(const QString& name, int count)
{
    return QStringLiteral("The hash function ") + name + QStringLiteral(" requires ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" argument") : QStringLiteral(" arguments"));
}

// The index must lie below the count that splitExactly has checked. The array is shared, so values
// must be read before the next split.
double argument(const HashArgArray& args, int index)
{
    return Val(args[index]);
}

// The table label of a line, made unique within the run: two files may have a command on the
// same line.
QString tableLabel(HashGenerationState& state, qint32 sourceLine)
{
    const QString base = QStringLiteral("__ThermTable_") + QStringLiteral("%1").arg(sourceLine, 5, 10, QLatin1Char('0'));
    QString label = base;
    for (int suffix = 1; state.ThermTableLabels.contains(label); ++suffix)
        label = base + QStringLiteral("_") + QString::number(suffix);
    state.ThermTableLabels.append(label);
    return label;
}

// Evaluates the polynomial by Horner's rule. The first table byte is the order and sets the number
// of turns in __HashSaveX; each turn multiplies W by the saved argument and adds the next
// coefficient. Order 2 takes two turns: (A2 * w + A1) * w + A0. The record length of 4 is the step
// from one coefficient to the next, and the 1 added to the pointer skips the order byte.
void appendCalculator(HashGenerationState& state)
{
    static const char* const lines[] = {
        ";******  Generic polynomial calculator **************",
        ";Alters W, Q, X, Z and all NVEM registers",
        "",
        "__GPC_Calculate:",
        "     NoJ:fStore      __HashSaveW     ;Save argument",
        "     NVSetpage       0",
        "     NVSetRecNum     0",
        "     NVSetRecLen     4",
        "     NoJ:NVPushByte  0               ;Get the order of the poly to X",
        "     NoJ:Store       __HashSaveX",
        "     NVAddPtr        1               ;Now points to first coefficient",
        "",
        "     NoJ:NVfReadW    0               ;Get first coefficient",
        "__GPC_Loop:",
        "     NVAdvPtr                        ;Ready for next time",
        "     NoJ:fRecallQ    __HashSaveW     ;Argument",
        "     fMul",
        "     NoJ:NVfReadQ    0               ;Get next coefficient",
        "     fAdd",
        "     NoJ:DMGNZ       __HashSaveX,__GPC_Loop  ;Test if all done",
        "     Return",
    };
    for (const char* line : lines)
        state.InsertedCode += AddHashLineTag(QString::fromLatin1(line) + NewLine);
    state.GpcEmitted = true;
}

} // namespace

int doHashThermistor(HashCodeWriter& out, ThermistorFitter& fitter, QString& theText, const QString& sourceLineText,
                     qint32 sourceLine, const QString& fileTrace)
{
    // The cast is unchecked: the writer's state must really be a HashGenerationState.
    HashGenerationState& state = static_cast<HashGenerationState&>(out.State());
    state.XSaved = state.YSaved = state.WSaved = state.WRestoreDue = false;

    ThermistorValues values;
    // Theta and Display may be left out and then count as 0. An Order of 0 means not given, which
    // the check after the loop relies on.
    values.Theta = 0;
    values.Order = 0;
    values.Bits = 0;
    bool paramsSeen = false;
    bool feedSeen = false;
    bool scaleSeen = false;

    while (!theText.isEmpty()) {
        QString arguments;
        const QString name = ExtractHashFunction(theText, arguments, out.State().EquSymbols());
        if (IsErrorMarked(name)) {
            ErrorBox(name.mid(1));
            return -1;
        }
        const QString upper = name.toUpper();
        if (upper == u"PARAMS" || upper == u"PARAMETERS") {
            // Parameters and the range may appear once; a repeated Theta, Feed, Order or Display
            // replaces the earlier values.
            if (paramsSeen) {
                ErrorBox(QStringLiteral("You can only define the thermistor characteristiics once"));
                return -1;
            }
            if (!splitExactly(arguments, out.State().Args, 2, countMessage(name, 2)))
                return -1;
            values.R25 = argument(out.State().Args, 0);
            values.Beta = argument(out.State().Args, 1);
            paramsSeen = true;
        } else if (upper == u"THETA") {
            if (!splitExactly(arguments, out.State().Args, 1, countMessage(name, 1)))
                return -1;
            values.Theta = argument(out.State().Args, 0);
        } else if (upper == u"FEED") {
            if (!splitExactly(arguments, out.State().Args, 3, countMessage(name, 3)))
                return -1;
            values.Vfeed = argument(out.State().Args, 0);
            values.Vfs = argument(out.State().Args, 1);
            values.Rfeed = argument(out.State().Args, 2);
            feedSeen = true;
        } else if (upper == u"RANGEC" || upper == u"RANGEF") {
            if (scaleSeen) {
                ErrorBox(QStringLiteral("You can only define the temperature scale and min/max once"));
                return -1;
            }
            scaleSeen = true;
            values.Scale = upper == u"RANGEC" ? TemperatureScale::Celsius : TemperatureScale::Fahrenheit;
            if (!splitExactly(arguments, out.State().Args, 2, countMessage(name, 2)))
                return -1;
            values.Tmin = argument(out.State().Args, 0);
            values.Tmax = argument(out.State().Args, 1);
        } else if (upper == u"ORDER") {
            if (!splitExactly(arguments, out.State().Args, 1, countMessage(name, 1)))
                return -1;
            // The limits apply to the rounded value. They keep 0 free as the mark of a missing
            // Order and bound the index into the coefficients.
            const std::optional<qint16> order = RoundToInteger(argument(out.State().Args, 0));
            if (!order || *order < 2 || *order > MaxThermistorOrder) {
                ErrorBox(QStringLiteral("The Order must lie between 2 and ") + QString::number(MaxThermistorOrder));
                return -1;
            }
            values.Order = *order;
        } else if (upper == u"DISPLAY") {
            if (!splitExactly(arguments, out.State().Args, 1,
                              QStringLiteral("The Display function needs 1 argument, the analog input resolution in bits (typically 10)")))
                return -1;
            const std::optional<qint16> bits = RoundToInteger(argument(out.State().Args, 0));
            if (!bits) {
                ErrorBox(QStringLiteral("The analog input resolution of the Display function must lie between -32768 and 32767 bits"));
                return -1;
            }
            values.Bits = *bits;
        } else {
            ErrorBox(QStringLiteral("This Hash function is either unkown or not permitted with this Hash command: ") + name);
            return -1;
        }
    }

    // Completeness can be tested only here because the functions come in any order. No code is
    // emitted and no label reserved until these checks and the fit have succeeded.
    if (!paramsSeen) {
        ErrorBox(QStringLiteral("You are missing a Parameter function"));
        return -1;
    }
    if (!feedSeen) {
        ErrorBox(QStringLiteral("You have not defined the Feed function"));
        return -1;
    }
    if (!scaleSeen) {
        ErrorBox(QStringLiteral("You must specify min and max either as RangeC or RangeF"));
        return -1;
    }
    if (values.Order == 0) {
        ErrorBox(QStringLiteral("You must specify the Order of polynomial to be used"));
        return -1;
    }

    ThermistorCoefficients coefficients{};
    // Here 0 means failure, unlike the return value of this function.
    if (fitter.ThermistorParam(sourceLineText, values, coefficients) == 0)
        return -1;

    const QString label = tableLabel(state, sourceLine);
    out.EmitCode(QStringLiteral(";Calculate temperature from thermistor raw reading in W") + NewLine, sourceLine, fileTrace);
    out.EmitCode(QStringLiteral("        NVSetPtr        ") + label + NewLine, sourceLine, fileTrace);
    out.EmitCode(QStringLiteral("        GoSub           __GPC_Calculate") + NewLine, sourceLine, fileTrace);

    const QString hashFile = QStringLiteral("#Hash");
    auto dataLine = [&](const QString& line) { return AddLineTag(line, sourceLine, hashFile, LineType::Preprocessor) + NewLine; };
    // The source line counts from 0, so the comment in the table shows it plus 1; the wider type
    // keeps the largest line number from overflowing.
    QString block = label
        + dataLine(QStringLiteral(":        ;Polynomial coefficients for Thermistor hash command at line ")
                   + QString::number(qint64(sourceLine) + 1));
    block += dataLine(QStringLiteral("        NV0Byte") + Tab + Tab + QString::number(values.Order) + QString(6, Tab) + QStringLiteral(";Order"));
    // The highest power comes first, directly after the order byte, since the calculator starts
    // with the leading coefficient. Order 3 gives four numbers, A(3) down to A(0).
    for (int i = values.Order; i >= 0; --i)
        block += dataLine(QStringLiteral("        NV0fNum") + Tab + Tab + PlainNumberText(coefficients[i]) + Tab + Tab
                          + QStringLiteral("; A(") + QString::number(i) + QStringLiteral(")"));
    state.GeneratedNvem0Data += NewLine + block + NewLine;
    state.Nvem0DataPending = true;

    // The calculator is added once per run, whatever the number of tables. It stores into the X
    // and W variables, which EmitHashSupportCode defines only when asked.
    if (!state.GpcEmitted)
        appendCalculator(state);
    state.SaveXWanted = true;
    state.SaveWWanted = true;
    return 0;
}

} // namespace morva
