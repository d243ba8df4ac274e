#pragma once
// The floating-point window shows the program's float variables, which live in data memory:
// after every store the data memory tells it which bytes changed, and it shows a float variable's
// four bytes as the floating-point unit reads them. The floating-point unit implements
// this.
#include "instructions/core/NumberDisplay.h"

#include <QList>
#include <QPair>

namespace morva {

class FloatVariableRefresh {
public:
    virtual ~FloatVariableRefresh() = default;
    // The bytes from address on, count of them, were written.
    virtual void RefreshFloatVariables(int address, int count) = 0;
    // The text of the float in four bytes, in storage order.
    virtual QString FormatOne(int b1, int b2, int b3, int b4) const = 0;
};

// Hands the calls on to the floating-point unit, which is made after the data memory because it
// reads the memory in turn; app/ sets the target once at start-up. Without one the bytes read
// as IEEE single precision.
class FloatVariableRelay : public FloatVariableRefresh {
public:
    void SetTarget(FloatVariableRefresh* target) { target_ = target; }
    void RefreshFloatVariables(int address, int count) override
    {
        if (target_)
            target_->RefreshFloatVariables(address, count);
    }
    QString FormatOne(int b1, int b2, int b3, int b4) const override
    {
        return target_ ? target_->FormatOne(b1, b2, b3, b4) : IeeeFloatText(b1, b2, b3, b4);
    }

private:
    FloatVariableRefresh* target_ = nullptr;
};

} // namespace morva
