/*
 * Builds the byte image of the data section that follows the NVEM0 directive. A first pass gives
 * each label its address and sizes each line; a second produces the bytes, so a pointer may name a
 * label further down. BuildNvem0Table gives 1 for a valid table, 0 without a directive and -2 on
 * failure, and remembers the first two until MarkNotBuilt. The two request methods build on
 * demand, then return a label's address or hand the bytes to the translator state.
 */
#include "translator/core/Nvem0Table.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/LineText.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/RequestCodes.h"
#include "translator/core/DefinitionTable.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

// Stands in nvem0Line_ both when the program has no directive and when it has several.
constexpr qint32 NoDirective = 999999;

// The label, the directive word and the operand of a line of the section.
struct SectionLine {
    QString label; // upper case, without a trailing ":"
    QString word;  // upper case
    QString operand;
    bool blank = true;
};

// The comment-free text of a line of the section; a leading line mark does not count.
SectionLine readLine(QString text)
{
    SectionLine s;
    if (text.startsWith(QChar(182)))
        text = StripComment(text.mid(1));
    if (text.trimmed().isEmpty())
        return s;
    s.blank = false;
    // Each split takes its token off the text, so the order of the calls matters: label, then
    // word, and what is left is the operand.
    s.label = SplitFirstToken(text).toUpper();
    if (s.label.endsWith(u':'))
        s.label.chop(1);
    s.word = SplitFirstToken(text).toUpper();
    s.operand = text;
    // The quote test looks at the first and last character and the size is counted from the
    // length, so outer blanks must go.
    if (s.word == u"NV0TEXT")
        s.operand = s.operand.trimmed();
    return s;
}

bool isWellFormedText(const QString& operand)
{
    // The shortest text accepted is one character in quotes, size 3; an empty pair of quotes has
    // size 2 and is refused.
    return operand.size() > 2 && operand.startsWith(u'"') && operand.endsWith(u'"');
}

// The instruction field of a comment-free line is the word (a leading line mark ignored).
bool instructionFieldIs(QString text, const QString& word)
{
    // This cheap search spares most lines the comment stripping and splitting; the exact
    // comparison follows below.
    if (!text.contains(word, Qt::CaseInsensitive))
        return false;
    if (text.startsWith(QChar(182)))
        text = StripComment(text.mid(1));
    SplitFirstToken(text);
    return SplitFirstToken(text).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

Nvem0Table::Nvem0Table(const SymbolLines& lines, DefinitionTable& definitions, OperandSymbolSource& symbols)
    : lines_(lines)
    , definitions_(definitions)
    , symbols_(symbols)
{
}

// Needed after every change of the document, or the old table or the remembered lack of a
// directive would still answer.
void Nvem0Table::MarkNotBuilt()
{
    built_ = false;
    noDirective_ = false;
    failedLine_ = -1;
}

int Nvem0Table::findDirective() const
{
    int found = 0;
    const int count = lines_.LineCount();
    for (int i = 0; i < count; ++i) {
        if (lines_.MayNameNvem0(i) && instructionFieldIs(lines_.CodeText(i), QStringLiteral("NVEM0"))) {
            if (found != 0)
                return -1;
            // Counted from 1, so that 0 can mean none; -1 means more than one.
            found = i + 1;
        }
    }
    return found;
}

int Nvem0Table::fail(const QString& message, int line)
{
    failedLine_ = line;
    ErrorBox(message);
    built_ = false;
    return -2;
}

bool Nvem0Table::loadPageZero() const
{
    // With no page-zero loader set, loading counts as done.
    return !pageZero_ || pageZero_->LoadPageZero(bytes_);
}

qint16 Nvem0Table::BuildNvem0Table()
{
    // The table stays valid until the document changes (MarkNotBuilt), so operands that name
    // labels do not read the program again.
    if (built_)
        return 1;
    if (noDirective_)
        return 0;
    const int directive = findDirective();
    if (directive < 0) {
        nvem0Line_ = NoDirective;
        ErrorBox(QStringLiteral("You have more than one occurrence of the 'NVEM0' directive in your program. That is not allowed"));
        return -2;
    }
    if (directive == 0) {
        nvem0Line_ = NoDirective;
        noDirective_ = true;
        return 0;
    }
    QString request = QStringLiteral("!");
    // Asked before any operand is evaluated; a negative answer ends the build while the previous
    // labels and bytes are still in place.
    if (definitions_.EqualsTable(request) < 0)
        return -2;

    nvem0Line_ = directive;
    labelNames_.clear();
    labelAddresses_.clear();
    labelIndex_.clear();
    bytes_.clear();
    qint64 address = 0;
    const int count = lines_.LineCount();

    // First pass: the labels and the size of every line. The lines are read once, for both
    // passes.
    QList<SectionLine> section;
    section.reserve(count - directive);
    for (int i = directive; i < count; ++i) {
        section.append(readLine(lines_.CodeText(i)));
        const SectionLine& s = section.last();
        if (s.blank)
            continue;
        // The label gets the address before the line's own size is added, so it points at the
        // line's first byte; a label standing alone takes the address of the next data.
        if (!s.label.isEmpty()) {
            labelNames_.append(s.label);
            labelAddresses_.append(qint32(address));
            // For a repeated label the first address counts.
            if (!labelIndex_.contains(s.label))
                labelIndex_.insert(s.label, qint32(address));
        }
        if (s.word.isEmpty())
            continue;
        if (s.word == u"NV0SPACE") {
            // Zero is accepted and takes no room; -1 gets its message here, while lower values
            // fail without a second one.
            const qint32 v = OperandValue(symbols_, s.operand, MaskUpTo32767);
            if (v == -1)
                return fail(QStringLiteral("Missing or invalid NV0SPACE argument"), i);
            if (v < 0) {
                failedLine_ = i; // the definition service has reported it
                return -2;
            }
            address += v;
        } else if (s.word == u"NV0BYTE") {
            QString data;
            const int n = ParseDataList(symbols_, data, s.operand);
            // With -2 the data string holds the error message instead of bytes.
            if (n == -2)
                return fail(data, i);
            if (n < 0) {
                failedLine_ = i; // the definition service has reported it
                return -2;
            }
            if (n == 0)
                return fail(QStringLiteral("Missing NV0Byte argument(s)"), i);
            address += n;
        } else if (s.word == u"NV0FNUM") {
            // The size is fixed, so the number itself is not checked until the second pass.
            address += 4;
        } else if (s.word == u"NV0PTR") {
            address += 2;
        } else if (s.word == u"NV0TEXT") {
            if (!isWellFormedText(s.operand))
                return fail(QStringLiteral("The NVEMText line does not contain a properly formed text argument.") + NewLine + NewLine
                                + QStringLiteral("Hint: Empty text arguments are not allowed and you must have opening and closing double-quotes"),
                            i);
            // The two quotes take no room: "AB" counts as 2.
            address += s.operand.size() - 2;
        } else {
            return fail(s.word + QStringLiteral(" is not a valid directive in the NVEM0 area.") + NewLine + NewLine
                            + QStringLiteral("Hint: After the NVEM0 directive you are only allowed data table directives NVEMxxxx."),
                        i);
        }
    }

    // Second pass: the bytes.
    for (int i = directive; i < count; ++i) {
        const SectionLine& s = section.at(i - directive);
        if (s.blank || s.word.isEmpty())
            continue;
        if (s.word == u"NV0SPACE") {
            // Space is filled with bytes of 255. The first pass has already refused negative
            // values; the lower limit of 0 keeps the length valid in case the second evaluation
            // differs.
            bytes_ += QString(qMax(0, OperandValue(symbols_, s.operand, MaskUpTo32767)), QChar(255));
        } else if (s.word == u"NV0BYTE") {
            QString data;
            const int n = ParseDataList(symbols_, data, s.operand);
            if (n == -2)
                return fail(data, i);
            if (n < 0) {
                failedLine_ = i;
                return -2;
            }
            bytes_ += data;
        } else if (s.word == u"NV0FNUM") {
            QString display;
            const int r = FloatArgument(symbols_, definitions_.SymbolLabels(), s.operand, display);
            if (r != 0 && r != 1)
                return fail(QStringLiteral("Missing or invalid floating point argument"), i);
            // This must add the four bytes counted in the first pass, or all later labels would
            // miss their data.
            bytes_ += FloatToBytes(display);
        } else if (s.word == u"NV0PTR") {
            // The index is complete by now, so forward references resolve; its keys are upper case
            // without the colon.
            const auto it = labelIndex_.constFind(s.operand.trimmed().toUpper());
            if (it == labelIndex_.cend())
                return fail(QStringLiteral("The pointer value ") + s.operand + QStringLiteral(" is not defined") + NewLine + NewLine
                                + QStringLiteral("Hint: An NV0Ptr can ONLY be a line label in the NVEM0 area.")
                                + QStringLiteral(" It can't be the line label of a program line.") + Nvem0LabelNote(),
                            i);
            // High byte first: address 300 gives 1 and then 44.
            bytes_ += QChar((*it / 256) & 0xFF);
            bytes_ += QChar(*it & 0xFF);
        } else if (s.word == u"NV0TEXT") {
            // One byte per character, the low eight bits of its code, which keeps the length equal
            // to the size counted earlier.
            for (const QChar c : QStringView(s.operand).mid(1, s.operand.size() - 2))
                bytes_ += QChar(c.unicode() & 0xFF);
        }
    }

    built_ = true;
    // LineLabels reads the same set: a section label entered here makes LineOfLabel answer -2
    // unless its answer is already cached.
    QSet<QString>& names = definitions_.Translator().EditorSymbolNames;
    for (const QString& label : labelNames_)
        names.insert(label);

    // The names entered above stay even when this load fails; only the table is marked as not
    // built.
    if (!loadPageZero()) {
        ErrorBox(QStringLiteral("The amount of table data you have assigned to NVEM0 is too much to fit the available memory space"));
        built_ = false;
        return -2;
    }
    return 1;
}

// Gives -1 for an unknown name and means something only after a build, as it does not start one.
qint32 Nvem0Table::FindNvem0Label(const QString& name) const
{
    return labelIndex_.value(name.trimmed().toUpper(), -1);
}

int Nvem0Table::Nvem0LabelAddressRequest(CallArgs& args)
{
    const qint16 r = BuildNvem0Table();
    if (r == -2)
        return -2;
    // A program without the directive gets the same -1 as an unknown label; -2 is kept for a
    // failed build.
    if (r == 0)
        return -1;
    return FindNvem0Label(args.at(1));
}

int Nvem0Table::GetNvem0DataRequest(CallArgs& args)
{
    const qint16 r = built_ ? 1 : BuildNvem0Table();
    switch (r) {
    case -2:
        return -2;
    case 0:
        args[1] = QStringLiteral("Your program uses NVEM page zero instructions but has no NVEM0 directive.");
        return -1;
    case 1:
        // The build loaded page 0; a table already built loads nothing, so that bytes the
        // program wrote into page 0 stay until the next build.
        definitions_.Translator().Nvem0Data = bytes_;
        return 0;
    default:
        // Reached only if BuildNvem0Table gains a result other than 1, 0 and -2.
        FatalInternalError(70);
        return 0;
    }
}

} // namespace morva
