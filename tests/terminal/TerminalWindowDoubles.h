#pragma once
// For the terminal window's tests: an SIO button that does nothing and a machine with no ports.
#include "comms/core/ComPortList.h"
#include "terminal/core/SioPath.h"

namespace morva::test {

class NoSio : public SioPath {
public:
    void PressSio() override {}
};

class NoPorts : public PortLister {
public:
    QList<PresentPort> PresentPorts() const override { return {}; }
};

} // namespace morva::test
