#include "translator/core/TranslationPasses.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/DataDirectives.h"
#include "translator/core/DefinitionTable.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/LabelTable.h"
#include "translator/core/OperandEncoders.h"
#include "translator/core/PassTwoLine.h"
#include "translator/core/PreprocessedProgram.h"
#include "translator/core/SourceLineParsing.h"
#include "translator/core/InstructionExpansions.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslatorState.h"

#include <algorithm>
#include <iterator>

namespace morva {

namespace {

constexpr int MaxUIndex = 20;

// The words of the definition family: their labels are definitions of the document's definition
// table, not address labels. The mnemonic is compared as toUpper makes it, without making the
// upper-cased copy unless it holds a letter outside ASCII.
bool isDefinitionWord(QStringView mnemonic)
{
    static const QLatin1StringView words[] = {
        QLatin1StringView("EQU"),     QLatin1StringView("IEQU"),     QLatin1StringView("OEQU"),
        QLatin1StringView("AIEQU"),   QLatin1StringView("AOEQU"),    QLatin1StringView("MEQU"),
        QLatin1StringView("SEQU"),    QLatin1StringView("EQUALS"),   QLatin1StringView("FEQU"),
        QLatin1StringView("DEFBYTE"), QLatin1StringView("DEFWORD"),  QLatin1StringView("DEFADDR"),
        QLatin1StringView("DEFLONG"), QLatin1StringView("DEFFLOAT"), QLatin1StringView("DEFTIME24"),
        QLatin1StringView("DEFSEM"),  QLatin1StringView("DEFBLOCK"),
    };
    for (const QChar c : mnemonic) {
        if (c.unicode() >= 128) {
            const QString upper = mnemonic.toString().toUpper();
            return std::any_of(std::begin(words), std::end(words), [&](QLatin1StringView w) { return upper == w; });
        }
    }
    if (mnemonic.size() < 3 || mnemonic.size() > 9)
        return false;
    return std::any_of(std::begin(words), std::end(words),
                       [&](QLatin1StringView w) { return mnemonic.compare(w, Qt::CaseInsensitive) == 0; });
}

// The mnemonic upper-cased is the word (in capitals): compared without making the upper-cased
// copy unless the mnemonic holds a letter outside ASCII.
bool isWord(QStringView mnemonic, QLatin1StringView word)
{
    const char16_t* const s = mnemonic.utf16();
    // Upper-casing keeps an ASCII first letter the first: another first letter cannot be it.
    if (!mnemonic.isEmpty() && s[0] < 128) {
        const char16_t first = s[0] >= u'a' && s[0] <= u'z' ? char16_t(s[0] - (u'a' - u'A')) : s[0];
        if (word.isEmpty() || first != char16_t(uchar(word.front().toLatin1())))
            return false;
    }
    bool sameSize = mnemonic.size() == word.size();
    for (qsizetype i = 0; i < mnemonic.size(); ++i) {
        if (s[i] >= 128)
            return mnemonic.toString().toUpper() == word;
        // Letters only in ASCII: a word of another length cannot be it.
        if (!sameSize)
            continue;
        char16_t c = s[i];
        if (c >= u'a' && c <= u'z')
            c -= u'a' - u'A';
        if (c != char16_t(uchar(word.at(i).toLatin1())))
            sameSize = false;
    }
    return sameSize;
}

// The line holds nothing but blanks or a comment.
bool blankOrComment(const QString& text)
{
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        return c == u';' || c == u'*';
    }
    return true;
}

// The first token of a text as SplitFirstToken cuts it: up to the first blank outside quotes,
// trailing blanks left out.
QStringView firstToken(QStringView text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u' ' && !quoted)
            return text.left(i);
    }
    return text;
}

QByteArray twoBytes(int value)
{
    QByteArray b;
    b.append(char((value >> 8) & 0xFF));
    b.append(char(value & 0xFF));
    return b;
}

} // namespace

TranslationPasses::TranslationPasses(const PreprocessedProgram& program, TranslatedDocument& document,
                                     TranslationMonitor& monitor, qint32 memoryTop, qint32 chipSize)
    : program_(program)
    , document_(document)
    , monitor_(monitor)
    , memoryTop_(memoryTop)
    , chipSize_(chipSize)
    , pass_(document.Symbols().Operands(), document.Symbols().Definitions().SymbolLabels(),
            document.Symbols().Translator(), *document.Symbols().Translator().Instructions)
{
    pass_.Program = &program_;
}

void TranslationPasses::PreloadLabels()
{
    pass_.Translator.Labels.Preload();
    pass_.DisplayDeviceBytes = twoBytes(0xC000);
    pass_.CounterDeviceBytes = twoBytes(0xC002);
    pass_.QvreDeviceBytes = twoBytes(0xC081);
    pass_.ProcessorDeviceBytes = twoBytes(0xC085);
}

TranslationPasses::LineRead TranslationPasses::readLine(int index, LineRecord& record)
{
    const PreprocessedLine& line = program_.at(index);
    if (!line.asWritten && blankOrComment(line.text))
        return NothingToRead;
    // Made in the same text line after line, and its mnemonic shared with the lines before.
    program_.CodeTextInto(index, code_);
    if (code_.isEmpty())
        return NothingToRead;
    for (int k = 1; k <= 8; ++k)
        record[k].clear();
    record[10] = line.text;
    // The line that the definition service names when an operand is undefined.
    document_.Symbols().SetLineBeingTranslated(index);
    switch (ParseLineView(code_, record, &mnemonics_)) {
    case CodeLineResult:
        return CodeLine;
    case BadLabelResult:
        return BadLabel;
    default:
        return NothingToRead;
    }
}

void TranslationPasses::keepLine(int index, LineRead read, LineRecord& record, const InstructionLookup& entry,
                                 qint32 counted)
{
    const size_t block = size_t(index) / BlockLines;
    if (block >= lines_.size())
        lines_.resize(block + 1);
    std::vector<ReadLine>& lines = lines_[block];
    const size_t at = size_t(index) % BlockLines;
    if (at >= lines.size()) {
        lines.reserve(BlockLines);
        lines.resize(at + 1);
    }
    ReadLine& line = lines[at];
    line.read = read;
    if (read != CodeLine)
        return;
    line.label = std::move(record[2]);
    line.mnemonic = std::move(record[3]);
    line.operandText = std::move(record[5]);
    if (line.mnemonic.isEmpty())
        return;
    line.opcode = qint16(entry.opcode);
    line.secondByte = qint16(entry.secondByte);
    line.operandType = entry.operandType;
    line.length = qint16(entry.length);
    line.flowChar = entry.flowChar.isEmpty() ? char16_t(0) : entry.flowChar.at(0).unicode();
    line.isIndexed = entry.isIndexed;
    line.isInstruction = entry.isInstruction;
    line.iasjFlag = entry.iasjFlag;
    line.nojFlag = entry.nojFlag;
    line.counted = counted;
}

TranslationPasses::LineRead TranslationPasses::rereadLine(int index, LineRecord& record, InstructionLookup& entry)
{
    // Pass 2 reads each line once: its texts move into the record.
    const size_t block = size_t(index) / BlockLines;
    const size_t at = size_t(index) % BlockLines;
    if (block >= lines_.size() || at >= lines_[block].size())
        return NothingToRead;
    ReadLine& line = lines_[block][at];
    if (line.read != CodeLine)
        return line.read;
    for (int k = 1; k <= 8; ++k)
        record[k].clear();
    record[2] = std::move(line.label);
    record[3] = std::move(line.mnemonic);
    if (!line.operandText.isEmpty()) {
        // The first operand token, as ParseLine takes it from the operand text.
        const QStringView operand = firstToken(line.operandText);
        if (!operand.contains(u'*') && !operand.contains(u';'))
            record[4] = operand.size() == line.operandText.size() ? line.operandText : operand.toString();
        record[5] = std::move(line.operandText);
    }
    record[10] = program_.at(index).text;
    document_.Symbols().SetLineBeingTranslated(index);

    static const QString flowTexts[] = {QString(), QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("X")};
    entry.opcode = line.opcode;
    entry.secondByte = line.secondByte;
    entry.operandType = line.operandType;
    entry.length = line.length;
    switch (line.flowChar) {
    case 0: entry.flowChar = flowTexts[0]; break;
    case u'Y': entry.flowChar = flowTexts[1]; break;
    case u'N': entry.flowChar = flowTexts[2]; break;
    case u'X': entry.flowChar = flowTexts[3]; break;
    default: entry.flowChar = QString(QChar(line.flowChar)); break;
    }
    entry.isIndexed = line.isIndexed;
    entry.isInstruction = line.isInstruction;
    entry.iasjFlag = line.iasjFlag;
    entry.nojFlag = line.nojFlag;
    counted_ = line.counted;
    return CodeLine;
}

bool TranslationPasses::fail(const QString& message)
{
    pass_.FailureMessage = message;
    return false;
}

void TranslationPasses::showPassedMessage()
{
    // A step that gave a message and still let the line pass: the message is shown at once.
    if (pass_.FailureMessage.isEmpty())
        return;
    pass_.Translator.CurrentLineText = program_.TaggedLine(current_);
    LineErrorBox(pass_.Translator, pass_.FailureMessage);
    pass_.FailureMessage.clear();
}

int TranslationPasses::failed(QString message)
{
    if (message.isEmpty())
        message = pass_.FailureMessage;
    // The line that the NVEM0 table refused, or the line being read.
    const int nvem0Line = document_.Symbols().Nvem0().FailedLine();
    failure_ = FailureAt(program_, nvem0Line >= 0 ? nvem0Line : current_, message);
    return Failed;
}

void TranslationPasses::progress(int index)
{
    const int value = pass_.ProgressBase + int(50LL * index / qMax(1, program_.size()));
    if (value != shownProgress_) {
        shownProgress_ = value;
        monitor_.Progress(value);
    }
}

bool TranslationPasses::abandoned()
{
    // A line takes well under a microsecond: the clock is read every few lines, the flag at
    // every line.
    constexpr int ClockEveryLines = 32;
    if (yielded_ && YieldIntervalMs > 0 && ++linesSinceClock_ < ClockEveryLines)
        return pass_.Translator.AbortRequested;
    linesSinceClock_ = 0;
    const qint64 now = services().clock->MonotonicMs();
    if (!yielded_ || now - lastYield_ >= YieldIntervalMs) {
        yielded_ = true;
        lastYield_ = now;
        DoEvents();
    }
    return pass_.Translator.AbortRequested;
}

bool TranslationPasses::CheckProgramSize()
{
    // Whatever sizes reached the run, the sums are made wide enough never to overflow.
    const qint64 top = memoryTop_;
    const qint64 codeEnd = pass_.AfterNvem0 ? qint64(pass_.LastExecutableAddress) + 1 : pass_.Address;
    qint64 usable = 0;
    if (codeEnd > top)
        usable = top - 48; // the code alone passes program memory
    else if (pass_.Address > top + chipSize_)
        usable = top - 48 + chipSize_; // the page-0 data behind it take the NV chip too
    else
        return true;
    MsgBox(QStringLiteral("Sorry, your program is too large to fit in the available program memory space of ")
               + QString::number(usable) + QStringLiteral(" bytes.") + NewLine + NewLine
               + QStringLiteral("You will have to make it smaller.") + NewLine,
           BoxCritical, QStringLiteral("The end of the road!"));
    return false;
}

int TranslationPasses::PassOne()
{
    pass_.Address = 48;
    pass_.AfterNvem0 = false;
    pass_.ProgressBase = 0;
    pass_.FailureMessage.clear();
    LineRecord record;
    const int count = program_.size();
    // Filled as the lines are read (keepLine): no pass over all of them first to make them
    // empty.
    lines_.clear();
    lines_.reserve(size_t(count) / BlockLines + 1);
    lookups_.clear();
    InstructionLookup entry;
    for (int i = 0; i < count; ++i) {
        current_ = i;
        if (pass_.Translator.AbortRequested)
            return Abandoned;
        if (!CheckProgramSize())
            return failed();
        const LineRead read = readLine(i, record);
        progress(i);
        if (abandoned())
            return Abandoned;
        if (read == BadLabel)
            return failed(record.at(1));
        const qint32 before = pass_.Address;
        if (read == CodeLine && (!passOneLabel(record) || !passOneInstruction(record, entry)))
            return failed();
        keepLine(i, read, record, entry, pass_.Address - before);
        showPassedMessage();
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
    if (isDefinitionWord(record.at(3)))
        return true;
    if (LabelValue(pass_.Translator, label) != -2)
        return fail(QStringLiteral("The symbol name ") + label
                    + QStringLiteral(" on this line is defined more than once. Each symbol must be unique! Hint: Do a text "
                                     "search for it and make sure it only appears once at the very left margin."));
    if (!pass_.Translator.Labels.Add(label, pass_.Address)) {
        MsgBox(QStringLiteral("Symbol table overflow.") + NewLine + NewLine
                   + QStringLiteral("Sorry, this is a fatal error. You will need to reduce the number of address labels in your program.")
                   + NewLine + NewLine + QStringLiteral("Please report this to Morva Dazudovo") + NewLine,
               BoxCritical, QStringLiteral("Fatal error"));
        return false;
    }
    return true;
}

bool TranslationPasses::passOneInstruction(LineRecord& record, InstructionLookup& entry)
{
    entry = InstructionLookup();
    QString& mnemonic = record[3];
    if (mnemonic.isEmpty())
        return true;
    // A mnemonic written as a line before it is looked up once: the vocabulary stays as it is
    // while the program is read.
    const auto known = lookups_.constFind(mnemonic);
    if (known != lookups_.cend()) {
        entry = known->entry;
        if (known->mnemonic != mnemonic)
            mnemonic = known->mnemonic;
    } else {
        const QString written = mnemonic;
        pass_.Instructions.Table().LookupInstruction(mnemonic, entry);
        if (lookups_.size() < MaxKnownMnemonics)
            lookups_.insert(written, KnownMnemonic{entry, mnemonic});
    }
    const QString operandText = record.at(5);
    const qint32 length = entry.length;

    if (pass_.AfterNvem0 && entry.isInstruction)
        return fail(QStringLiteral("You may not place any executable instructions after the NVEM0 directive."));
    if (entry.operandType == OperandType::HashCommand)
        return fail(mnemonic + QStringLiteral(" is is a Hash command. Please follow the Hash command syntax"));
    if (entry.operandType == OperandType::HashFunction)
        return fail(mnemonic + QStringLiteral(" is is a Hash function. Please follow the Hash command syntax"));
    if (entry.opcode == -2) {
        const QString upper = mnemonic.toUpper();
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
        && (!entry.isInstruction || entry.operandType == OperandType::DataByte || entry.operandType == OperandType::Macro
            || entry.operandType == OperandType::QuickLane))
        return fail(QStringLiteral("You can't use the NOJ: or IASJ: prefix with ") + mnemonic
                    + QStringLiteral(". The prefixes only go with ordinary instructions."));

    if (const DirectiveRule* directive = FindDirective(entry.operandType)) {
        PassOneLine line{pass_, entry, mnemonic, operandText, document_};
        return directive->passOne(line);
    }
    if (entry.operandType == OperandType::TextToRegister) {
        QString text = operandText;
        int n = 0;
        int index = 0;
        if (ParseStringToUV(pass_.Symbols, text, n, index) != 0)
            return fail(text);
        if (n <= 0 || index + n > MaxUIndex)
            return fail(QStringLiteral("StringToUV instruction error: Either U is indexed past the end of U or the string argument is empty"));
        pass_.Address += length + n;
    } else if (isWord(mnemonic, QLatin1StringView("RAZED_TEXT"))) {
        QString data;
        const int n = ParseDataList(pass_.Symbols, data, operandText);
        if (const std::optional<QString> fault =
                DataListFault(n, data, 20, QStringLiteral("RAZED_Text instruction error: String is either empty or too long.")))
            return fault->isEmpty() ? false : fail(*fault);
        pass_.Address += length + n;
    } else if (isWord(mnemonic, QLatin1StringView("IIPRINTTEXT"))) {
        const qsizetype comma = operandText.indexOf(u',');
        if (comma < 0)
            return fail(QStringLiteral("PrintText requires a destination address - comma - text string"));
        QString data;
        const int n = ParseDataList(pass_.Symbols, data, operandText.mid(comma + 1));
        if (const std::optional<QString> fault =
                DataListFault(n, data, 128, QStringLiteral("PrintText instruction error: String is either empty or too long.")))
            return fault->isEmpty() ? false : fail(*fault);
        pass_.Address += length + n;
    } else if (isWord(mnemonic, QLatin1StringView("NVPOPBYTE"))) {
        pass_.Translator.UsesNvPopByte = true;
        pass_.Address += length;
    } else {
        pass_.Address += length;
    }
    return true;
}

int TranslationPasses::PassTwo()
{
    passTwoStarted_ = true;
    pass_.ProgressBase = 50;
    pass_.FailureMessage.clear();
    monitor_.SetCaption(QStringLiteral("Translating Pass 2"));
    if (!CheckProgramSize())
        return failed();
    pass_.AfterNvem0 = false;
    pass_.Address = 48;
    pass_.PreviousOperandType = OperandType::None;
    image_.Clear();
    LineRecord record;
    InstructionLookup entry;
    const int count = program_.size();
    image_.Reserve(count);
    for (int i = 0; i < count; ++i) {
        current_ = i;
        if (abandoned())
            return Abandoned;
        const LineRead read = rereadLine(i, record, entry);
        progress(i);
        if (read == BadLabel)
            return failed(record.at(1));
        if (read == CodeLine && !passTwoLine(record, entry))
            return failed();
        showPassedMessage();
    }
    document_.Symbols().SetLineBeingTranslated(-1);
    return definitionsBuilt() ? Done : Failed;
}

bool TranslationPasses::definitionsBuilt()
{
    // A definition that no line used has not been read yet: its errors fail the translation
    // like any other.
    DefinitionTable& definitions = document_.Symbols().Definitions();
    QString request = QStringLiteral("!");
    if (definitions.EqualsTable(request) >= 0)
        return true;
    // The definition table has shown the message.
    failure_ = FailureAt(program_, definitions.FailedLine() >= 0 ? definitions.FailedLine() : current_);
    return false;
}

bool TranslationPasses::passTwoLine(LineRecord& record, const InstructionLookup& entry)
{
    // A line with neither label nor mnemonic (a blank or comment-only line) is not listed.
    if (record.at(2).isEmpty() && record.at(3).isEmpty())
        return true;
    pass_.LineBytes.resize(0); // keeps its room for the next line
    pass_.LineResult = 0;
    if (record.at(3).isEmpty()) {
        // A label alone: listed at its address, no bytes.
        const InstructionLookup none;
        PassTwoLine line(pass_, image_, record, none, current_);
        return line.EmitListingLine();
    }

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
    const OperandType type = entry.operandType;
    bool done = false;
    if (IsOperandEncoderType(type)) {
        done = EncodeOperands(line);
    } else if (const DirectiveRule* directive = FindDirective(type)) {
        done = directive->passTwo(line);
    } else if (type == OperandType::Macro) {
        done = (Encodings ? *Encodings : builtInEncodings_).EncodeMacro(line);
    } else if (type == OperandType::QuickLane) {
        ShowQuickLaneAlert(pass_.Labels);
        done = (Encodings ? *Encodings : builtInEncodings_).EncodeQuickLane(line);
    } else if (type == OperandType::Experimental) {
        // What such a line should emit has never been settled: it is refused rather than counted.
        done = line.Fail(QStringLiteral("The instruction ") + record.at(3)
                         + QStringLiteral(" is experimental and cannot be translated."));
    } else {
        FatalInternalError(53);
    }
    if (!done)
        return false;
    // The labels after the line hold the addresses that pass 1 gave them: a line of another
    // length would leave every one of them wrong.
    if (line.Length() != counted_)
        return fail(QStringLiteral("The instruction ") + record.at(3) + QStringLiteral(" cannot be translated: it takes ")
                    + QString::number(line.Length()) + QStringLiteral(" bytes where ") + QString::number(counted_)
                    + QStringLiteral(" were counted for it."));
    pass_.PreviousOperandType = type;
    pass_.Address += line.Length();
    return true;
}

} // namespace morva
