#pragma once
// The settings file and the show-all arrangement with the program's own window layout
// (app/WindowLayout.cpp). Each section's owner is the window registered under the owner's name
// when the section is read or written: a stand-in, or a real window or model that a test made.
#include "WindowLayout.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QString>

namespace morva::test {

// The owner of a section found by name in the registry. A window that answers only requests 1
// and 2 gets the section as their arguments and counts as having taken every line.
class RegisteredOwner : public SettingsOwner {
public:
    explicit RegisteredOwner(const QString& name) : name_(name) {}
    void LoadSettings(SettingsReader& section) override
    {
        CallFormTarget* window = Windows().Find(name_);
        if (auto* owner = dynamic_cast<SettingsOwner*>(window)) {
            owner->LoadSettings(section);
            return;
        }
        CallArgs args = section.Lines();
        Windows().CallForm(name_, 1, args);
        for (int i = 1; !section.Line(i).isEmpty(); ++i)
            section.MarkUsed(i);
    }
    void SaveSettings(SettingsWriter& section) override
    {
        if (auto* owner = dynamic_cast<SettingsOwner*>(Windows().Find(name_))) {
            owner->SaveSettings(section);
            return;
        }
        CallArgs args;
        Windows().CallForm(name_, 2, args);
        for (int i = 1; !args.at(i).isEmpty(); ++i)
            section.AddLine(args.at(i));
    }

private:
    QString name_;
};

struct ProgramSettings {
    ProgramSettings()
    {
        AddShowAllSteps(arrangement);
        AddSettingsSections(settings, {.uv = uv,
                                       .quadrature = quadrature,
                                       .comms = comms,
                                       .translator = translator,
                                       .dataMemory = dataMemory,
                                       .io = io,
                                       .ioPanelRefresh = [] { Windows().CallForm(QStringLiteral("frmIOsim"), 10); },
                                       .registers = registers,
                                       .mainWindow = mainWindow,
                                       .timers = timers,
                                       .dialects = dialects,
                                       .analog = analog,
                                       .floatingPoint = floatingPoint,
                                       .nvem = nvem,
                                       .tsp = tsp,
                                       .display = display,
                                       .simSerial = simSerial,
                                       .network = network,
                                       .terminal = terminal,
                                       .commandPad = commandPad});
    }

    RegisteredOwner uv{QStringLiteral("frmUV")};
    RegisteredOwner quadrature{QStringLiteral("frmOBQC")};
    RegisteredOwner comms{QStringLiteral("frmComms")};
    RegisteredOwner translator{QStringLiteral("frmCompiler")};
    RegisteredOwner dataMemory{QStringLiteral("frmDataMem")};
    RegisteredOwner io{QStringLiteral("frmIOsim")};
    RegisteredOwner registers{QStringLiteral("frmVP")};
    RegisteredOwner mainWindow{QStringLiteral("frmMDI")};
    RegisteredOwner timers{QStringLiteral("frmTimers")};
    RegisteredOwner dialects{QStringLiteral("frmDialects")};
    RegisteredOwner analog{QStringLiteral("frmAnalog")};
    RegisteredOwner floatingPoint{QStringLiteral("frmFPoint")};
    RegisteredOwner nvem{QStringLiteral("frmNVEM")};
    RegisteredOwner tsp{QStringLiteral("frmTSP")};
    RegisteredOwner display{QStringLiteral("frmLCD")};
    RegisteredOwner simSerial{QStringLiteral("frmSIO")};
    RegisteredOwner network{QStringLiteral("frmNexlo")};
    RegisteredOwner terminal{QStringLiteral("frmTerminal")};
    RegisteredOwner commandPad{QStringLiteral("frmCommandPad")};
    WindowArrangement arrangement{Windows()};
    SettingsFile settings{arrangement};
};

} // namespace morva::test
