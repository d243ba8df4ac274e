#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyFiles.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/text/TextBasics.h"


#include <algorithm>

namespace morva {

namespace {

// The entries by upper-case name, with the entries of the name's hidden ("$" NAME) and macro
// ("!" NAME) forms beside its own, so that a look-up that misses the name itself finds either
// form without hashing the name again. Open addressing over a power-of-two table; the names are
// hashed as they stand (upper case), FNV-1a over their UTF-16 units.
class NameTable {
public:
    struct Forms {
        qint32 plain = -1;  // the entry of the name itself
        qint32 hidden = -1; // of "$" NAME
        qint32 macro = -1;  // of "!" NAME
    };

    void clear()
    {
        slots_.clear();
        used_ = 0;
    }

    const Forms* find(QStringView name) const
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

    // The entry `index` under its full name, and as a form of the name behind a "$" or "!".
    void insert(const QString& name, qint32 index)
    {
        slot(name).plain = index;
        if (name.startsWith(u'$'))
            slot(name.mid(1)).hidden = index;
        else if (name.startsWith(u'!'))
            slot(name.mid(1)).macro = index;
    }

private:
    struct Slot {
        QString key;
        Forms forms;
        bool used = false;
    };

    static quint32 hashOf(QStringView name)
    {
        quint32 h = 2166136261u;
        for (const QChar c : name) {
            h ^= c.unicode();
            h *= 16777619u;
        }
        return h;
    }

    Forms& slot(const QString& name)
    {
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

    void grow()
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

    QList<Slot> slots_;
    qsizetype used_ = 0;
};

// The table of the dialect in force and the state of the build that made it.
struct Vocabulary {
    QList<InstructionRecord> entries;
    QList<QString> flowTexts; // each entry's flow character as a text, as look-ups hand it out
    NameTable byName;
    QString index;
    QString instructionNames;
    QString directiveNames;
    VocabularyFiles files;
};

Vocabulary& vocabulary()
{
    static Vocabulary v;
    return v;
}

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

void startBuild(Vocabulary& v, int dialect)
{
    v.files.StartBuild(dialect);
    v.instructionNames.clear();
    v.directiveNames.clear();
    v.entries.clear();
    v.flowTexts.clear();
    v.byName.clear();
    v.index.clear();
}

void finishBuild(Vocabulary& v)
{
    // The lists were built with a separator before every name.
    v.instructionNames.remove(0, 1);
    v.directiveNames.remove(0, 1);
    v.files.FinishBuild(v.entries);
}

bool admitted(int dialect, int minDialect, int min32Dialect, const QString& excludedDialects)
{
    if (dialect == -1)
        return true;
    if (excludedDialects.contains(QChar(char16_t(dialect & 0xFFFF))))
        return false;
    return (minDialect <= dialect && dialect <= 99) || dialect >= min32Dialect;
}

// The vocabulary's name lists: hash commands without their "#", other hash rows with it.
void addToNameLists(Vocabulary& v, QString& name, bool isInstruction, int operandType)
{
    const QChar sep(10);
    if (name.startsWith(u'!') || name.startsWith(u'$')) {
        v.instructionNames += sep + name.mid(1);
    } else if (name.startsWith(u'#')) {
        v.directiveNames += sep + (operandType == 9992 ? name.mid(1) : name);
        name.remove(0, 1);
    } else if (isInstruction) {
        v.instructionNames += sep + name;
    } else {
        v.directiveNames += sep + name;
    }
}

void fillFromEntry(const Vocabulary& v, qint32 index, InstructionLookup& r)
{
    const InstructionRecord& e = v.entries.at(index);
    r.opcode = e.Opcode;
    r.secondByte = e.SecondByte;
    r.length = e.Length;
    r.flowChar = v.flowTexts.at(index);
    r.isIndexed = e.IsIndexed;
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

const QList<InstructionRecord>& InstructionTable()
{
    return vocabulary().entries;
}

int TableCount()
{
    return int(vocabulary().entries.size());
}

const QString& InstructionIndex()
{
    return vocabulary().index;
}

const QString& InstructionNameList()
{
    return vocabulary().instructionNames;
}

const QString& DirectiveNameList()
{
    return vocabulary().directiveNames;
}

void AddEntry(bool isInstruction, int dialect, QString& name, int opcode, int secondByte, int operandType,
              int padKey, int length, int minDialect, int min32Dialect, const QString& excludedDialects,
              const QString& flags, const QString& helpId)
{
    Vocabulary& v = vocabulary();
    name = TrimBlanks(name);
    const QString originalMnemonic = name;

    if (name == QLatin1String("Reset_Table")) {
        startBuild(v, dialect);
        return;
    }
    if (name == QLatin1String("End_Of_Table")) {
        finishBuild(v);
        return;
    }
    if (!admitted(dialect, minDialect, min32Dialect, excludedDialects))
        return;

    if (Val(helpId) != 0 && !name.toLower().contains(QLatin1String("colour")))
        v.files.AddListingCell(name, isInstruction, helpId);

    addToNameLists(v, name, isInstruction, operandType);
    const bool indexed = name.startsWith(u'i');
    name = name.toUpper();

    // Under "Anything goes" the older forms of a few instructions meet their newer forms, which
    // come first and stay. Under a single dialect two rows of one name are a fault of the
    // vocabulary: it is reported and the first row kept, so the program goes on.
    if (const NameTable::Forms* known = v.byName.find(name); known && known->plain >= 0) {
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

    const qsizetype slot = v.entries.size();
    v.entries.append(e);
    v.flowTexts.append(QString(e.FlowChar()));
    v.byName.insert(name, qint32(slot));
    v.index += u'<' + name + u'>' + QChar(char16_t((slot / 256) & 0xFFFF)) + QChar(char16_t(slot % 256));

    // The list grows past 1,001 entries, but the notice at the 1,001st stays.
    if (v.entries.size() == 1001)
        MsgBox(QStringLiteral(" 1001Instruction table full."), BoxOkOnly);

    if (name.startsWith(u'!') || name.startsWith(u'$'))
        v.files.WriteVocabLine(QStringLiteral("Inst=") + name.mid(1));
    else if (isInstruction)
        v.files.WriteVocabLine(QStringLiteral("Inst=") + name);
    else
        v.files.WriteVocabLine(QStringLiteral("Directive=") + name);

    if (CompTestFileSwitch())
        v.files.AddTestLines(e, name, originalMnemonic);
}

void LookupInstruction(QString& mnemonic, InstructionLookup& result)
{
    const Vocabulary& v = vocabulary();
    // The key of the look-up, made in a text kept for the next one: a look-up is made for
    // every line of every pass.
    thread_local QString copy;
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
    const NameTable::Forms* forms = v.byName.find(copy);
    if (forms && forms->plain >= 0) {
        const InstructionRecord& e = v.entries.at(forms->plain);
        fillFromEntry(v, forms->plain, result);
        result.operandType = OperandType(e.OperandType);
        if (result.nojFlag || result.iasjFlag)
            result.length += 1; // the prefix byte, once
        result.helpId = e.HelpId;
        result.isInstruction = e.IsInstruction;
        result.taskOnly = e.TaskOnly();
        return;
    }
    if (forms && forms->hidden >= 0) {
        fillFromEntry(v, forms->hidden, result);
        result.operandType = OperandType::QuickLane;
        return;
    }
    if (forms && forms->macro >= 0) {
        const InstructionRecord& e = v.entries.at(forms->macro);
        fillFromEntry(v, forms->macro, result);
        result.isInstruction = e.IsInstruction;
        result.taskOnly = e.TaskOnly();
        result.operandType = OperandType::Macro;
        return;
    }

    result.opcode = -2;
}

QString OpcodeBytes(const QString& name)
{
    const Vocabulary& v = vocabulary();
    const NameTable::Forms* found = v.byName.find(name);
    if (!found || found->plain < 0)
        return QString();
    const InstructionRecord& e = v.entries.at(found->plain);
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

void ResetInstructionTable()
{
    vocabulary() = Vocabulary();
}

} // namespace morva
