#pragma once
// The floating-point window shows the program's float variables, which live in data memory:
// after every store the data memory tells it which bytes changed. The floating-point window
// implements this; until it is built the stand-in records the calls.
#include <QList>
#include <QPair>

namespace morva {

class FloatVariableRefresh {
public:
    virtual ~FloatVariableRefresh() = default;
    // The bytes from address on, count of them, were written.
    virtual void RefreshFloatVariables(int address, int count) = 0;
};

class StandInFloatVariableRefresh : public FloatVariableRefresh {
public:
    void RefreshFloatVariables(int address, int count) override { calls.append({address, count}); }
    QList<QPair<int, int>> calls; // address and count, oldest first
};

} // namespace morva
