/*
 * Builds the vocabulary of one dialect row by row and answers look-ups by name. AddEntry drops
 * rows the dialect does not admit and appends new names to entries_, flowTexts_, byName_ and
 * index_, which share one numbering: the position in entries_. LookupInstruction strips prefixes
 * and picks the plain, hidden or macro entry through byName_. A build must open with
 * "Reset_Table", which empties all of these, and close with "End_Of_Table", which trims the name
 * lists and finishes the vocabulary files.
 */
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyFiles.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/text/TextBasics.h"


#include <algorithm>

namespace morva {

namespace {

// FNV-1a over the name's UTF-16 units.
quint32 hashOf(QStringView name)
{
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// Only the record's Name is cut to this width. byName_ and index_ keep the full name, so two names
// alike in their first 18 characters remain separate entries.
QString storedName(const QString& name)
{
    return name.left(InstructionNameWidth).leftJustified(InstructionNameWidth, u' ');
}

QString trimRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

// Dialect -1 passes before the exclusions are read. With minDialect 12 and min32Dialect 101,
// dialect 16 passes by the first range and 101 by the second, while 5 and 100 fail.
// excludedDialects holds dialects as character codes and overrides both ranges.
bool admitted(int dialect, int minDialect, int min32Dialect, const QString& excludedDialects)
{
    if (dialect == -1)
        return true;
    if (excludedDialects.contains(QChar(char16_t(dialect & 0xFFFF))))
        return false;
    return (minDialect <= dialect && dialect <= 99) || dialect >= min32Dialect;
}

// Into `upper`, the mnemonic trimmed of blanks and upper-cased as toUpper makes it. Plain ASCII,
// what programs are written in, is upper-cased straight into `upper`, whose room is used again
// from one look-up to the next.
void upperMnemonic(const QString& mnemonic, QString& upper)
{
    qsizetype start = 0;
    qsizetype end = mnemonic.size();
    while (start < end && mnemonic.at(start) == u' ')
        ++start;
    while (end > start && mnemonic.at(end - 1) == u' ')
        --end;
    const QStringView trimmed = QStringView(mnemonic).sliced(start, end - start);
    for (const QChar c : trimmed) {
        // One character beyond ASCII sends the whole text through toUpper, because its upper-case
        // form may be longer, and the loop below writes one character for one.
        if (c.unicode() >= 128) {
            upper = trimmed.toString().toUpper();
            return;
        }
    }
    upper.resize(trimmed.size());
    QChar* d = upper.data();
    for (const QChar c : trimmed)
        *d++ = c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

} // namespace

QString InstructionRecord::TrimmedName() const
{
    return trimRight(Name);
}

QChar InstructionRecord::FlowChar() const
{
    return Flags.isEmpty() ? QChar() : Flags.at(0);
}

bool InstructionRecord::TaskOnly() const
{
    return Flags.size() >= 2 && Flags.at(1) == u'Y';
}

// Probes from the hashed position to the key or an unused slot; the loop ends because slot() keeps
// at least half the slots unused. A result does not prove that the name is an entry: the slot may
// exist only for a hidden or macro form, so callers test plain >= 0.
const InstructionTable::NameTable::Forms* InstructionTable::NameTable::find(QStringView name) const
{
    if (slots_.isEmpty())
        return nullptr;
    const qsizetype mask = slots_.size() - 1;
    for (qsizetype i = hashOf(name) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_.at(i);
        if (!s.used)
            return nullptr;
        if (QStringView(s.key) == name)
            return &s.forms;
    }
}

// A row $ABC with index 7 sets plain of $ABC and hidden of ABC to 7. Each reference from slot() is
// used at once, since the next call may grow the table and move the slots.
void InstructionTable::NameTable::insert(const QString& name, qint32 index)
{
    slot(name).plain = index;
    if (name.startsWith(u'$'))
        slot(name.mid(1)).hidden = index;
    else if (name.startsWith(u'!'))
        slot(name.mid(1)).macro = index;
}

InstructionTable::NameTable::Forms& InstructionTable::NameTable::slot(const QString& name)
{
    // Growing comes before the probe so that the position found stays good. With 1,024 slots, 512
    // names fit and the next call doubles the table.
    if ((used_ + 1) * 2 > slots_.size())
        grow();
    const qsizetype mask = slots_.size() - 1;
    qsizetype i = hashOf(name) & mask;
    for (; slots_.at(i).used; i = (i + 1) & mask) {
        if (slots_.at(i).key == name)
            return slots_[i].forms;
    }
    ++used_;
    Slot& s = slots_[i];
    s.key = name;
    s.used = true;
    return s.forms;
}

// Positions depend on the mask, so the used slots are placed anew. Starting at 1,024 and doubling
// keeps the size a power of two, as the mask requires.
void InstructionTable::NameTable::grow()
{
    QList<Slot> old;
    old.swap(slots_);
    slots_.resize(std::max<qsizetype>(1024, old.size() * 2));
    const qsizetype mask = slots_.size() - 1;
    for (Slot& s : old) {
        if (!s.used)
            continue;
        qsizetype i = hashOf(s.key) & mask;
        while (slots_.at(i).used)
            i = (i + 1) & mask;
        slots_[i] = std::move(s);
    }
}

void InstructionTable::startBuild(int dialect)
{
    files_.StartBuild(dialect);
    instructionNames_.clear();
    directiveNames_.clear();
    entries_.clear();
    flowTexts_.clear();
    byName_ = NameTable();
    index_.clear();
}

// Runs once per build: a second call would cut the first letter off both lists.
void InstructionTable::finishBuild()
{
    // The lists were built with a separator before every name.
    instructionNames_.remove(0, 1);
    directiveNames_.remove(0, 1);
    files_.FinishBuild(entries_);
}

// The vocabulary's name lists: hash commands without their "#", other hash rows with it.
void InstructionTable::addToNameLists(QString& name, bool isInstruction, int operandType)
{
    const QChar sep(10);
    if (name.startsWith(u'!') || name.startsWith(u'$')) {
        instructionNames_ += sep + name.mid(1);
    } else if (name.startsWith(u'#')) {
        directiveNames_ += sep + (operandType == 9992 ? name.mid(1) : name);
        name.remove(0, 1);
    } else if (isInstruction) {
        instructionNames_ += sep + name;
    } else {
        directiveNames_ += sep + name;
    }
}

// Fills what the three kinds of hit share; operandType, helpId, isInstruction and taskOnly are
// left to the caller.
void InstructionTable::fillFromEntry(qint32 index, InstructionLookup& r) const
{
    const InstructionRecord& e = entries_.at(index);
    r.opcode = e.Opcode;
    r.secondByte = e.SecondByte;
    r.length = e.Length;
    r.flowChar = flowTexts_.at(index);
    r.isIndexed = e.IsIndexed;
}

void InstructionTable::AddEntry(bool isInstruction, int dialect, QString& name, int opcode, int secondByte,
                                int operandType, int padKey, int length, int minDialect, int min32Dialect,
                                const QString& excludedDialects, const QString& flags, const QString& helpId)
{
    name = TrimBlanks(name);
    const QString originalMnemonic = name;

    if (name == QLatin1String("Reset_Table")) {
        startBuild(dialect);
        return;
    }
    if (name == QLatin1String("End_Of_Table")) {
        finishBuild();
        return;
    }
    if (!admitted(dialect, minDialect, min32Dialect, excludedDialects))
        return;

    if (Val(helpId) != 0 && !name.toLower().contains(QLatin1String("colour")))
        files_.AddListingCell(name, isInstruction, helpId);

    // Must come before toUpper, because the lists keep the vocabulary's letter case, and before
    // the test for a leading "i", because it takes the "#" off name. Only a lower-case "i" marks
    // an indexed form.
    addToNameLists(name, isInstruction, operandType);
    const bool indexed = name.startsWith(u'i');
    name = name.toUpper();

    // Under "Anything goes" the older forms of a few instructions meet their newer forms, which
    // come first and stay. Under a single dialect two rows of one name are a fault of the
    // vocabulary: it is reported and the first row kept, so the program goes on.
    if (const NameTable::Forms* known = byName_.find(name); known && known->plain >= 0) {
        if (dialect != -1) {
            ErrorBox(QStringLiteral("Dual instruction table entries have overlapped dialect scope! Please report this to "
                                    "Morva Dazudovo. Instruction = \"")
                         + name + QStringLiteral("\" dialect = ") + QString::number(dialect),
                     0);
        }
        return;
    }

    InstructionRecord e;
    e.IsInstruction = isInstruction;
    e.Name = storedName(name);
    e.Opcode = qint16(opcode);
    e.SecondByte = qint16(secondByte);
    e.OperandType = qint16(operandType);
    e.PadKey = qint16(padKey);
    e.Length = qint16(length);
    e.Flags = flags;
    e.IsIndexed = indexed;
    e.HelpId = helpId;

    // Taken before the append, so it is the new entry's position. index_ writes it as two
    // characters, high then low: entry 300 becomes the codes 1 and 44.
    const qsizetype slot = entries_.size();
    entries_.append(e);
    // An entry without flags gets a text of one null character here, not an empty text.
    flowTexts_.append(QString(e.FlowChar()));
    byName_.insert(name, qint32(slot));
    index_ += u'<' + name + u'>' + QChar(char16_t((slot / 256) & 0xFFFF)) + QChar(char16_t(slot % 256));

    // The list grows past 1,001 entries, but the notice at the 1,001st stays.
    if (entries_.size() == 1001)
        MsgBox(QStringLiteral(" 1001Instruction table full."), BoxOkOnly);

    if (name.startsWith(u'!') || name.startsWith(u'$'))
        files_.WriteVocabLine(QStringLiteral("Inst=") + name.mid(1));
    else if (isInstruction)
        files_.WriteVocabLine(QStringLiteral("Inst=") + name);
    else
        files_.WriteVocabLine(QStringLiteral("Directive=") + name);

    if (files_.CompTestFile())
        files_.AddTestLines(e, name, originalMnemonic);
}

void InstructionTable::LookupInstruction(QString& mnemonic, InstructionLookup& result) const
{
    QString& copy = lookupKey_;
    upperMnemonic(mnemonic, copy);

    if (copy.contains(QLatin1String("NOJ:"))) {
        result.nojFlag = true;
        mnemonic.remove(0, 4);
        copy.remove(0, 4);
    } else {
        result.nojFlag = false;
    }

    if (copy.contains(QLatin1String("IASJ:"))) {
        // The indexed semaphore instructions cannot take the IASJ prefix.
        if (QStringLiteral("IASJ:ISETS IASJ:ICLRS IASJ:ISTORES IASJ:IRECALLS").contains(copy)) {
            // The mnemonic is looked for inside the list, so "IASJ:" alone is refused too. On this
            // return iasjFlag is not written and mnemonic keeps the prefix.
            result.opcode = -2;
            return;
        }
        result.iasjFlag = true;
        mnemonic.remove(0, 5);
        copy.remove(0, 5);
    } else {
        result.iasjFlag = false;
    }

    // One look-up finds the name and its hidden and macro forms.
    const NameTable::Forms* forms = byName_.find(copy);
    // A marked row is filed under its full name and under the bare one, so the second find meets
    // the slot that leads back to it. A plain entry of the bare name still wins over the marked
    // one.
    if (forms && forms->plain >= 0 && (copy.startsWith(u'!') || copy.startsWith(u'$'))) {
        // A form written with the vocabulary's own mark is the form itself: it is looked up, and
        // passed on, by its name without the mark, as both passes and the executor know it.
        mnemonic.remove(mnemonic.indexOf(copy.front()), 1);
        copy.remove(0, 1);
        forms = byName_.find(copy);
    }
    if (forms && forms->plain >= 0) {
        const InstructionRecord& e = entries_.at(forms->plain);
        fillFromEntry(forms->plain, result);
        result.operandType = OperandType(e.OperandType);
        if (result.nojFlag || result.iasjFlag)
            result.length += 1; // the prefix byte, once
        result.helpId = e.HelpId;
        result.isInstruction = e.IsInstruction;
        result.taskOnly = e.TaskOnly();
        return;
    }
    // Hidden and macro hits do not count the prefix byte in length and leave helpId alone; a
    // hidden hit leaves isInstruction and taskOnly alone as well.
    if (forms && forms->hidden >= 0) {
        fillFromEntry(forms->hidden, result);
        result.operandType = OperandType::QuickLane;
        return;
    }
    if (forms && forms->macro >= 0) {
        const InstructionRecord& e = entries_.at(forms->macro);
        fillFromEntry(forms->macro, result);
        result.isInstruction = e.IsInstruction;
        result.taskOnly = e.TaskOnly();
        result.operandType = OperandType::Macro;
        return;
    }

    result.opcode = -2;
}

// The name is matched as given, without trimming or upper-casing. Opcode 18 with second byte 5
// gives two characters, with second byte 255 only one.
QString InstructionTable::OpcodeBytes(const QString& name) const
{
    const NameTable::Forms* found = byName_.find(name);
    if (!found || found->plain < 0)
        return QString();
    const InstructionRecord& e = entries_.at(found->plain);
    QString bytes(QChar(char16_t(e.Opcode & 0xFF)));
    if (e.SecondByte != 255)
        bytes += QChar(char16_t(e.SecondByte & 0xFF));
    return bytes;
}

QString CharsFrom(int n)
{
    QString text;
    for (int code = std::max(n, 0); code <= 255; ++code)
        text += QChar(char16_t(code));
    return text;
}

} // namespace morva
