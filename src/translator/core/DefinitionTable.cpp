/*
 * Symbol definitions are collected from the program's lines into a table of names and values, and
 * data memory is given out to those that need it. EqualsTable is the way in: the first request
 * that needs the table builds it whole, and later ones read it until Clear empties it. The build
 * sends EQU-type lines to equLine and DEF lines to defLine, which record each name and mark its
 * bytes in one shared memory map. A bad definition is reported, stops the build and, with one
 * exception, empties the table. Names also go into a set shared with line labels, so the table
 * remembers which ones it entered itself.
 */
#include "translator/core/DefinitionTable.h"
#include "instructions/core/EquSymbols.h"
#include "instructions/core/LineText.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "translator/core/SymbolListings.h"
#include "translator/core/TranslatorState.h"

#include <QScopeGuard>

#include <optional>

namespace morva {

namespace {

const QString Quote = QStringLiteral("\"");

QString twiceText(const QString& label)
{
    return QStringLiteral("You have attempted to define the symbol name ") + Quote + label + Quote
        + QStringLiteral(" twice. This is not allowed.");
}

// The lowest addresses that DEF kinds and semaphores are given.
constexpr int FirstVariableAddress = 19;
constexpr int FirstSemaphoreAddress = 32;

bool isEquFamily(const QString& word)
{
    // The comparison is exact, so the word must already be in upper case.
    static const QStringList words = {
        QStringLiteral("EQU"), QStringLiteral("EQUALS"), QStringLiteral("SEQU"), QStringLiteral("IEQU"),
        QStringLiteral("OEQU"), QStringLiteral("AIEQU"), QStringLiteral("AOEQU"), QStringLiteral("FEQU"),
        QStringLiteral("MEQU"),
    };
    return words.contains(word);
}

// Element width of a DEF kind; -1 for a word that is none. DEFSEM counts bits (0).
int defWidth(const QString& word)
{
    if (word == u"DEFBYTE")
        return 1;
    if (word == u"DEFWORD" || word == u"DEFADDR")
        return 2;
    if (word == u"DEFTIME24")
        return 3;
    if (word == u"DEFLONG" || word == u"DEFFLOAT")
        return 4;
    if (word == u"DEFSEM")
        return 0;
    return -1;
}

// A word that matches nothing comes out as DefSem, so the caller must first know from defWidth
// that the word is a DEF kind.
DefinitionKind defKind(const QString& word)
{
    if (word == u"DEFBYTE")
        return DefinitionKind::DefByte;
    if (word == u"DEFWORD")
        return DefinitionKind::DefWord;
    if (word == u"DEFADDR")
        return DefinitionKind::DefAddr;
    if (word == u"DEFTIME24")
        return DefinitionKind::DefTime24;
    if (word == u"DEFLONG")
        return DefinitionKind::DefLong;
    if (word == u"DEFFLOAT")
        return DefinitionKind::DefFloat;
    return DefinitionKind::DefSem;
}

// The digits of a 'hex or %binary literal as a number; empty when it does not fit 32 bits.
std::optional<qint64> radixValue(const QString& digits, int radix)
{
    // Works digit by digit: 1F in radix 16 gives 1, then 1 * 16 + 15 = 31. Digits are not checked
    // against the radix, so the caller must have had the text classified by TokenKind. Testing the
    // limit at each step keeps the 64-bit value from overflowing on a long literal, and an empty
    // text gives 0.
    qint64 v = 0;
    for (const QChar c : digits) {
        if (c == u' ')
            continue;
        const int d = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - 'A' + 10;
        v = v * radix + d;
        if (v > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return v;
}

std::optional<qint32> wholeNumber(const QString& text)
{
    return RoundToLong(Val(text));
}

QString noValueText(const QString& word)
{
    return QStringLiteral("The ") + word + QStringLiteral(" definition must have a value, e.g.") + NewLine
        + QStringLiteral("Label:    ") + word + QStringLiteral("     25") + NewLine + QStringLiteral("                ^^");
}

QString invalidValueText(const QString& word)
{
    return QStringLiteral("The value given in ") + word + QStringLiteral(" is not valid") + NewLine
        + QStringLiteral("You must have a valid number.");
}

// The message for a label that is no valid symbol name; empty when it is one.
QString labelError(const QString& label, const QString& word, bool equExample)
{
    // The equExample flag changes only the column spacing of the example in the message for an
    // empty label.
    switch (TokenKind(label)) {
    case KindName:
        return QString();
    case KindEmpty:
        return QStringLiteral("The ") + word
            + QStringLiteral(" definition must have a symbol (label) to define, located at the start of the line") + NewLine
            + (equExample ? QStringLiteral("Foo      EQU       25") : QStringLiteral("Foo       EQU       25")) + NewLine
            + (equExample ? QStringLiteral(" ^^                ^^") : QStringLiteral(" ^^                 ^^")) + NewLine
            + QStringLiteral("Symbol     =      Value");
    case KindTruth:
        return QStringLiteral("You may not use ") + Quote + u'T' + Quote + QStringLiteral(" or ") + Quote + u'F' + Quote
            + QStringLiteral(" as symbol names or line labels. They are reserved for the special values ") + Quote
            + QStringLiteral("True") + Quote + QStringLiteral(" and ") + Quote + QStringLiteral("False") + Quote;
    default:
        return QStringLiteral("The symbol name ") + Quote + label + Quote
            + QStringLiteral(" is not valid. A symbols must start with a letter and contain only letters, numerals and undescores.");
    }
}

// The count of a DEF kind or DEFBLOCK, or the message of a bad one.
struct CountResult {
    // Wider than 32 bits because a hex literal may be as large as FFFFFFFF. It may be used only
    // when error is empty.
    qint64 count = 0;
    QString error;
};

// Zero and negative numbers are passed on without an error, so the callers test for a count below
// 1 themselves. They also resolve symbol names first; what is still a name here is refused.
CountResult readCount(const QString& text, const QString& word)
{
    CountResult r;
    switch (TokenKind(text)) {
    case KindEmpty:
        // A DEF kind without an operand defines one element. DEFBLOCK refuses an empty operand
        // before it comes here.
        r.count = 1;
        break;
    case KindHex:
    case KindBinary: {
        // mid(1) drops the leading ' or % that marks the radix, so 'FF is read as FF and gives
        // 255.
        const std::optional<qint64> v = radixValue(text.trimmed().mid(1), TokenKind(text) == KindHex ? 16 : 2);
        if (!v)
            r.error = invalidValueText(word);
        else
            r.count = *v;
        break;
    }
    case KindDecimal:
    case KindFloat: {
        const std::optional<qint32> v = wholeNumber(text);
        if (!v)
            r.error = invalidValueText(word);
        else
            r.count = *v;
        break;
    }
    case KindName:
        r.error = QStringLiteral("You may not use a name as an operand in an ") + word
            + QStringLiteral(" definition. It must be a number.");
        break;
    default:
        r.error = invalidValueText(word);
        break;
    }
    return r;
}

// Accepts a decimal number with optional sign, point and exponent, and only if it fills the whole
// text. So -1.5E3 and .5 pass, while a lone point, 1E and 12AB do not; hex and binary literals do
// not pass either.
bool isNumericText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t.at(i) == u'+' || t.at(i) == u'-')
        ++i;
    bool digits = false;
    while (i < t.size() && t.at(i).isDigit()) {
        digits = true;
        ++i;
    }
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (i < t.size() && t.at(i).isDigit()) {
            digits = true;
            ++i;
        }
    }
    // At least one digit is needed on either side of the point, which rules out a bare sign or
    // point.
    if (!digits)
        return false;
    if (i < t.size() && (t.at(i) == u'E' || t.at(i) == u'e')) {
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        bool exponent = false;
        while (i < t.size() && t.at(i).isDigit()) {
            exponent = true;
            ++i;
        }
        if (!exponent)
            return false;
    }
    return i == t.size();
}

} // namespace

bool IsEquLine(const QString& text)
{
    // The added space lets a keyword at the very end of the line match as well.
    const QString u = text.toUpper() + u' ';
    const qsizetype at = u.indexOf(QStringLiteral("EQU "));
    if (at < 0)
        return u.indexOf(QStringLiteral(" EQUALS ")) > 0;
    // A match this early leaves no room for both a label, or leading space, and a separate
    // keyword.
    if (at <= 1)
        return false;
    if (u.at(at - 1) == u' ')
        return true;
    // Five characters from one before the match cover the prefixed forms: in "X IEQU 5" they are
    // "IEQU ". AIEQU and AOEQU pass through the same test, because their last four letters are
    // IEQU and OEQU. This is only a first screening; equLine checks the exact word.
    return QStringLiteral(" SEQU MEQU IEQU OEQU FEQU ").contains(u.mid(at - 1, 5));
}

QString Nvem0LabelNote()
{
    return NewLine + NewLine
        + QStringLiteral("Note that from build 329 you can leave out the NVEM0 line and have NVEM page 0 data directives such as NV0Byte anywhere in your program. However, if you do that, the line labels on lines such as NV0Byte must be on the same line as the NV0Byte (etc). Hence you can't have")
        + NewLine + NewLine + QStringLiteral("Foo:") + NewLine + QStringLiteral("     NV0Byte     1,2,3") + NewLine + NewLine
        + QStringLiteral("It has to be") + NewLine + QStringLiteral("Foo:  NV0Byte     1,2,3") + NewLine + NewLine
        + QStringLiteral("For compatibility with your existing source (.mvt) files, if all NVEM page 0 data is declared after a NVEM0 directive, it will work just the same as before.")
        + NewLine + NewLine
        + QStringLiteral("Summary: You use NVEM0, old rules apply. You leave out NVEM0, the new feature and labelling rule applies.");
}

DefinitionTable::DefinitionTable(const SymbolLines& lines, DefinitionTableHost& host, OperandSymbolSource& symbols,
                                 MemoryLabels& labels, TranslatorState& translator)
    : lines_(lines)
    , host_(host)
    , symbols_(symbols)
    , memoryLabels_(labels)
    , translator_(translator)
{
    // Calls reset and not Clear, so creating a table leaves the shared names and the FEQU list
    // alone. It reads DataMemoryEnd, so the labels object must be ready by now.
    reset();
}

// Undoes what a build has left outside the table too: the FEQU list and the shared names. A build
// starts with it, so definitions from an earlier build do not count as duplicates.
void DefinitionTable::Clear()
{
    reset();
    failedLine_ = -1;
    memoryLabels_.ClearFEquList();
    // The names go with the definitions that entered them, so that the next build finds them
    // free; names that line labels and the NVEM0 table entered stay.
    QSet<QString>& names = translator_.EditorSymbolNames;
    for (const QString& name : std::as_const(enteredNames_))
        names.remove(name);
    enteredNames_.clear();
}

// A name that is already present is refused, except for a data list item, where it is accepted but
// not noted in enteredNames_. Clear therefore leaves that name in place for whoever entered it
// first.
bool DefinitionTable::enterName(const QString& upperName, NameUse use)
{
    QSet<QString>& names = translator_.EditorSymbolNames;
    if (names.contains(upperName))
        return use == NameUse::DataListItem;
    names.insert(upperName);
    enteredNames_.insert(upperName);
    return true;
}

void DefinitionTable::reset()
{
    built_ = false;
    store_.clear();
    storeIndex_.clear();
    for (QList<DefinitionEntry>& list : lists_)
        list.clear();
    // One mark for each address from 0 to DataMemoryEnd inclusive, so an end of 100 gives 101
    // bytes. The size is read again at each reset, and a negative end still gives a map of one
    // byte.
    ramMap_ = QByteArray(qMax(0, memoryLabels_.DataMemoryEnd()) + 1, RamMark::Free);
    firstFree_ = 0;
    reservedBytes_ = 0;
    defSeen_ = false;
    // Zero means that no semaphore byte has been taken yet. It cannot be mistaken for a real one,
    // since semaphores are allocated from address 32 up.
    semaphoreByte_ = 0;
    semaphoreBitsUsed_ = 0;
}

int DefinitionTable::FreeBytes() const
{
    return int(ramMap_.count(RamMark::Free));
}

// An empty request clears the table, "#" returns the free byte count, "$" and "@" prepare listings
// and "!" only makes sure the table is built; anything else is looked up as a name or number. The
// result is -3 when a build fails and -1 for an undefined name. The request is also an output,
// since a lookup replaces it with its resolved text.
qint32 DefinitionTable::EqualsTable(QString& request, NameUse use)
{
    if (request.isEmpty()) {
        Clear();
        return 0;
    }
    if (request == u"#") {
        // A table that is not built has the whole data memory free, at its present size.
        if (!built_) {
            ramMap_ = QByteArray(qMax(0, memoryLabels_.DataMemoryEnd()) + 1, RamMark::Free);
            firstFree_ = 0;
            reservedBytes_ = 0;
        }
        return FreeBytes();
    }
    if (request == u"$") {
        // Formats the store as it stands: this request and the next are answered before the build
        // step, so neither starts a build.
        symbolListing_ = FormatSymbolListing(store_);
        return 0;
    }
    if (request == u"@") {
        debugSymbolLines_ = FormatDebugSymbolLines(*this);
        return 0;
    }
    if (!built_ && build(use) < 0)
        return -3;
    if (request == u"!")
        return 0;

    // Cleared before each lookup, because -1 can also be a proper value: a request of "-1" returns
    // it. The flag tells the two cases apart.
    undefinedNameReported_ = false;
    request = memoryLabels_.EquSymbols().Resolve(request);
    // A resolved text such as "25" is answered here without a look at the store. A number that
    // wholeNumber cannot convert falls through and ends as an undefined name.
    if (isNumericText(request)) {
        const std::optional<qint32> v = wholeNumber(request);
        if (v)
            return *v;
    }
    const auto it = storeIndex_.constFind(request.toUpper());
    if (it != storeIndex_.cend())
        return store_.at(*it).value;
    return undefinedName(request);
}

// Reports the name, points the editor at the caret line, drops the table and stops the run. Clear
// comes after the simulation context is rebuilt, because that rebuild may ask for symbols and so
// build the table again.
qint32 DefinitionTable::undefinedName(const QString& name)
{
    // The line being translated, unless a definition of the table being built is the one.
    if (const int line = lines_.LineBeingTranslated(); line >= 0 && !building_)
        translator_.CurrentLineText = lines_.LineText(line);
    LineErrorBox(translator_, QStringLiteral("The operand ") + name
                 + QStringLiteral(" is either not defined or not suitable for this instruction") + Nvem0LabelNote());
    const int line = host_.CaretLine();
    host_.SelectLine(line);
    translator_.ErrorSourceLine = line;
    host_.RebuildSimulationContext();
    Clear();
    host_.StopRun();
    host_.UpdateStatusBar();
    host_.SetEditingEnabled(true);
    // Set last: the rebuild above asks the table again.
    undefinedNameReported_ = true;
    return -1;
}

int DefinitionTable::build(NameUse use)
{
    Clear();
    // Set before any line is read, so that a lookup made during the build uses the entries
    // collected so far and does not start a second build.
    built_ = true;
    const QString before = translator_.CurrentLineText;
    building_ = true;
    // Resets the flag on each way out, including the early return for a bad definition. While it
    // is set, undefinedName keeps the definition's line as the current line.
    const auto done = qScopeGuard([this] { building_ = false; });
    const int count = lines_.LineCount();
    for (int i = 0; i < count; ++i) {
        if (!lines_.MayDefine(i))
            continue;
        const QString text = lines_.CodeText(i);
        const bool equ = IsEquLine(text);
        // A loose test: any text containing DEF passes, such as a label named DEFAULT. defLine
        // returns 0 for it when the second word is no DEF keyword.
        if (!equ && !text.contains(QStringLiteral("DEF"), Qt::CaseInsensitive))
            continue;
        // The line whose tag the error box reads.
        translator_.CurrentLineText = lines_.LineText(i);
        const int r = equ ? equLine(text, i, use) : defLine(text, i, use);
        if (r < 0) {
            // Must follow the call, because definitionError clears the table and with it sets
            // failedLine_ back to -1. The bad line also stays the current line text on this path;
            // only a complete build restores the earlier one.
            failedLine_ = i;
            return -3;
        }
    }
    // The line that was current before the build is current again for later messages.
    translator_.CurrentLineText = before;
    return 0;
}

// The message box comes first, while CurrentLineText still holds the bad line. Clear comes after
// the context rebuild and takes back the names entered so far, so a caller may fail after
// enterName or addStore without undoing them. The -3 is passed on up to EqualsTable.
int DefinitionTable::definitionError(const QString& message, int line)
{
    LineErrorBox(translator_, message);
    host_.SelectLine(line);
    translator_.ErrorSourceLine = line;
    host_.RebuildSimulationContext();
    Clear();
    return -3;
}

void DefinitionTable::addStore(const QString& upperName, qint32 value)
{
    // The index keeps the position of the first entry of a name, taken before the append below. A
    // repeated name that enterName let through is stored again, but lookups still return the first
    // value.
    if (!storeIndex_.contains(upperName))
        storeIndex_.insert(upperName, int(store_.size()));
    store_.append(StoreEntry{upperName, value});
}

// Takes the line apart from left to right: label, keyword, value. For "Foo: IEQU 5" the label
// becomes Foo, the name FOO gets the value 5, and input 5 is given the name Foo. The text is
// passed by value because each split removes a token from it.
int DefinitionTable::equLine(QString text, int line, NameUse use)
{
    QString label = SplitFirstToken(text);
    const QString word = SplitFirstToken(text).toUpper();
    // The screening by IsEquLine can let through a line whose second word is something else; such
    // a line is skipped without an error.
    if (!isEquFamily(word))
        return 0;
    if (label.isEmpty()) {
        // The one definition error that leaves the table as it stands.
        LineErrorBox(translator_, QStringLiteral("You have an EQU type definition '") + text + QStringLiteral("' without a label. ") + NewLine
                     + QStringLiteral("For EQU definitions the label must be on the same line as the rest of the definition.")
                     + NewLine + QStringLiteral("You will get another error message about an bad or undefined label or symbol."));
        return -3;
    }
    if (label.endsWith(u':'))
        label.chop(1);

    QString value = SplitFirstToken(text).toUpper();
    QString second;
    bool hasSecond = false;
    // A token "100,8" splits into the value 100 and the second argument 8. Only MEQU uses the
    // second argument, as its byte count, but an empty one after the comma is an error for each
    // keyword.
    const qsizetype comma = value.indexOf(u',');
    if (comma >= 0) {
        second = value.mid(comma + 1).trimmed();
        value = value.left(comma);
        hasSecond = true;
        if (second.isEmpty())
            return definitionError(QStringLiteral("Did you mean to have a second argument after the comma?"), line);
    }

    switch (TokenKind(value)) {
    case KindEmpty:
        return definitionError(noValueText(word), line);
    case KindHex:
    case KindBinary: {
        const std::optional<qint64> v = radixValue(value.mid(1), TokenKind(value) == KindHex ? 16 : 2);
        // The limit is lower than in radixValue because the value is kept as a signed 32-bit
        // number: '7FFFFFFF is accepted, '80000000 is not.
        if (!v || *v > 0x7FFFFFFFLL)
            return definitionError(invalidValueText(word), line);
        // From here on the value is decimal text, so 'FF is stored and listed as 255.
        value = QString::number(*v);
        break;
    }
    case KindDecimal:
    case KindFloat:
        break;
    case KindName:
        return definitionError(QStringLiteral("You may not use a name as the operand in an ") + word
                                   + QStringLiteral(" definition. It must be a number."),
                               line);
    default:
        return definitionError(invalidValueText(word), line);
    }
    const std::optional<qint32> number = wholeNumber(value);
    if (!number)
        return definitionError(invalidValueText(word), line);

    // The label is tested after the value, so a line with both wrong reports the value. The name
    // is entered only once both are good.
    const QString badLabel = labelError(label, word, true);
    if (!badLabel.isEmpty())
        return definitionError(badLabel, line);

    const QString name = label.toUpper();
    if (!enterName(name, use))
        return definitionError(twiceText(label), line);

    const DefinitionEntry entry{label, value, *number, 0, false};
    // Name and value text in one string, for example [FOO]25. It keeps the value as written, so a
    // fraction survives here although number is whole.
    const QString feqEntry = u'[' + name + u']' + value;
    if (word == u"FEQU") {
        memoryLabels_.AddFEquEntry(feqEntry);
        // An FEQU goes into the FEQU list and its own kind list but not into the store, so the
        // store lookup in EqualsTable does not find it. Its entry holds the upper-case name, where
        // the other kinds keep the label as written.
        lists_[int(DefinitionKind::FEqu)].append(DefinitionEntry{name, value, *number, 0, false});
        return 0;
    }
    if (word == u"IEQU" || word == u"AIEQU" || word == u"OEQU" || word == u"AOEQU") {
        if (*number < 0)
            return definitionError(QStringLiteral("The value in an ") + word
                                       + QStringLiteral(" definition may not be negative. Inputs and outputs are numbered from 0."),
                                   line);
        addStore(name, *number);
        const bool input = word == u"IEQU" || word == u"AIEQU";
        const DefinitionKind kind = word == u"IEQU" ? DefinitionKind::IEqu
            : word == u"AIEQU"                        ? DefinitionKind::AIEqu
            : word == u"OEQU"                         ? DefinitionKind::OEqu
                                                      : DefinitionKind::AOEqu;
        lists_[int(kind)].append(entry);
        // Numbers above 100 are defined like the others but get no input or output name. Analog
        // and digital kinds set the same names, so IEQU 3 and AIEQU 3 both name input 3.
        if (*number <= 100 && input)
            memoryLabels_.SetInputSymbolName(*number, label);
        else if (*number <= 100)
            memoryLabels_.SetOutputSymbolName(*number, label);
        return 0;
    }
    if (word == u"MEQU") {
        addStore(name, *number);
        lists_[int(DefinitionKind::MEqu)].append(entry);
        // MEQU takes fixed addresses and does not look at whether they are taken, so it has to
        // come before the DEF kinds, which are placed in what is left.
        if (defSeen_)
            return definitionError(NewLine + QStringLiteral("You may not have an mEQU line after a defXXX line."), line);
        if (*number < 0)
            return definitionError(QStringLiteral("You have attempted an mEQU at a negative location.") + NewLine
                                       + QStringLiteral("Data memory locations are numbered from 0."),
                                   line);
        const qint32 count = hasSecond ? OperandValue(symbols_, second, 23) : 4;
        // Without a second argument the label is recorded with a count of 0, although 4 bytes are
        // marked below. A negative count is recorded as 0 and then refused.
        memoryLabels_.SetMemLabel(*number, label, QStringLiteral("MEQU"), hasSecond ? qMax(0, count) : 0);
        if (count < 0)
            return definitionError(QStringLiteral("The byte count argument is invalid. It must be a numeric constant."), line);
        if (count == 0)
            return definitionError(QStringLiteral("mEQU must allocate more than 0 bytes."), line);
        const qint64 end = ramMap_.size() - 1;
        // The last byte is number + count - 1. With an end of 863, four bytes at 860 just fit; at
        // 862 they would reach 865 and are refused as too many, while 864 is itself beyond the
        // end. The 64-bit sum cannot wrap for a large number.
        if (qint64(*number) + count - 1 <= end) {
            markRam(*number, count, RamMark::Mequ);
        } else if (*number > end) {
            return definitionError(QStringLiteral("You have attempted an mEQU at a location beyond the end of RAM") + NewLine
                                       + QStringLiteral("Hint: Check the board type setting (File>Configure>Board type)"),
                                   line);
        } else {
            return definitionError(QStringLiteral("The number of bytes requested in mEQU is not valid.") + NewLine
                                       + QStringLiteral("It exceeds available RAM. (The default is 4)"),
                                   line);
        }
        return 0;
    }
    // EQU, EQUALS, SEQU
    addStore(name, *number);
    // Plain EQU kinds are entered twice, in the store for lookups by name and in the FEQU list as
    // text.
    memoryLabels_.AddFEquEntry(feqEntry);
    lists_[int(DefinitionKind::Equ)].append(entry);
    return 0;
}

// Handles the sized DEF kinds first, then DEFBLOCK, and returns 0 for any other word. Unlike an
// EQU, which states its value, a DEF name gets as its value the address or semaphore number found
// for it here.
int DefinitionTable::defLine(QString text, int line, NameUse use)
{
    QString label = SplitFirstToken(text);
    const QString word = SplitFirstToken(text).toUpper();
    const int width = defWidth(word);

    if (width >= 0) {
        if (label.isEmpty())
            return definitionError(QStringLiteral("You have an defXXX type definition '") + text
                                       + QStringLiteral("' without a label. ") + NewLine
                                       + QStringLiteral("For defXXX definitions the label must be on the same line as the rest of the definition.")
                                       + NewLine
                                       + QStringLiteral("You will get another error message about a bad or undefined label or symbol."),
                                   line);
        // Forbids MEQU from here on. DEFBLOCK does not set it, so an MEQU may still follow a
        // DEFBLOCK.
        defSeen_ = true;
        if (label.endsWith(u':'))
            label.chop(1);
        QString countText = SplitFirstToken(text).toUpper();
        const qsizetype comma = countText.indexOf(u',');
        if (comma >= 0) {
            if (!countText.mid(comma + 1).trimmed().isEmpty())
                return definitionError(word + QStringLiteral(" is not allowed to have a second argument."), line);
            return definitionError(QStringLiteral("Did you mean to have a second argument after the comma? ") + word
                                       + QStringLiteral(" is only allowed one argument."),
                                   line);
        }
        // The count may be the name of an EQU symbol, so it is resolved to its text before it is
        // read as a number.
        const CountResult count = readCount(memoryLabels_.EquSymbols().Resolve(countText), word);
        if (!count.error.isEmpty())
            return definitionError(count.error, line);
        if (count.count < 1)
            return definitionError(QStringLiteral("You can't have a zero-value size specifier here."), line);
        const QString badLabel = labelError(label, word, false);
        if (!badLabel.isEmpty())
            return definitionError(badLabel, line);
        const QString name = label.toUpper();
        if (!enterName(name, use))
            return definitionError(twiceText(label), line);
        // The cap keeps a hex count such as 'FFFFFFFF from turning negative in 32 bits.
        const qint32 n = qint32(qMin<qint64>(count.count, 0x7FFFFFFF));

        if (width == 0) {
            // Semaphores are bits: number = byte address * 8 + bit.
            const QString failure = QStringLiteral("Sorry, I was not able to allocate memory to the semaphore ") + label
                + QStringLiteral(". This is a fatal error. Try to reduce the mumber of RAM variables.");
            if (semaphoreByte_ == 0) {
                const int a = allocate(1, FirstSemaphoreAddress);
                if (a < 0)
                    return definitionError(failure, line);
                semaphoreByte_ = a;
                semaphoreBitsUsed_ = 0;
            }
            qint64 number = 0;
            // The semaphores of one definition are kept together. If byte 32 is the current one, a
            // first definition of 3 gets number 256 and a second of 5 gets 259, which fills the
            // byte.
            if (qint64(semaphoreBitsUsed_) + n <= 8) {
                number = qint64(semaphoreByte_) * 8 + semaphoreBitsUsed_;
                semaphoreBitsUsed_ += n;
            } else {
                // Rounds up to whole bytes: 10 semaphores need 9 / 8 + 1 = 2. If they land at 33,
                // the first number is 264, byte 34 becomes the current one and 9 % 8 + 1 = 2 of
                // its bits are used. Bits left over in the earlier byte are not given out later.
                const qint64 bytes = (qint64(n) - 1) / 8 + 1;
                const int a = allocate(bytes, FirstSemaphoreAddress);
                if (a < 0)
                    return definitionError(failure, line);
                number = qint64(a) * 8;
                semaphoreByte_ = int(a + bytes - 1);
                semaphoreBitsUsed_ = int((n - 1) % 8) + 1;
            }
            addStore(name, qint32(number));
            lists_[int(DefinitionKind::DefSem)].append(DefinitionEntry{label, QString::number(number), qint32(number), n, true});
            return 0;
        }

        // The elements lie side by side, so a DEFWORD of 3 takes 6 bytes: 19 to 24 when those are
        // free. The product is 64-bit so that a huge count fails for lack of memory and does not
        // wrap.
        const int address = allocate(qint64(width) * n, FirstVariableAddress);
        if (address < 0)
            return definitionError(QStringLiteral("Sorry, I was not able to find a block of contiguous RAM that could be allocated to ")
                                       + label,
                                   line);
        addStore(name, address);
        lists_[int(defKind(word))].append(DefinitionEntry{label, QString::number(address), address, n, true});
        memoryLabels_.SetMemLabel(address, label, word, n);
        return 0;
    }

    // DEFBLOCK sets aside a run that later DEF kinds are placed in first, since allocate looks for
    // reserved bytes before free ones.
    if (word == u"DEFBLOCK") {
        const QString countText = SplitFirstToken(text).toUpper();
        if (countText.isEmpty())
            return definitionError(QStringLiteral("You cannot have a defBLOCK without specifying how many bytes of RAM you want to reserve in a block!"),
                                   line);
        const CountResult count = readCount(memoryLabels_.EquSymbols().Resolve(countText), word);
        if (!count.error.isEmpty())
            return definitionError(count.error, line);
        if (count.count < 1)
            return definitionError(QStringLiteral("You can't have a zero-value size specifier here."), line);
        // Only free bytes are searched, so a new block does not overlap an earlier block or
        // variable.
        const int address = findRun(RamMark::Free, count.count, FirstVariableAddress);
        if (address < 0)
            return definitionError(QStringLiteral("Sorry, I was not able to find a block of contiguous RAM that could be allocated to your defBLOCK"),
                                   line);
        markRam(address, count.count, RamMark::Reserved);
        if (label.isEmpty())
            return 0; // a block without a name only reserves
        if (label.endsWith(u':'))
            label.chop(1);
        const QString name = label.toUpper();
        if (!enterName(name, use))
            return definitionError(twiceText(label), line);
        addStore(name, address);
        lists_[int(DefinitionKind::DefBlock)].append(
            DefinitionEntry{label, QString::number(address), address, qint32(count.count), true});
    }
    return 0;
}

// The range is not checked, so the caller must make sure it lies inside the map. Earlier marks are
// overwritten, and the reserved count follows: taking 4 bytes out of a block lowers it by 4.
void DefinitionTable::markRam(qint64 from, qint64 count, char mark)
{
    char* map = ramMap_.data();
    for (qint64 a = from; a < from + count; ++a) {
        if (map[a] == RamMark::Reserved)
            --reservedBytes_;
        if (mark == RamMark::Reserved)
            ++reservedBytes_;
        map[a] = mark;
    }
    // Bytes are only ever taken, so the first free byte only moves up.
    while (firstFree_ < ramMap_.size() && map[firstFree_] != RamMark::Free)
        ++firstFree_;
}

// Returns the lowest address from start upwards where n bytes in a row carry the mark, or -1.
int DefinitionTable::findRun(char mark, qint64 n, int start) const
{
    const qint64 size = ramMap_.size();
    if (n < 1 || n > size)
        return -1;
    // No run of free bytes starts below the first free byte, and there is no reserved run
    // without reserved bytes.
    if (mark == RamMark::Free)
        start = qMax(start, firstFree_);
    else if (mark == RamMark::Reserved && reservedBytes_ == 0)
        return -1;
    qint64 run = 0;
    for (qint64 a = qMax(0, start); a < size; ++a) {
        // Any other mark sets the run back to 0. For n = 4 with 19 to 22 free, the run reaches 4
        // at 22 and the result is 22 - 4 + 1 = 19.
        run = ramMap_.at(a) == mark ? run + 1 : 0;
        if (run == n)
            return int(a - n + 1);
    }
    return -1;
}

// A run must carry one mark throughout, so a variable is not placed partly in a reserved block and
// partly in free memory. When neither search succeeds the map is left unchanged.
int DefinitionTable::allocate(qint64 n, int start)
{
    int a = findRun(RamMark::Reserved, n, start);
    if (a < 0)
        a = findRun(RamMark::Free, n, start);
    if (a < 0)
        return -1;
    markRam(a, n, RamMark::Allocated);
    return a;
}

} // namespace morva
