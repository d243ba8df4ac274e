#pragma once
// A request as a test double received it.
#include "shell/core/windows/CallArgs.h"

#include <QString>

namespace morva {

struct RecordedCall {
    QString window; // the window's name
    int code = 0;
    CallArgs args;
};

} // namespace morva
