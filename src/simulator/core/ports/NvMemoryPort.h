#pragma once
// What the executor needs of the non-volatile memory: its two pages and the four registers that
// address records in them (Page, Pointer, RecLen, RecNum). The record address of an access
// with an offset is RecNum x RecLen + Pointer + offset in the current page. The model checks
// every range (peripherals/io/core/NvMemory), so the instructions never touch the bytes.
#include <QByteArray>
#include <QString>

namespace morva {

// A value, or the memory's refusal. A refusal's message is empty when the one to show has been
// shown already (the program's NVEM0 table could not be built, and its builder said why).
struct NvAnswer {
    int value = 0;
    bool refused = false;
    QString message;

    bool ok() const { return !refused; }
    static NvAnswer Value(int v) { return NvAnswer{v, false, QString()}; }
    static NvAnswer Refused(const QString& text) { return NvAnswer{0, true, text}; }
};

class NvMemoryPort {
public:
    virtual ~NvMemoryPort() = default;

    // Page 0 or 1; any other page is refused.
    virtual NvAnswer SelectPage(int page) = 0;
    // Refused outside 0 to 65535, 0 to 255 and 0 to 32767; a value that passes is rounded to
    // the nearest whole number, halves to the even one.
    virtual NvAnswer SetPointer(double value) = 0;
    virtual NvAnswer SetRecLen(double value) = 0;
    virtual NvAnswer SetRecNum(double value) = 0;
    // RecNum + step; refused when the sum leaves 0 to 32767.
    virtual NvAnswer AddToRecNum(int step) = 0;

    virtual int Page() const = 0;
    virtual int Pointer() const = 0;
    virtual int RecLen() const = 0;
    virtual int RecNum() const = 0;
    // The number of bytes of the current page.
    virtual int PageSize() const = 0;

    // RecLen bytes at the record address with the offset.
    virtual NvAnswer ReadRecord(int offset, QByteArray& bytes) = 0;
    // length bytes at the record address with the offset.
    virtual NvAnswer ReadNvAtPointer(int offset, int length, QByteArray& bytes) = 0;
    // The bytes replace those from the record address with the offset on.
    virtual NvAnswer WriteNvAtPointer(int offset, const QByteArray& bytes) = 0;

    // The 1-based entry of the string table at Pointer whose text the received bytes begin
    // with (letter case ignored unless matchCase), 0 when none; consumed = that text's length.
    virtual int COMRX_StrFind(const QByteArray& received, bool matchCase, int& consumed) = 0;
    // The bytes from the record address up to the first zero byte; empty when none follows.
    virtual QByteArray GetNullTerminatedString() = 0;
};

} // namespace morva
