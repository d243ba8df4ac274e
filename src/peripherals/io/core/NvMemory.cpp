/*
 * Keeps two byte pages and the registers that address records in them, and maps numbered requests
 * with text arguments onto their operations. Reads and writes of the current page by address go
 * through readPageBytes and writePageBytes, which for page 0 first have the document's image
 * brought up to date and only then test the bounds. Operations report a refusal as an NvAnswer,
 * which CallForm turns into UserError with the message in args(1). Changes are announced to the
 * attached view, and without one the model works the same.
 */
#include "peripherals/io/core/NvMemory.h"
#include "peripherals/io/core/NvemRequests.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NumberConversions.h"

#include <algorithm>
#include <limits>

namespace morva {

namespace {

const QString NoSuchPage = QStringLiteral("The NVEM page does not exist");
const QString WriteAddressOffEnd = QStringLiteral("The NVEM write address is off the end of the memory");
const QString WritePastEnd = QStringLiteral("Attempting to write NVEM data past the end of the memory");
const QString ReadAddressOffEnd = QStringLiteral("The NVEM read address is off the end of the memory");
const QString ReadPastEnd = QStringLiteral("Attempting to read NVEM data past the end of the memory");

// A number argument: decimal text (a leading blank allowed).
double numberArg(const CallArgs& args, int i)
{
    return Val(args.at(i));
}

// A whole-number argument, rounded; a value past the 32-bit range keeps its sign.
qint64 wholeArg(const CallArgs& args, int i)
{
    const double v = numberArg(args, i);
    if (const std::optional<qint32> n = RoundToLong(v))
        return *n;
    // Half the 64-bit range leaves room to add a record address or a length later without
    // overflow, while the value still fails the range tests.
    return v < 0 ? std::numeric_limits<qint64>::min() / 2 : std::numeric_limits<qint64>::max() / 2;
}

QByteArray argBytes(const CallArgs& args, int i)
{
    // Each character up to code 255 becomes one byte, so binary data can travel in the text
    // arguments.
    return args.at(i).toLatin1();
}

QString bytesText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// Letters upper-cased in the 8-bit character set; a letter whose capital lies outside it stays.
QByteArray upperCase(const QByteArray& bytes)
{
    QByteArray upper = bytes;
    for (char& c : upper) {
        const QChar capital = QChar::fromLatin1(c).toUpper();
        // Code 255 (ÿ) has its capital at code 376, which does not fit in a byte, so it stays 255.
        if (capital.unicode() <= 255)
            c = char(capital.unicode());
    }
    return upper;
}

// A request's answer through the arguments: the refusal's message in args(1).
int answered(const NvAnswer& answer, CallArgs& args)
{
    if (answer.ok())
        return answer.value;
    args[1] = answer.message;
    return UserError;
}

} // namespace

NvMemory::NvMemory(Nvem0Source& nvem0)
    : nvem0_(nvem0)
{
    pages_[0] = QByteArray(LoadPageSize, Erased);
    // 65534 / 8 - 7 = 8184.75 rounds to 8185, so the last dump line covers addresses 65528 to
    // 65535 and shows the final byte, 65534.
    setViewRange(LoadPageSize - 1);
}

void NvMemory::AttachView(NvMemoryView* view)
{
    view_ = view;
    // A new view is told everything at once, since it has seen none of the earlier changes. The
    // pointer is not owned: attach null before the view is destroyed.
    if (view_) {
        view_->ViewRangeChanged();
        view_->PageChanged();
        view_->RegistersChanged();
    }
}

PlaceableWindow& NvMemory::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void NvMemory::pageChanged()
{
    if (view_)
        view_->PageChanged();
}

void NvMemory::registersChanged()
{
    if (view_)
        view_->RegistersChanged();
}

// Results come back either as the return value or in args. Byte results replace an argument only
// on success, and inputs that share a slot with a result are read before it is overwritten.
int NvMemory::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case NvemResetPeripheral:
        return answered(ResetPeripheral(), args);
    case NvemLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case NvemSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case NvemSelectPage:
        // The clamp comes before the narrowing to int, so a huge number becomes 2 and is refused
        // instead of being cut down to a page that exists.
        return answered(SelectPage(int(std::clamp<qint64>(wholeArg(args, 1), -1, 2))), args);
    case NvemFormatPage: {
        const QString fill = args.at(2);
        // An empty fill text means the erased value; otherwise the low eight bits of its first
        // character are used.
        FormatPage(int(std::clamp<qint64>(wholeArg(args, 1), 0, MostPageBytes)),
                   fill.isEmpty() ? Erased : char(fill.at(0).unicode() & 255));
        return 0;
    }
    case NvemWriteNvAt:
        return answered(WriteNvAt(wholeArg(args, 1), argBytes(args, 2)), args);
    case NvemReadNvAt:
    case NvemReadNvAtPointer: {
        QByteArray bytes;
        // The two requests differ only in the address: the first takes it as given, the second
        // adds it to the record address.
        const NvAnswer answer = code == NvemReadNvAt
            ? ReadNvAt(wholeArg(args, 1), wholeArg(args, 2), bytes)
            : readPageBytes(RecordAddress(wholeArg(args, 1)), wholeArg(args, 2), bytes);
        if (answer.ok())
            args[2] = bytesText(bytes);
        return answered(answer, args);
    }
    case NvemSetPointer:
        return answered(SetPointer(numberArg(args, 1)), args);
    case NvemSetRecLen:
        return answered(SetRecLen(numberArg(args, 1)), args);
    case NvemSetRecNum:
        return answered(SetRecNum(numberArg(args, 1)), args);
    case NvemGetPage:
        return page_;
    case NvemGetPointer:
        return pointer_;
    case NvemGetRecLen:
        return recLen_;
    case NvemGetRecNum:
        return recNum_;
    case NvemReadRecord: {
        QByteArray bytes;
        // The 64-bit offset goes straight to readPageBytes, because ReadRecord takes an int and
        // would cut a large offset short.
        const NvAnswer answer = readPageBytes(RecordAddress(wholeArg(args, 1)), recLen_, bytes);
        if (answer.ok())
            args[2] = bytesText(bytes);
        return answered(answer, args);
    }
    case NvemWriteNvAtPointer:
        return answered(writePageBytes(RecordAddress(wholeArg(args, 1)), argBytes(args, 2), false), args);
    case NvemLoadPage:
        // A failure here answers UserError alone; args(1) keeps the page number and gets no
        // message.
        return LoadPageImage(int(std::clamp<qint64>(wholeArg(args, 1), -1, 2)), argBytes(args, 2)) ? 0 : UserError;
    case NvemAddToRecNum: {
        const qint64 step = wholeArg(args, 1);
        // A step that does not fit an int is replaced by the largest int. RecNum is never
        // negative, so the sum is past 32767 and gets the normal refusal.
        if (step < std::numeric_limits<qint32>::min() || step > std::numeric_limits<qint32>::max())
            return answered(AddToRecNum(std::numeric_limits<int>::max()), args);
        return answered(AddToRecNum(int(step)), args);
    }
    case NvemGetPageSize:
        return PageSize();
    case NvemRememberVisibility:
        RememberVisibility();
        return 0;
    case NvemLinkStateChanged:
        LinkStateChanged(int(std::clamp<qint64>(wholeArg(args, 1), -1, 4)));
        return 0;
    case NvemSetPage0Size:
        SetPage0Size(args.charCode(1));
        return 0;
    case NvemLookupNvStringTable: {
        // The address is taken out first because the text, or the refusal's message, comes back in
        // the same argument.
        const qint64 address = wholeArg(args, 1);
        args[1].clear();
        QByteArray text;
        const NvAnswer answer = LookupNvStringTable(address, text);
        if (answer.ok())
            args[1] = bytesText(text);
        return answered(answer, args);
    }
    case NvemReadRecordWithLength: {
        const qint64 offset = wholeArg(args, 1);
        // RecLen is at most 255 and so fits one character. If the read is refused, the message
        // replaces it.
        args[1] = QString(QChar(recLen_));
        QByteArray bytes;
        const NvAnswer answer = readPageBytes(RecordAddress(offset), recLen_, bytes);
        if (answer.ok())
            args[2] = bytesText(bytes);
        return answered(answer, args);
    }
    default:
        return 0;
    }
}

// Page 1 never asks the source. For page 0 the call may change the page's bytes, so callers look
// at the page only after it returns.
bool NvMemory::refreshPage0Image(int pageUsed)
{
    // With no document current there is no image to load, and the request goes on.
    return pageUsed != 0 || nvem0_.GetNvem0Data() != Nvem0Data::BuildFailed;
}

NvAnswer NvMemory::ResetPeripheral()
{
    page_ = 0;
    pointer_ = 0;
    recLen_ = 0;
    recNum_ = 0;
    // The fill keeps the page's present size, whether it came from the load, a format or a chip
    // size.
    pages_[0].fill(Erased);
    const bool loaded = refreshPage0Image(0);
    pageChanged();
    registersChanged();
    // The registers and the page are already reset when the image fails to build. The refusal has
    // no text of its own, since the table's builder has reported the failure.
    return loaded ? NvAnswer() : NvAnswer::Refused(QString());
}

void NvMemory::LoadSettings(SettingsReader& section)
{
    PlaceableWindow& window = placement();
    RestoreWindowPositionKeepingSize(window, section);
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key != QLatin1String("NVEM0CHIPSIZE"))
            return false;
        page0ChipSize_ = std::clamp(IniNumber(line), 0, LoadPageSize);
        // Applying the size erases page 0, so loading the settings discards what was written there
        // unless the stored size is 0.
        applyPage0Size();
        return true;
    });
    // This comes last, so that what is remembered is the window as the section left it.
    visibility_.Remember(window);
}

void NvMemory::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    section.Add(QStringLiteral("NVEM0CHIPSIZE"), page0ChipSize_);
}

NvAnswer NvMemory::SelectPage(int page)
{
    if (page < 0 || page > 1)
        return NvAnswer::Refused(NoSuchPage);
    page_ = page;
    pageChanged();
    registersChanged();
    return NvAnswer();
}

void NvMemory::FormatPage(int size, char fill)
{
    // CallForm clamps the size too, but direct callers reach this method without that.
    size = std::clamp(size, 0, MostPageBytes);
    pages_[size_t(page_)] = QByteArray(size, fill);
    setViewRange(size);
    pageChanged();
    registersChanged();
}

NvAnswer NvMemory::WriteNvAt(qint64 address, const QByteArray& bytes)
{
    return writePageBytes(address, bytes, true);
}

NvAnswer NvMemory::ReadNvAt(qint64 address, qint64 length, QByteArray& bytes)
{
    return readPageBytes(address, length, bytes);
}

NvAnswer NvMemory::readPageBytes(qint64 address, qint64 length, QByteArray& bytes)
{
    if (!refreshPage0Image(page_))
        return NvAnswer::Refused(QString());
    const QByteArray& page = pages_[size_t(page_)];
    // The start has to lie on the page even when nothing is to be read, so every read of an empty
    // page is refused.
    if (address < 0 || address >= page.size())
        return NvAnswer::Refused(ReadAddressOffEnd);
    // A negative length reads no bytes. On a 256-byte page, address 250 with length 6 ends at 256
    // and passes, while length 7 is refused.
    length = std::max<qint64>(length, 0);
    if (address + length > page.size())
        return NvAnswer::Refused(ReadPastEnd);
    bytes = page.mid(address, length);
    return NvAnswer();
}

NvAnswer NvMemory::writePageBytes(qint64 address, const QByteArray& bytes, bool checkStart)
{
    // The image has to be in place before the write; loaded afterwards, it would cover the new
    // bytes.
    if (!refreshPage0Image(page_))
        return NvAnswer::Refused(QString());
    QByteArray& page = pages_[size_t(page_)];
    // Without checkStart, an address past the end falls through to the next test and gets its
    // message. An empty write exactly at the end then succeeds and changes nothing.
    if (address < 0 || (checkStart && address >= page.size()))
        return NvAnswer::Refused(WriteAddressOffEnd);
    if (address + bytes.size() > page.size())
        return NvAnswer::Refused(WritePastEnd);
    // As many bytes go in as come out, so a write never changes the page size.
    page.replace(address, bytes.size(), bytes);
    pageChanged();
    return NvAnswer();
}

NvAnswer NvMemory::setRegister(int& reg, double value, int most, const QString& refusal)
{
    // The test is written as a negated range so that NaN is refused as well. It looks at the value
    // before rounding: 255.4 is refused for RecLen although it would round to 255.
    if (!(value >= 0 && value <= most))
        return NvAnswer::Refused(refusal);
    reg = RoundToLong(value).value_or(0);
    registersChanged();
    return NvAnswer();
}

NvAnswer NvMemory::SetPointer(double value)
{
    return setRegister(pointer_, value, 65535,
                       QStringLiteral("The number is outside the range of possible NVEM pointer values."));
}

NvAnswer NvMemory::SetRecLen(double value)
{
    return setRegister(recLen_, value, 255, QStringLiteral("The number is outside the range of possible NVEM RecLen values."));
}

NvAnswer NvMemory::SetRecNum(double value)
{
    return setRegister(recNum_, value, 32767,
                       QStringLiteral("The number is outside the range of possible NVEM record numbers."));
}

NvAnswer NvMemory::AddToRecNum(int step)
{
    // The sum is formed in 64 bits, because RecNum plus the largest int would overflow an int. A
    // refused step leaves RecNum as it was.
    const qint64 next = qint64(recNum_) + step;
    if (next < 0 || next > 32767)
        return NvAnswer::Refused(QStringLiteral("Operation results in an illegal record number"));
    recNum_ = int(next);
    registersChanged();
    return NvAnswer();
}

NvAnswer NvMemory::ReadRecord(int offset, QByteArray& bytes)
{
    return readPageBytes(RecordAddress(offset), recLen_, bytes);
}

NvAnswer NvMemory::ReadNvAtPointer(int offset, int length, QByteArray& bytes)
{
    return readPageBytes(RecordAddress(offset), length, bytes);
}

NvAnswer NvMemory::WriteNvAtPointer(int offset, const QByteArray& bytes)
{
    return writePageBytes(RecordAddress(offset), bytes, false);
}

// This does not refresh page 0 itself, since the table's builder calls it in the middle of that
// refresh. An image shorter than the page leaves the bytes behind it unchanged.
bool NvMemory::LoadPageImage(int page, const QByteArray& image)
{
    if (page < 0 || page > 1 || image.size() > pages_[size_t(page)].size())
        return false;
    pages_[size_t(page)].replace(0, image.size(), image);
    if (page == page_)
        pageChanged();
    return true;
}

void NvMemory::RememberVisibility()
{
    visibility_.Remember(placement());
}

void NvMemory::LinkStateChanged(int linkState)
{
    visibility_.LinkStateChanged(placement(), linkState);
}

void NvMemory::SetPage0Size(int units)
{
    // 16 units give 4096 bytes. The most, 255 units, gives 65,280, which is below LoadPageSize, so
    // a saved size passes the clamp in LoadSettings unchanged.
    page0ChipSize_ = std::clamp(units, 0, 255) * 256;
    applyPage0Size();
}

void NvMemory::applyPage0Size()
{
    if (page0ChipSize_ <= 0)
        return;
    pages_[0] = QByteArray(page0ChipSize_, Erased);
    setViewRange(page0ChipSize_);
    pageChanged();
    registersChanged();
    // The erased page takes the program's image again at its next use.
    nvem0_.MarkNvem0NotBuilt();
}

NvAnswer NvMemory::LookupNvStringTable(qint64 address, QByteArray& text)
{
    text.clear();
    if (!refreshPage0Image(0))
        return NvAnswer::Refused(QString());
    const QByteArray& page = pages_[0];
    if (address < 0 || address >= page.size())
        return NvAnswer::Refused(QStringLiteral("The NVEM0 table address is larger than the NVEM0 page."));
    const qsizetype zero = page.indexOf('\0', address);
    if (zero < 0)
        return NvAnswer::Refused(QStringLiteral("There is no zero byte terminator on the NV0StringDefs table entry, or "
                                                "you have forgotten to define the table."));
    // The zero byte is part of the answer: address 16 with its zero at 20 gives 5 bytes.
    text = page.mid(address, zero - address + 1);
    return NvAnswer();
}

// Walks a table of two-byte addresses, high byte first, and answers the 1-based position of the
// first entry whose text begins the received bytes, or 0 when none does. The first match wins, not
// the longest, so "ATZ" has to stand before "AT" to be found. On a match, consumed is the length
// of the entry's text.
int NvMemory::COMRX_StrFind(const QByteArray& received, bool matchCase, int& consumed)
{
    consumed = 0;
    // The table and its texts may be the program's NVEM0 data; a table that cannot be built has
    // been reported by its builder, and the page is searched as it is.
    refreshPage0Image(page_);
    const QByteArray& page = pages_[size_t(page_)];
    const QByteArray wanted = matchCase ? received : upperCase(received);
    // The table starts at Pointer alone; RecNum and RecLen play no part.
    qint64 i = pointer_;
    for (int n = 1;; ++n) {
        // An entry needs two bytes. The size is signed, so an empty page gives -1 here and ends
        // the search at once.
        if (i >= page.size() - 1)
            return 0;
        const int high = quint8(page.at(i));
        const int low = quint8(page.at(i + 1));
        i += 2;
        // A high byte of 255, as in erased memory, ends the table, so texts at address 65280 or
        // above cannot be listed.
        if (high == 255)
            return 0;
        // High 1 and low 44 give address 300. An address off the page ends the whole search, not
        // just this entry.
        const qint64 address = high * 256 + low;
        if (address >= page.size())
            return 0;
        // An entry without a text, or without its zero byte, is passed over but counted.
        const qsizetype zero = page.indexOf('\0', address);
        // An empty text has to be skipped, because startsWith would accept it for any input. The
        // continue still advances n, so later entries keep their positions.
        if (zero <= address)
            continue;
        QByteArray entry = page.mid(address, zero - address);
        if (!matchCase)
            entry = upperCase(entry);
        if (wanted.startsWith(entry)) {
            consumed = int(entry.size());
            return n;
        }
    }
}

QByteArray NvMemory::GetNullTerminatedString()
{
    // As the string table: the page-0 image is loaded first, a build failure having been reported.
    refreshPage0Image(page_);
    const QByteArray& page = pages_[size_t(page_)];
    const qint64 start = RecordAddress(0);
    if (start >= page.size())
        return QByteArray();
    const qsizetype zero = page.indexOf('\0', start);
    // Unlike LookupNvStringTable, the zero byte is left out. A missing terminator gives the same
    // empty result as an empty text.
    return zero < 0 ? QByteArray() : page.mid(start, zero - start);
}

void NvMemory::setViewRange(qint64 bytes)
{
    // 4096 bytes give 4096 / 8 - 7 = 505, the first line that still fills the dump. Pages too
    // small to fill it give a negative maximum, so the scroll value is held at 0.
    scrollMaximum_ = RoundToLong(double(bytes) / 8 - DumpLineCount).value_or(0);
    scrollValue_ = std::clamp(scrollValue_, 0, std::max(0, scrollMaximum_));
    if (view_)
        view_->ViewRangeChanged();
}

void NvMemory::SetScrollValue(int value)
{
    scrollValue_ = std::clamp(value, 0, std::max(0, scrollMaximum_));
    pageChanged();
}

QString NvMemory::DumpLine(int line) const
{
    return DumpLine(pages_[size_t(page_)], (qint64(scrollValue_) + line) * 8);
}

QString NvMemory::DumpLine(const QByteArray& bytes, qint64 address)
{
    QString hex = Hex4(address) + u' ';
    QString text;
    for (qint64 a = address; a < address + 8; ++a) {
        if (a >= 0 && a < bytes.size()) {
            const int byte = quint8(bytes.at(a));
            hex += Hex2(byte) + u' ';
            text += byte >= 32 && byte <= 126 ? QChar(byte) : QChar(u'.');
        } else {
            // Three blanks take the place of two digits and a space, which keeps the character
            // column aligned past the end.
            hex += QStringLiteral("   ");
            text += u' ';
        }
    }
    return hex + text;
}

} // namespace morva
