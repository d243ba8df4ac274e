#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"

#include <algorithm>

namespace morva {

namespace {

PlaceableWindow* placementOf(const WindowRegistry& windows, const QString& name)
{
    auto* placed = dynamic_cast<HasPlacement*>(windows.Find(name));
    return placed ? placed->Placement() : nullptr;
}

} // namespace

WindowArrangement::WindowArrangement(WindowRegistry& windows)
    : windows_(windows)
{
}

void WindowArrangement::AddStep(const Step& step)
{
    steps_.append(step);
}

void WindowArrangement::setVisible(const QString& window, bool visible)
{
    if (PlaceableWindow* w = placementOf(windows_, window))
        w->SetVisible(visible);
}

void WindowArrangement::ApplyCommsMonitorSwitch()
{
    for (const Step& step : steps_) {
        if (step.visibility == Visibility::CommsMonitorSwitch)
            setVisible(step.window, CommandLineHas(HiddenSwitch::CommsMonitor));
    }
}

void WindowArrangement::AddDefaultPlace(const QString& window, const DefaultPlace& place)
{
    defaultPlaces_.append({window, place});
}

void WindowArrangement::PutAtDefaultPlaces()
{
    // Each window's place for the widest work area that this one reaches, in the order the
    // windows were first added.
    const int width = DefaultWorkArea().width();
    QList<QPair<QString, DefaultPlace>> chosen;
    for (const auto& [window, place] : defaultPlaces_) {
        if (place.minWorkWidth > width)
            continue;
        const auto same = std::find_if(chosen.begin(), chosen.end(), [&](const auto& c) { return c.first == window; });
        if (same == chosen.end())
            chosen.append({window, place});
        else if (place.minWorkWidth >= same->second.minWorkWidth)
            same->second = place;
    }
    for (const auto& [window, place] : chosen) {
        if (PlaceableWindow* w = placementOf(windows_, window))
            w->SetDefaultPlace(place);
    }
}

void WindowArrangement::ShowAll()
{
    const auto setNormal = [this](const QString& window) {
        if (PlaceableWindow* w = placementOf(windows_, window))
            w->SetWindowState(WindowNormal);
    };
    for (const Step& step : steps_) {
        if (step.normal == NormalState::BeforeLog)
            setNormal(step.window);
        for (const QString& line : step.log)
            WriteStartupLog(line);
        if (step.normal == NormalState::AfterLog)
            setNormal(step.window);
        if (step.visibility == Visibility::Hidden)
            setVisible(step.window, false);
        else if (step.visibility == Visibility::CommsMonitorSwitch)
            setVisible(step.window, CommandLineHas(HiddenSwitch::CommsMonitor));
        if (step.rememberCode != 0) {
            CallArgs one(1);
            windows_.CallForm(step.window, step.rememberCode, one);
        }
    }
}

} // namespace morva
