#pragma once
// The port chosen for the board link, as a part above the link reads it (the terminal loads its
// session on it): a device path, empty when none is chosen. The link answers it.
#include <QString>

namespace morva {

class LinkPortChoice {
public:
    virtual ~LinkPortChoice() = default;
    virtual QString ChosenPort() const = 0;
};

} // namespace morva
