#pragma once
// For the terminal window's tests: an SIO button that does nothing, a machine with no ports and a
// link with a chosen port (none unless given).
#include "comms/core/ComPortList.h"
#include "comms/core/LinkPortChoice.h"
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

class LinkPortAt : public LinkPortChoice {
public:
    explicit LinkPortAt(QString path = {}) : path_(std::move(path)) {}
    QString ChosenPort() const override { return path_; }

private:
    QString path_;
};

} // namespace morva::test
