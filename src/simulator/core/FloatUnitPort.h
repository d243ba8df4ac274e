#pragma once
// What the executor needs of the floating-point unit: the registers W and Q, each held as the
// text of its box (a reader classifies the text and reads its leading number), moved to and
// from the controller's four float bytes and 32-bit integers. The floating-point window's model
// implements it (peripherals/devices/core).
#include <QByteArray>
#include <QString>

namespace morva {

class FloatUnitPort {
public:
    virtual ~FloatUnitPort() = default;

    // W's class code, bits the W tests rely on: 0 zero, 9 positive, 25 negative, 10 plus
    // infinity, 26 minus infinity, 4 NaN.
    virtual int ClassifyW() const = 0;
    // W's text as it stands.
    virtual QString WText() const = 0;
    // W, resp. Q, as the four bytes of a controller float.
    virtual QByteArray GetWBytes() const = 0;
    virtual QByteArray GetQBytes() const = 0;
    // W, resp. Q, becomes the text of four controller-float bytes.
    virtual void SetWBytes(const QByteArray& bytes) = 0;
    virtual void SetQBytes(const QByteArray& bytes) = 0;
    // W becomes the text, unchanged.
    virtual void SetWText(const QString& text) = 0;
    // W as a signed 32-bit integer, most significant byte first.
    virtual QByteArray GetWInteger() const = 0;
    // W becomes the four bytes read as a signed 32-bit integer, most significant byte first.
    virtual void SetWInteger(const QByteArray& bytes) = 0;
    // 1 W > Q, 2 W = Q, 4 W < Q, 0 unordered.
    virtual int CompareWQ() const = 0;
};

} // namespace morva
