/*
 * Models the simulated controller's data memory: it stores and recalls bytes, tests and sets
 * semaphore bits, and supplies the texts of the memory window. Numbered requests enter through
 * CallForm, which unpacks the arguments, calls the matching method and turns a refusal into an
 * error text and code. The cells are held here, while the last valid address and the row labels
 * belong to the shared MemoryLabels object. Writes are followed by a notice to the attached view,
 * and stores also ask for a refresh of the float variables. Without a view, changes go unannounced
 * and the window's placement is kept in kept_.
 */
#include "peripherals/io/core/DataMemory.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/NumberDisplay.h"
#include "instructions/core/OperandParsing.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/RequestArguments.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

#include <algorithm>

namespace morva {

namespace {

const QString Tip = QStringLiteral(
    "Tip: The data memory window will automatically adjust to your board when you connect to the board.");

QString withTip(const QString& message)
{
    return message + NewLine + NewLine + Tip;
}

const QString SemaphoreMessage = QStringLiteral(
    "The semaphore instruction is attempting to access memory past the end of existing data memory (RAM).");

// Latin-1 maps each byte from 0 to 255 to one character and back, so binary data passes through a
// text argument unchanged.
QString bytesText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray textBytes(const QString& text)
{
    return text.toLatin1();
}

} // namespace

QString MemoryLocationMessage(qint64 address)
{
    return withTip(QStringLiteral("The memory location ") + QString::number(address)
                   + QStringLiteral(" does not exist"));
}

QString IllegalDataValueText()
{
    const QStringList lines = {
        QStringLiteral("Data memory values must be:"),
        QStringLiteral("0 - 255           decimal"),
        QStringLiteral("'00 to 'FF hex"),
        QStringLiteral("T or F            Boolean"),
        QString(),
        QStringLiteral("You have entered a value outside these ranges."),
        QStringLiteral("The memory has been set to 0"),
    };
    return lines.join(NewLine) + NewLine;
}

DataMemory::DataMemory(FloatVariableRefresh& floats, DocumentSymbolReset& symbols, OperandSymbolSource& operands,
                       MemoryLabels& labels)
    : floats_(floats), symbols_(symbols), operands_(operands), labels_(labels)
{
    // Sets the initial memory size before any view exists; AttachView tells a later view about
    // rows and labels.
    resize(LoadLastAddress);
    kept_.visible = false;
}

void DataMemory::AttachView(DataMemoryView* view)
{
    view_ = view;
    if (view_) {
        // Rows come before labels, so that the view has its rows when it is asked to label them.
        view_->RowCountChanged();
        view_->LabelsChanged();
    }
}

PlaceableWindow& DataMemory::placement()
{
    return view_ ? view_->Placement() : kept_;
}

int DataMemory::LastAddress() const
{
    return labels_.DataMemoryEnd();
}

// Changes the valid address range and the number of rows, not the cells: values above a lowered
// end stay stored.
void DataMemory::resize(int lastAddress)
{
    labels_.ResizeDataMemoryLabels(lastAddress);
    if (view_)
        view_->RowCountChanged();
}

void DataMemory::valuesChanged(int first, int last)
{
    if (view_)
        view_->ValuesChanged(first, last);
}

void DataMemory::allValuesChanged()
{
    valuesChanged(0, CellCount - 1);
}

QString DataMemory::labelType(int address) const
{
    const QList<DataMemoryLabel>& labels = labels_.DataMemoryLabels();
    // The label list can be shorter than the cell array, so an address outside it yields an empty
    // text instead of an invalid access.
    return address >= 0 && address < labels.size() ? labels.at(address).defType : QString();
}

QString DataMemory::labelName(int address) const
{
    const QList<DataMemoryLabel>& labels = labels_.DataMemoryLabels();
    return address >= 0 && address < labels.size() ? labels.at(address).label : QString();
}

// A refused request puts its message into argument 1, overwriting the caller's input there, and
// returns UserError. Otherwise the result is 0 or the value read.
int DataMemory::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case DataMemResetPeripheral:
        ResetPeripheral();
        return 0;
    case DataMemLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case DataMemSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case DataMemStoreByte:
    case DataMemRecallByte:
    case DataMemTestSemaphore:
    case DataMemSetSemaphore: {
        const int a = Int16Argument(args, 1);
        const int b = Int16Argument(args, 2);
        MemoryAnswer answer;
        if (code == DataMemStoreByte)
            answer = StoreByte(a, b);
        else if (code == DataMemRecallByte)
            answer = RecallByte(a);
        else if (code == DataMemTestSemaphore)
            answer = TestSemaphore(a, b);
        else if (args.at(3) == u"T" || args.at(3) == u"F")
            answer = SetSemaphore(a, b, args.at(3) == u"T");
        else
            answer = TestSemaphore(a, b); // any other text leaves the byte
        if (!answer.ok()) {
            args[1] = answer.refusal;
            return UserError;
        }
        // Stores answer 0. A recall returns the byte, and a semaphore test returns the masked bit.
        return code == DataMemStoreByte || code == DataMemSetSemaphore ? 0 : answer.value;
    }
    case DataMemLinkStateChanged:
        LinkStateChanged(Int16Argument(args, 1));
        return 0;
    case DataMemSetMemorySize:
        SetMemorySize(args.charCode(1));
        return 0;
    case DataMemRememberVisibility:
        RememberVisibility();
        return 0;
    case DataMemRecallBytes: {
        QByteArray bytes;
        const MemoryAnswer answer = RecallBytes(Int16Argument(args, 1), Int16Argument(args, 2), bytes);
        // Written back before the check, so even a refused recall hands over the bytes that do
        // exist.
        args[3] = bytesText(bytes);
        if (!answer.ok()) {
            args[1] = answer.refusal;
            return UserError;
        }
        return 0;
    }
    case DataMemStoreBytes: {
        const QByteArray bytes = textBytes(args.at(3));
        const MemoryAnswer answer = StoreBytes(Int16Argument(args, 1), bytes);
        // The caller gets back what was not stored: if 4 of 6 bytes fitted, the last 2 remain in
        // argument 3; if all fitted, it is empty.
        args[3] = bytesText(bytes.mid(answer.value));
        if (!answer.ok()) {
            args[1] = answer.refusal;
            return UserError;
        }
        return 0;
    }
    default:
        // No caller sends another code; it is answered, not fatal.
        return 0;
    }
}

void DataMemory::ResetPeripheral()
{
    cells_.fill(0);
    allValuesChanged();
}

void DataMemory::LoadSettings(SettingsReader& section)
{
    // The position is restored first; ReadRest then passes the section's remaining lines to the
    // callback, which returns true for those it accepted.
    RestoreWindowPosition(placement(), section);
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key == u"MEMEND") {
            // MEMEND is a last address and not a size, so CellCount itself is already out of
            // range. A bad value leaves the current size as it is.
            const qint32 end = IniNumber(line);
            if (end < 0 || end >= CellCount)
                return false;
            resize(end);
            LabelRows();
            return true;
        }
        if (key == u"FORMAT") {
            displayRadix_ = IniNumber(line);
            return true;
        }
        return false;
    });
    // Taken after the position was restored, so that the end of a board link brings back the
    // visibility from the settings.
    rememberedVisible_ = placement().Visible();
    allValuesChanged();
}

void DataMemory::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    section.Add(QStringLiteral("MEMEND"), LastAddress());
    section.Add(QStringLiteral("FORMAT"), displayRadix_);
}

void DataMemory::LinkStateChanged(int linkState)
{
    if (linkState == 1) {
        // Saved before hiding, since the window reads as hidden afterwards. States 0 and 2 show it
        // again if it was visible; other values do nothing.
        rememberedVisible_ = placement().Visible();
        placement().SetVisible(false);
    } else if (linkState == 0 || linkState == 2) {
        placement().SetVisible(rememberedVisible_);
    }
}

void DataMemory::SetMemorySize(int size)
{
    // Converts a size to a last address: 128 gives 127, and 0 gives -1, which means no locations
    // at all. Sizes beyond the cell array are cut to CellCount.
    resize(std::clamp(size, 0, CellCount) - 1);
    endCopy_ = LastAddress();
    allValuesChanged();
}

void DataMemory::RememberVisibility()
{
    rememberedVisible_ = placement().Visible();
}

MemoryAnswer DataMemory::RecallByte(int address)
{
    if (!exists(address))
        return MemoryAnswer::Refused(MemoryLocationMessage(address));
    return MemoryAnswer::Value(cells_[size_t(address)]);
}

MemoryAnswer DataMemory::StoreByte(int address, int value)
{
    if (!exists(address))
        return MemoryAnswer::Refused(MemoryLocationMessage(address));
    // Both checks come before the write, so a refused store leaves the cell, the view and the
    // float variables untouched.
    if (value < 0 || value > 255)
        return MemoryAnswer::Refused(QStringLiteral("You can't set data memory to ") + QString::number(value));
    cells_[size_t(address)] = quint8(value);
    valuesChanged(address, address);
    floats_.RefreshFloatVariables(address, 1);
    return MemoryAnswer::Value(0);
}

MemoryAnswer DataMemory::RecallBytes(int first, int last, QByteArray& bytes)
{
    bytes.clear();
    bool refused = false;
    // The 64-bit counter cannot overflow even if last is the largest int. Missing addresses are
    // left out, not padded: recalling 126 to 129 with memory ending at 127 gives 2 bytes and a
    // refusal. If first is above last, the result is empty and not refused.
    for (qint64 a = first; a <= last; ++a) {
        if (exists(a))
            bytes.append(char(cells_[size_t(a)]));
        else
            refused = true;
    }
    if (refused)
        return MemoryAnswer::Refused(
            withTip(QStringLiteral("You have attempted to recall data from memory that doesn't exist. Remember some "
                                   "instructions read or write multiple bytes, e.g. 4 bytes for floating point "
                                   "variables.")));
    return MemoryAnswer::Value(0);
}

MemoryAnswer DataMemory::StoreBytes(int first, const QByteArray& bytes)
{
    int count = 0;
    MemoryAnswer answer;
    // Stops at the first missing address and keeps what was written before it. Four bytes stored
    // at 126 with memory ending at 127 write two, and the answer carries both the count 2 and a
    // refusal.
    for (qint64 a = first; count < bytes.size(); ++a, ++count) {
        if (!exists(a)) {
            answer.refusal = withTip(QStringLiteral(
                "You have attempted to store data in data memory that doesn't exist. Remember each floating point "
                "variable takes 4 regular locations, SUSPEND/RESUME take 2 locations and a copy from U or NVEM or a "
                "PrintFill could occupy many bytes."));
            break;
        }
        cells_[size_t(a)] = quint8(bytes.at(count));
    }
    answer.value = count;
    allValuesChanged();
    // Covers just the cells written, which can be fewer than requested.
    floats_.RefreshFloatVariables(first, count);
    return answer;
}

MemoryAnswer DataMemory::TestSemaphore(int base, int number)
{
    // Semaphores are packed eight to a byte: base 10 and number 13 select byte 10 + 13 / 8 = 11
    // and bit 13 & 7 = 5. The sum is 64-bit so that large arguments cannot overflow.
    const qint64 byte = qint64(base) + number / 8;
    // A negative base is refused by itself, because a large enough number could still bring the
    // sum onto a real cell: -1 with number 8 gives byte 0.
    if (base < 0 || !exists(byte))
        return MemoryAnswer::Refused(withTip(SemaphoreMessage));
    // The answer is the bit in its place, not 0 or 1: bit 5 reads as 32 when set. Callers must
    // compare with zero.
    return MemoryAnswer::Value(cells_[size_t(byte)] & (1 << (number & 7)));
}

MemoryAnswer DataMemory::SetSemaphore(int base, int number, bool set)
{
    const qint64 byte = qint64(base) + number / 8;
    if (base < 0 || !exists(byte))
        return MemoryAnswer::Refused(withTip(SemaphoreMessage));
    quint8& cell = cells_[size_t(byte)];
    const quint8 mask = quint8(1 << (number & 7));
    // The casts bring the result back to a byte, because the bit operators work on int and ~mask
    // has all its upper bits set.
    cell = set ? quint8(cell | mask) : quint8(cell & ~mask);
    allValuesChanged();
    return MemoryAnswer::Value(0);
}

void DataMemory::LabelRows()
{
    if (view_)
        view_->LabelsChanged();
}

// This and the next three methods run shared buffer functions over the cells. Where i or start is
// a reference, the shared function can change the caller's position.
QString DataMemory::iifGetNum(int start, int length, int most, qint16& i)
{
    return ReadNumberText(cells_, start, length, most, i);
}

int DataMemory::iiGetHex(int start, int length, qint16& i)
{
    return ReadHexByte(cells_, start, length, i);
}

int DataMemory::iFindXInBuf(int code, int start, int length, qint16 i)
{
    return FindByteInBuffer(cells_, code, start, length, i);
}

QByteArray DataMemory::GetBuffer(int& start, int length)
{
    return CopyBuffer(cells_, start, length);
}

void DataMemory::ToggleDisplayRadix()
{
    // If NextRadix has no successor to offer, the radix becomes 0. A radix that matches no case
    // below keeps the previous caption.
    displayRadix_ = NextRadix(displayRadix_).value_or(0);
    switch (displayRadix_) {
    case RadixDecimal:
        formatCaption_ = QStringLiteral("Format   Decimal/float");
        break;
    case RadixHex:
        formatCaption_ = QStringLiteral("Format   Hex/ASCII");
        break;
    case RadixBinary:
        formatCaption_ = QStringLiteral("Format   Binary");
        break;
    case RadixTruth:
        formatCaption_ = QStringLiteral("Format   Boolean");
        break;
    default:
        break;
    }
    allValuesChanged();
}

QString DataMemory::CellText(int address) const
{
    QString floatBytes;
    // A float variable's four bytes, when all of them are cells.
    if (labelType(address) == u"DEFFLOAT" && address + 3 < CellCount) {
        for (int k = 0; k < 4; ++k)
            floatBytes += QChar(cells_[size_t(address + k)]);
    }
    return FormatValue(Cell(address), displayRadix_, true, floatBytes,
                       [this](int b1, int b2, int b3, int b4) { return floats_.FormatOne(b1, b2, b3, b4); });
}

QString DataMemory::RowLabel(int address, int columnChars) const
{
    const QString text = QStringLiteral("  ") + QString::number(address) + u' ' + labelName(address);
    // QString::left returns the whole text for a negative count, so a column of negative width is
    // treated as 0 to get an empty label.
    return text.left(std::max(0, columnChars));
}

QString DataMemory::HoverCaption(int row) const
{
    // Rows past the last address have no memory behind them and get the general caption.
    if (row > LastAddress())
        return QStringLiteral("Data");
    const QString name = labelName(row);
    return name.isEmpty() ? QStringLiteral("Mem ") + QString::number(row) : name;
}

CellEditStart DataMemory::EditStart(const QString& cellText)
{
    // A hex cell is cut to its quote and two digits, dropping whatever follows them, and editing
    // starts at 1, behind the quote. A binary cell keeps its whole text and also starts behind its
    // prefix.
    if (cellText.startsWith(u'\''))
        return {cellText.left(3), 1};
    if (cellText.startsWith(u'%'))
        return {cellText, 1};
    return {cellText, 0};
}

CellCommit DataMemory::CommitCellText(int address, const QString& text)
{
    CellCommit commit;
    // Text that looks like a name needs the document's definitions afresh; if that fails, it is
    // reported as undefined and not evaluated. Other text must evaluate to 0 to 255.
    if (TokenKind(text) == KindName && !symbols_.ForgetDefinitions()) {
        commit.undefinedSymbol = true;
    } else {
        const qint32 value = OperandValue(operands_, text, MaskByte);
        if (value < 0 || value > 255)
            commit.illegalValue = true;
        else
            commit.value = value;
    }
    // The cell is written even for rejected text, with the value commit started with, so the
    // caller has to report the flags. The limit is the cell array, not LastAddress.
    if (address >= 0 && address < CellCount) {
        cells_[size_t(address)] = quint8(commit.value);
        valuesChanged(address, address);
        floats_.RefreshFloatVariables(address, 1);
    }
    return commit;
}

} // namespace morva
