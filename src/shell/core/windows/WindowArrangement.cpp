#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"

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
    putAtDefaultPlaces(false);
}

void WindowArrangement::putAtDefaultPlaces(bool mainKept)
{
    placed_.clear();
    held_ = {};
    // The main window's text area holds whole the largest tool window that cannot be cut, where
    // the work area allows: a window that finds no room beside it goes there. The tool windows
    // are made for it (only a first start comes here).
    const auto areaOf = [](const QSize& s) { return s.isValid() ? qint64(s.width()) * s.height() : 0; };
    for (const auto& [window, place] : defaultPlaces_) {
        if (place.widthShare > 0)
            continue;
        if (PlaceableWindow* w = placementOf(windows_, window))
            w->MakeWindowNow();
        // Made now, the window may have a placement of its own.
        if (const PlaceableWindow* w = placementOf(windows_, window); w && areaOf(w->LeastOuterSize()) > areaOf(held_.second))
            held_ = {window, w->LeastOuterSize()};
    }
    QSize around(0, 0);
    if (mainOutline_) {
        const MainWindowParts parts = mainOutline_->Outline();
        if (parts.frame.isValid() && parts.textArea.isValid())
            around = parts.frame.size() - parts.textArea.size();
    }
    for (auto [window, place] : defaultPlaces_) {
        if (place.widthShare <= 0) {
            place.room = this;
            place.name = window;
        } else if (mainKept) {
            continue;
        } else {
            place.textAreaToHold = held_.second;
            place.aroundTextArea = around;
        }
        if (PlaceableWindow* w = placementOf(windows_, window))
            w->SetDefaultPlace(place);
    }
}

void WindowArrangement::PlaceAnewWhatNoLongerFits()
{
    QList<QPair<QString, DefaultPlace>> windows;
    QList<SavedFrame> saved;
    MonitorList monitors;
    for (const auto& [window, place] : defaultPlaces_) {
        const PlaceableWindow* w = placementOf(windows_, window);
        if (!w || w->SavedFrame().isEmpty())
            continue;
        // Written at another scale of the window system, the places are pixels of another size,
        // and the frames and bars round the windows are too: every tool window is placed anew
        // round the main window, which keeps the size the user gave it (pulled onto the work area
        // as it was read). The scale is written to seven digits (4/3 as 1.333333).
        if (place.widthShare > 0 && w->SavedScale() > 0
            && qAbs(w->SavedScale() - PixelRatioAt(w->SavedFrame().left(), w->SavedFrame().top())) > 1e-4) {
            putAtDefaultPlaces(true);
            return;
        }
        const QRect frame = w->SavedFrame();
        windows.append({window, place});
        saved.append({frame, monitors.MonitorForPoint(frame.left(), frame.top()).WorkArea(), place.widthShare > 0});
    }
    QList<bool> anew = FramesToPlaceAnew(saved);
    // The main window first, then the tool windows as a first start places them, each around the
    // windows that show where they were left.
    const auto isMain = [&windows](qsizetype i) { return windows.at(i).second.widthShare > 0; };
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (anew.at(i) && isMain(i))
            placementOf(windows_, windows.at(i).first)->SetDefaultPlace(windows.at(i).second);
    }
    const auto px = [](double twips) { return qRound(twips / TwipsPerPixel); };
    // Where the window shows: one made and not shown yet tells the frame it read, and is pulled
    // onto the work area as it shows; one made later keeps the top it is given.
    const auto frameOf = [&px, &saved](const PlaceableWindow* w, qsizetype i) {
        const QRect told(px(w->Left()), px(w->Top()), px(w->Width()), px(w->Height()));
        return w->AwaitsWindow() ? told : FrameOnWorkArea(told, w->LeastOuterSize(), saved.at(i).work);
    };
    // A tool window that a pull onto the screen leaves over the main window's title and menu bars
    // is placed anew too, as a first start would place it: where the main window was pulled, or
    // where the window was pulled itself (one that cannot be cut to the room below the bars goes
    // below them, its foot off the screen; one that can is cut to it). One saved over the bars
    // stays, as the user left it.
    const MainWindowParts main = mainParts();
    if (main.frame.isValid() && main.textArea.isValid() && main.textArea.top() > main.frame.top()) {
        const QRect bars(main.frame.topLeft(), QPoint(main.frame.right(), main.textArea.top() - 1));
        QRect savedBars = bars;
        bool mainPulled = false;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (!isMain(i))
                continue;
            savedBars.moveTopLeft(saved.at(i).frame.topLeft());
            mainPulled = frameOf(placementOf(windows_, windows.at(i).first), i).topLeft() != saved.at(i).frame.topLeft();
        }
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (anew.at(i) || isMain(i))
                continue;
            const PlaceableWindow* w = placementOf(windows_, windows.at(i).first);
            const SavedFrame& was = saved.at(i);
            // A window not made yet keeps the size it was saved with.
            const int least = w->AwaitsWindow() ? was.frame.height() : w->LeastOuterSize().height();
            const bool noRoomBelowBars = least > was.work.bottom() - bars.bottom();
            // Saved with its corner on the work area and its foot off it, and pulled up over the bars.
            const bool pulledUp = was.work.contains(was.frame.topLeft()) && frameOf(w, i).top() < was.frame.top();
            if (frameOf(w, i).intersects(bars) && !was.frame.intersects(savedBars) && (mainPulled || noRoomBelowBars || pulledUp))
                anew[i] = true;
        }
    }
    if (!anew.contains(true))
        return;
    placed_.clear();
    held_ = {};
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const PlaceableWindow* w = placementOf(windows_, windows.at(i).first);
        if (!anew.at(i) && !isMain(i) && w->Visible())
            placed_.append({frameOf(w, i), main.titleHeight});
    }
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (!anew.at(i) || isMain(i))
            continue;
        auto [window, place] = windows.at(i);
        place.room = this;
        place.name = window;
        if (PlaceableWindow* w = placementOf(windows_, window))
            w->SetDefaultPlace(place);
    }
}

void WindowArrangement::TakeAwaitedPlaces()
{
    for (const auto& [window, place] : defaultPlaces_) {
        if (place.widthShare > 0)
            continue;
        if (PlaceableWindow* w = placementOf(windows_, window))
            w->TakeAwaitedPlace();
    }
}

MainWindowParts WindowArrangement::mainParts() const
{
    if (mainOutline_)
        return mainOutline_->Outline();
    // Without an outline, the main window's place, all of it kept clear.
    for (const auto& [window, place] : defaultPlaces_) {
        if (place.widthShare <= 0)
            continue;
        if (const PlaceableWindow* w = placementOf(windows_, window)) {
            const auto px = [](double twips) { return qRound(twips / TwipsPerPixel); };
            const QRect frame(px(w->Left()), px(w->Top()), px(w->Width()), px(w->Height()));
            return {.frame = frame, .textArea = QRect(frame.bottomLeft() + QPoint(0, 1), QSize(frame.width(), 0))};
        }
    }
    return {};
}

QRect WindowArrangement::TakePlace(const ToolWindowShape& window)
{
    const MainWindowParts main = mainParts();
    ToolWindowShape shape = window;
    if (shape.titleHeight <= 0)
        shape.titleHeight = main.titleHeight;
    // The largest window that cannot be cut keeps its place at the foot of the text area until it
    // is shown: the windows shown before it keep their title bars out of it, above it.
    QList<QRect> reserved;
    if (held_.first == shape.name)
        held_ = {};
    else if (!held_.first.isEmpty())
        reserved << KeptPlace(main, held_.second);
    const QRect frame = PlaceToolWindow(DefaultWorkArea(), main, placed_, shape, reserved);
    placed_.append({frame, shape.titleHeight});
    return frame;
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
