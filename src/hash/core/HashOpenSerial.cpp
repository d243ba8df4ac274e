/*
 * Turns the functions of one #OPEN_SERIAL line into set-up instructions and 16-byte data blocks.
 * The main loop takes one function at a time off the line; a port function changes the port for
 * those after it, and a protocol function has its arguments split, checked and placed into
 * numbered fields. The instruction goes to the output at once, while the data line is collected in
 * the run's state under the same label, which ties the two together.
 */
#include "hash/core/HashOpenSerial.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

#include <array>

namespace morva {

namespace {

const QString DefaultPort = QStringLiteral("251");

// The values are written into field 1 of the block as they stand, so renumbering them changes the
// generated data.
enum SerialProtocol { MorvaLink = 0, ModbusSlave = 1, ModbusMaster = 2, UserProtocol = 3 };

struct ProtocolFunction {
    const char16_t* name;
    SerialProtocol code;
    int expectedCount;
};

const ProtocolFunction ProtocolFunctions[] = {
    {u"MORVALINK", MorvaLink, 1},
    {u"MODBUSSLAVE", ModbusSlave, 8},
    {u"MODBUSMASTER", ModbusMaster, 5},
    {u"USER", UserProtocol, 3},
};

// The code is the rate's position in the table, so the order of the entries matters: "9600" gives
// 5 and "115200" gives 10. The text must match exactly; -1 means that the rate is not in the
// table.
int baudRateCode(const QString& rate)
{
    static const char16_t* const rates[] = {u"300",   u"600",   u"1200",  u"2400",   u"4800",   u"9600",  u"19200",
                                            u"38400", u"57600", u"76800", u"115200", u"230400", u"460800"};
    for (int code = 0; code < int(std::size(rates)); ++code)
        if (rate == QStringView(rates[code]))
            return code;
    return -1;
}

// The position is the code here too, but case is ignored: "7o" gives 2.
int characterProfileCode(const QString& profile)
{
    static const char16_t* const profiles[] = {u"8N", u"7E", u"7O", u"8E", u"8O"};
    const QString upper = profile.toUpper();
    for (int code = 0; code < int(std::size(profiles)); ++code)
        if (upper == QStringView(profiles[code]))
            return code;
    return -1;
}

// Writes one block and its set-up line; false after the message has been shown.
bool emitSerialControlBlock(HashCodeWriter& out, const QString& port, SerialProtocol protocol, QString arguments,
                            int expectedCount, const QString& functionName, qint32 sourceLine, const QString& fileTrace)
{
    // Fields 1 to 16; field 1 (the protocol) and field 4 (the baud rate) are always set below.
    std::array<QString, 17> field;
    for (int i = 2; i <= 16; ++i)
        field[i] = QStringLiteral("255");
    // This is the profile code of 8E. Only MorvaLink keeps it; the other protocols overwrite it
    // below.
    field[3] = QStringLiteral("3");
    field[10] = QStringLiteral("0");
    field[11] = QStringLiteral("100");
    field[12] = QStringLiteral("0");
    field[1] = QString::number(protocol);

    // A malformed list returns -1 and so ends in the argument count message below. The split
    // clears the unused slots, so argument(n) beyond the count reads as empty and take leaves the
    // default.
    const int count = SplitHashArguments(arguments, out.State().Args);
    const HashArgArray& args = out.State().Args;
    const auto argument = [&args](int n) { return args[n - 1]; };
    // A field takes its argument as written; an empty one leaves the default.
    QString notOneValue;
    // Only the first unsuitable text is remembered, and it is reported after the count, the baud
    // rate and the profile have passed.
    const auto take = [&](int fieldIndex, int argumentNumber) {
        const QString text = argument(argumentNumber);
        if (text.isEmpty())
            return;
        // Each field is one byte operand of the data line: a comma, semicolon or blank would
        // change the block's length and shift the data behind it.
        if (notOneValue.isEmpty() && (text.contains(u',') || text.contains(u';') || text.contains(u' ') || text.contains(u'\t')))
            notOneValue = text;
        field[fieldIndex] = text;
    };

    // Arguments 5 to 8 of the long ModbusSlave form fill fields 13 to 16; the four-argument form
    // leaves these at 255. A ModbusMaster call with four arguments leaves field 12 at 0.
    if (protocol == ModbusSlave && count == 8) {
        for (int i = 5; i <= 8; ++i)
            take(8 + i, i);
    } else if (count == 4) {
        expectedCount = 4;
    }
    if (count != expectedCount) {
        ErrorBox(QStringLiteral("Incorrect number of arguments in the Hash function ") + functionName);
        return false;
    }
    const int baud = baudRateCode(argument(1));
    if (baud < 0) {
        ErrorBox(QStringLiteral("Invalid baud rate ") + argument(1) + QStringLiteral(" specified in ") + functionName);
        return false;
    }
    field[4] = QString::number(baud);

    QString profile;
    switch (protocol) {
    case MorvaLink:
        break;
    case ModbusSlave:
        // The data bits are fixed at 8, so the argument gives just the parity: "E" makes "8E",
        // which is code 3.
        profile = QStringLiteral("8") + argument(2);
        take(2, 3);
        take(10, 4);
        break;
    case ModbusMaster:
        profile = QStringLiteral("8") + argument(2);
        take(10, 3);
        take(11, 4);
        take(12, 5);
        break;
    case UserProtocol:
        profile = argument(2) + argument(3);
        break;
    }
    if (protocol != MorvaLink) {
        const int code = characterProfileCode(profile);
        if (code < 0) {
            ErrorBox(QStringLiteral("The character profile ") + argument(2) + u',' + argument(3)
                     + QStringLiteral(" is invalid in the Hash function ") + functionName);
            return false;
        }
        field[3] = QString::number(code);
    }
    // This is the last check. Nothing has been written so far, so a refused block leaves no
    // instruction, no data line and no used block number behind.
    if (!notOneValue.isEmpty()) {
        ErrorBox(QStringLiteral("The argument ") + notOneValue + QStringLiteral(" of the Hash function ") + functionName
                 + QStringLiteral(" must be a single value: each one fills one byte of the serial control block"));
        return false;
    }

    HashGenerationState& state = static_cast<HashGenerationState&>(out.State());
    // The number is padded to four digits, so the first block of a run is __ComCCB_0000.
    const QString label = QStringLiteral("__ComCCB_") + QStringLiteral("%1").arg(state.SerialBlockCount, 4, 10, QLatin1Char('0'));
    const QString setUp = port == DefaultPort ? QStringLiteral("        COMSetCCB   ") + label
                                              : QStringLiteral("        aCOMSetCCB   ") + port + u',' + label;
    out.EmitCode(NewLine + setUp + NewLine, sourceLine, fileTrace, LineType::HashGenerated);

    // User(9600,8,N) on any port gives the values
    // 3,255,0,5,255,255,255,255,255,0,100,0,255,255,255,255.
    QStringList values;
    for (int i = 1; i <= 16; ++i)
        values.append(field[i]);
    const QString dataLine = label + QStringLiteral(": NV0Byte ") + values.join(u',');
    state.GeneratedNvem0Data += AddLineTag(NewLine + dataLine, sourceLine, QStringLiteral("#Hash"), LineType::HashCode) + NewLine;
    state.Nvem0DataPending = true;
    ++state.SerialBlockCount;
    return true;
}

} // namespace

// The error mark is a single character in front of the scanner's message, so it is cut off before
// the message is shown.
void ShowHashFunctionRefusal(const QString& name)
{
    ErrorBox(IsErrorMarked(name) ? name.mid(1)
                                 : QStringLiteral("This Hash function is either unkown or not permitted with this Hash command: ") + name);
}

// The number is used for the range check alone; the port goes into the instruction as written. The
// test for an empty text catches an empty quoted argument, which the split counts as one. The
// local array leaves the run's Args untouched.
QString ReadHashPortArgument(QString& arguments)
{
    HashArgArray args;
    if (SplitHashArguments(arguments, args) != 1) {
        ErrorBox(QStringLiteral("Port hash function requires exactly one argument"));
        return QString();
    }
    const QString port = args[0].trimmed();
    const double value = Val(port);
    if (value < 0 || value > 255 || port.isEmpty()) {
        ErrorBox(QStringLiteral("Invalid port address in the Port hash function"));
        return QString();
    }
    return port;
}

int doHashOpenSerial(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace)
{
    QString port = DefaultPort;
    while (true) {
        // Each scanner call shortens theText, so the loop ends when no function is left. Blocks
        // written before a refused function stay in the output.
        if (theText.isEmpty()) {
            out.EndLine(sourceLine, fileTrace);
            return 0;
        }
        QString arguments;
        const QString name = ExtractHashFunction(theText, arguments, out.State().EquSymbols());
        const QString upper = name.toUpper();
        if (upper == u"PORT") {
            port = ReadHashPortArgument(arguments);
            if (port.isEmpty())
                return -1;
            continue;
        }
        const ProtocolFunction* function = nullptr;
        for (const ProtocolFunction& f : ProtocolFunctions)
            if (upper == QStringView(f.name))
                function = &f;
        if (!function) {
            ShowHashFunctionRefusal(name);
            return -1;
        }
        if (!emitSerialControlBlock(out, port, function->code, arguments, function->expectedCount, name, sourceLine, fileTrace))
            return -1;
    }
}

} // namespace morva
