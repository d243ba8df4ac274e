#include "translator/core/TranslationPasses.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorBox.h"
#include "shell/core/NewLine.h"
#include "shell/core/Services.h"
#include "translator/core/DataDirectives.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/LabelTable.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/OperandEncoders.h"
#include "translator/core/PassTwoLine.h"
#include "translator/core/SourceLineParsing.h"
#include "translator/core/SpecialEncodings.h"
#include "translator/core/TranslationMonitor.h"

#include <QSet>

namespace morva {

namespace {

constexpr int StringToUvType = 12;
constexpr int HashCommandType = 9991;
constexpr int HashFunctionType = 9992;
constexpr int DataByteType = 69;
constexpr int MacroType = 888;
constexpr int QuickLaneType = 999;
constexpr int ExperimentalType = 6969;
constexpr int MaxUIndex = 20;

// The words of the definition family: their labels are definitions of the document's definition
// table, not address labels.
bool isDefinitionWord(const QString& upper)
{
    static const QSet<QString> words = {
        QStringLiteral("EQU"),     QStringLiteral("IEQU"),    QStringLiteral("OEQU"),      QStringLiteral("AIEQU"),
        QStringLiteral("AOEQU"),   QStringLiteral("MEQU"),    QStringLiteral("SEQU"),      QStringLiteral("EQUALS"),
        QStringLiteral("FEQU"),    QStringLiteral("DEFBYTE"), QStringLiteral("DEFWORD"),   QStringLiteral("DEFADDR"),
        QStringLiteral("DEFLONG"), QStringLiteral("DEFFLOAT"), QStringLiteral("DEFTIME24"), QStringLiteral("DEFSEM"),
        QStringLiteral("DEFBLOCK"),
    };
    return words.contains(upper);
}

bool fail(const QString& message)
{
    ErrorBox(message, -1);
    return false;
}

QByteArray twoBytes(int value)
{
    QByteArray b;
    b.append(char((value >> 8) & 0xFF));
    b.append(char(value & 0xFF));
    return b;
}

} // namespace

TranslationPasses::TranslationPasses(const QStringList& lines, TranslatedDocument& document, TranslationMonitor& monitor,
                                     qint32 memoryTop, qint32 chipSize)
    : lines_(lines)
    , document_(document)
    , monitor_(monitor)
    , memoryTop_(memoryTop)
    , chipSize_(chipSize)
{
}

void TranslationPasses::PreloadLabels()
{
    Labels().Preload();
    pass_.DisplayDeviceBytes = twoBytes(0xC000);
    pass_.CounterDeviceBytes = twoBytes(0xC002);
    pass_.QvreDeviceBytes = twoBytes(0xC081);
    pass_.ProcessorDeviceBytes = twoBytes(0xC085);
}

int TranslationPasses::readLine(int index, LineRecord& record)
{
    const QString& raw = lines_.at(index);
    State().simulator.CurrentLineText = raw;
    State().translator.ErrorLineIndex = index;
    for (int k = 2; k <= 8; ++k)
        record[k].clear();
    record[1] = QString::number(index);
    record[9] = QString::number(lines_.size());
    record[10] = raw;
    // Pass 2 reads the lines that pass 1 has read.
    if (stripped_.size() < lines_.size())
        stripped_.resize(lines_.size());
    QString& cached = stripped_[index];
    if (cached.isNull())
        cached = StripTaggedComment(raw);
    QString text = cached;
    return ParseLine(text, record);
}

void TranslationPasses::progress(int index)
{
    const int value = pass_.ProgressBase + int(50LL * index / qMax(1, int(lines_.size())));
    if (value != shownProgress_) {
        shownProgress_ = value;
        monitor_.Progress(value);
    }
}

bool TranslationPasses::abandoned()
{
    const qint64 now = services().clock->MonotonicMs();
    if (!yielded_ || now - lastYield_ >= YieldIntervalMs) {
        yielded_ = true;
        lastYield_ = now;
        DoEvents();
    }
    return State().translator.AbortRequested;
}

bool TranslationPasses::CheckProgramSize()
{
    const qint32 codeEnd = pass_.AfterNvem0 ? pass_.LastExecutableAddress + 1 : pass_.Address;
    qint32 usable = 0;
    if (codeEnd > memoryTop_)
        usable = memoryTop_ - 48; // the code alone passes program memory
    else if (pass_.Address > memoryTop_ + chipSize_)
        usable = memoryTop_ - 48 + chipSize_; // the page-0 data behind it take the NV chip too
    else
        return true;
    MsgBox(QStringLiteral("Sorry, your program is too large to fit in the available program memory space of ")
               + QString::number(usable) + QStringLiteral(" bytes.") + NewLine + NewLine
               + QStringLiteral("You will have to make it smaller.") + NewLine,
           vbCritical, QStringLiteral("The end of the road!"));
    return false;
}

int TranslationPasses::PassOne()
{
    pass_.Address = 48;
    pass_.AfterNvem0 = false;
    pass_.ProgressBase = 0;
    LineRecord record;
    for (int i = 0; i < lines_.size(); ++i) {
        current_ = i;
        if (State().translator.AbortRequested)
            return Abandoned;
        if (!CheckProgramSize())
            return Failed;
        pass_.LineResult = readLine(i, record);
        progress(i);
        if (abandoned())
            return Abandoned;
        switch (pass_.LineResult) {
        case BadLabelResult:
            ErrorBox(record.at(1), -1);
            return Failed;
        case CodeLineResult:
            if (!passOneLabel(record) || !passOneInstruction(record))
                return Failed;
            break;
        default:
            break;
        }
    }
    return Done;
}

bool TranslationPasses::passOneLabel(LineRecord& record)
{
    const QString label = record.at(2);
    if (label.isEmpty() || pass_.AfterNvem0)
        return true;
    const QChar first = label.at(0).toUpper();
    if (!((first >= u'A' && first <= u'Z') || first == u'_'))
        return fail(label + QStringLiteral(" is not a valid label name."));
    // A definition's name belongs to the document's definition table.
    if (isDefinitionWord(record.at(3).toUpper()))
        return true;
    if (LabelValue(label) != -2)
        return fail(QStringLiteral("The symbol name ") + label
                    + QStringLiteral(" on this line is defined more than once. Each symbol must be unique! Hint: Do a text "
                                     "search for it and make sure it only appears once at the very left margin."));
    if (!Labels().Add(label, pass_.Address)) {
        MsgBox(QStringLiteral("Symbol table overflow.") + NewLine + NewLine
                   + QStringLiteral("Sorry, this is a fatal error. You will need to reduce the number of address labels in your program.")
                   + NewLine + NewLine + QStringLiteral("Please report this to Morva Dazudovo") + NewLine,
               vbCritical, QStringLiteral("Fatal error"));
        return false;
    }
    return true;
}

bool TranslationPasses::passOneInstruction(LineRecord& record)
{
    QString& mnemonic = record[3];
    if (mnemonic.isEmpty())
        return true;
    InstructionLookup entry;
    LookupInstruction(mnemonic, entry);
    const QString upper = mnemonic.toUpper();
    const QString operandText = record.at(5);
    const qint32 length = entry.length;

    if (pass_.AfterNvem0 && entry.isInstruction)
        return fail(QStringLiteral("You may not place any executable instructions after the NVEM0 directive."));
    if (entry.operandType == HashCommandType)
        return fail(mnemonic + QStringLiteral(" is is a Hash command. Please follow the Hash command syntax"));
    if (entry.operandType == HashFunctionType)
        return fail(mnemonic + QStringLiteral(" is is a Hash function. Please follow the Hash command syntax"));
    if (entry.opcode == -2) {
        if (upper == u"IASJ:ISETS" || upper == u"IASJ:ICLRS" || upper == u"IASJ:IRECALLS" || upper == u"IASJ:ISTORES")
            return fail(QStringLiteral("You can't combine indexed semaphore instructions with IasJ"));
        if (mnemonic.startsWith(u'#'))
            return fail(QStringLiteral("Unknown Instruction: ") + mnemonic + NewLine
                        + QStringLiteral("Did you mean this to be a hash command? They must start in column 1."));
        return fail(QStringLiteral("Unknown Instruction: ") + mnemonic + NewLine
                    + QStringLiteral("Hint: check what dialect Morva/PC is configured for."));
    }
    // Directives, data bytes and the expanded forms take no prefix byte: pass 2 would not write
    // the one that pass 1 counts.
    if ((entry.nojFlag || entry.iasjFlag)
        && (!entry.isInstruction || entry.operandType == DataByteType || entry.operandType == MacroType
            || entry.operandType == QuickLaneType))
        return fail(QStringLiteral("You can't use the NOJ: or IASJ: prefix with ") + mnemonic
                    + QStringLiteral(". The prefixes only go with ordinary instructions."));

    auto nvem0Test = [&]() {
        if (pass_.AfterNvem0)
            return true;
        return fail(QStringLiteral("You have a ") + mnemonic + QStringLiteral(" data generating directive before the NVEM0") + NewLine
                    + NewLine + Nvem0LabellingNote());
    };

    if (entry.operandType == StringToUvType) {
        QString text = operandText;
        int n = 0;
        int index = 0;
        if (ParseStringToUV(text, n, index) != 0)
            return fail(text);
        if (n <= 0 || index + n > MaxUIndex)
            return fail(QStringLiteral("StringToUV instruction error: Either U is indexed past the end of U or the string argument is empty"));
        pass_.Address += length + n;
    } else if (upper == u"RAZED_TEXT") {
        QString data;
        const int n = ParseDataList(data, operandText);
        if (n < 1 || n > 20)
            return fail(QStringLiteral("RAZED_Text instruction error: String is either empty or too long."));
        pass_.Address += length + n;
    } else if (upper == u"IIPRINTTEXT") {
        const qsizetype comma = operandText.indexOf(u',');
        if (comma < 0)
            return fail(QStringLiteral("PrintText requires a destination address - comma - text string"));
        QString data;
        const int n = ParseDataList(data, operandText.mid(comma + 1));
        if (n < 1 || n > 128)
            return fail(QStringLiteral("PrintText instruction error: String is either empty or too long."));
        pass_.Address += length + n;
    } else if (upper == u"NVPOPBYTE") {
        State().translator.UsesNvPopByte = true;
        pass_.Address += length;
    } else if (upper == u"NV0BYTE") {
        if (!nvem0Test())
            return false;
        QString data;
        const int n = ParseDataList(data, operandText);
        if (n == -2)
            return fail(data);
        if (n == 0)
            return fail(QStringLiteral("NV0Byte directive error: No argument(s)."));
        if (n < 0)
            return false; // a bad definition, reported already
        pass_.Address += n;
    } else if (upper == u"NV0SPACE") {
        if (!nvem0Test())
            return false;
        const ValueRead v = ReadValue(operandText, MaskUpTo32767);
        if (v.silent())
            return false;
        if (!v.ok() || v.value < 0)
            return fail(QStringLiteral("Missing or invalid byte count argument in NV0SPACE directive"));
        pass_.Address += v.value;
    } else if (upper == u"NV0TEXT") {
        if (!nvem0Test())
            return false;
        QString text = operandText;
        int n = 0;
        int index = -1;
        if (ParseStringToUV(text, n, index) != 0)
            return fail(text);
        if (n <= 0)
            return fail(QStringLiteral("NV0TEXT directive error: The string is either empty or too long."));
        pass_.Address += length + n;
    } else if (upper == u"NVEM0") {
        if (pass_.AfterNvem0)
            return fail(QStringLiteral("Your program may only contain one single NVEM0 directive!"));
        pass_.LastExecutableAddress = pass_.Address - 1;
        CallArgs args(1);
        const int r = document_.Symbols().GetNvem0DataRequest(args);
        if (r == -2)
            return false;
        if (r == -1) {
            FatalInternalError(51);
            return false;
        }
        pass_.AfterNvem0 = true;
    } else {
        pass_.Address += length;
    }
    return true;
}

int TranslationPasses::PassTwo()
{
    passTwoStarted_ = true;
    pass_.ProgressBase = 50;
    monitor_.SetCaption(QStringLiteral("Translating Pass 2"));
    if (!CheckProgramSize())
        return Failed;
    pass_.AfterNvem0 = false;
    pass_.Address = 48;
    pass_.PreviousOperandType = 0;
    image_.Clear();
    LineRecord record;
    for (int i = 0; i < lines_.size(); ++i) {
        current_ = i;
        if (abandoned())
            return Abandoned;
        pass_.LineResult = readLine(i, record);
        progress(i);
        if (pass_.LineResult == BadLabelResult) {
            ErrorBox(record.at(1), -1);
            return Failed;
        }
        if (pass_.LineResult != CodeLineResult)
            continue;
        if (!passTwoLine(record))
            return Failed;
    }
    return Done;
}

bool TranslationPasses::passTwoLine(LineRecord& record)
{
    // A line with neither label nor mnemonic (a blank or comment-only line) is not listed.
    if (record.at(2).isEmpty() && record.at(3).isEmpty())
        return true;
    pass_.LineBytes.clear();
    pass_.LineResult = 0;
    if (record.at(3).isEmpty()) {
        // A label alone: listed at its address, no bytes.
        const InstructionLookup none;
        PassTwoLine line(pass_, image_, record, none, current_);
        return line.EmitListingLine();
    }

    InstructionLookup entry;
    LookupInstruction(record[3], entry);
    if (entry.opcode == -2)
        return fail(QStringLiteral("Unknown Instruction: ") + record.at(3) + NewLine
                    + QStringLiteral("Hint: check what dialect Morva/PC is configured for."));
    if (entry.isInstruction) {
        if (entry.flowChar == u"Y")
            pass_.EndsWithoutFallThrough = true;
        else if (entry.flowChar == u"N")
            pass_.EndsWithoutFallThrough = false;
    }
    if (entry.iasjFlag)
        pass_.LineBytes.append(char(0xEE));
    else if (entry.nojFlag)
        pass_.LineBytes.append(char(0xEF));

    PassTwoLine line(pass_, image_, record, entry, current_);
    const int type = entry.operandType;
    bool done = false;
    if (IsOperandEncoderType(type)) {
        done = EncodeOperands(line);
    } else if (IsDataDirectiveType(type)) {
        done = EncodeDataDirective(line);
    } else if (type == MacroType) {
        done = (Encodings ? *Encodings : BuiltInSpecialEncodings()).EncodeMacro(line);
    } else if (type == QuickLaneType) {
        ShowQuickLaneAlert();
        done = (Encodings ? *Encodings : BuiltInSpecialEncodings()).EncodeQuickLane(line);
    } else if (type == ExperimentalType) {
        // What such a line should emit has never been settled: it is refused rather than counted.
        done = line.Fail(QStringLiteral("The instruction ") + record.at(3)
                         + QStringLiteral(" is experimental and cannot be translated."));
    } else {
        FatalInternalError(53);
    }
    if (!done)
        return false;
    pass_.PreviousOperandType = type;
    pass_.Address += line.Length();
    return true;
}

} // namespace morva
