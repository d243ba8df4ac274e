#pragma once
// The editor windows' unhandled menu clicks and routine calls, recorded in their order.
#include "editor/ui/UnhandledCommands.h"

#include <QStringList>

namespace morva::test {

class RecordingUnhandledCommands : public UnhandledCommands {
public:
    void MenuItemUnhandled(const QString& item) override { clicks.append(item); }
    void RoutineUnhandled(const QString& call) override { calls.append(call); }

    QStringList clicks; // item names, oldest first
    QStringList calls;  // "SourceLineService 3", oldest first
};

} // namespace morva::test
