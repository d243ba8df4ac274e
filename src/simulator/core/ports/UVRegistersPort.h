#pragma once
// What the executor needs of the U and V registers: U, a buffer of 20 bytes, and V, one byte,
// most often the count of valid bytes in U. The U and V model implements it
// (peripherals/devices/core/UVRegisters).
#include <QByteArray>
#include <QString>

namespace morva {

class UVRegistersPort {
public:
    virtual ~UVRegistersPort() = default;

    // The bytes replace U's from index on. Refused, with the message to show and nothing
    // changed, when they would pass byte 19; an empty text when they were written.
    virtual QString WriteU(int index, const QByteArray& bytes) = 0;
    // As WriteU; when the bytes were written V becomes their number.
    virtual QString WriteUSetV(int index, const QByteArray& bytes) = 0;
    // U's bytes from index on, at most length of them: fewer when U ends first, none from
    // index 20 on. Never refused.
    virtual QByteArray ReadU(int index, int length) const = 0;
    // U becomes 20 zero bytes; V keeps its value.
    virtual void ClearU() = 0;
    // value And 255.
    virtual void SetV(int value) = 0;
    virtual int GetV() const = 0;
};

} // namespace morva
