#pragma once
// A tool window read from its settings section as the program starts, on one small screen at
// twice the scale: the main window not shown yet, the tool window made at its first show as the
// section shows it, then the main window shown (the tool window shows with it).
#include "shell/FakeMonitors.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/SettingsSections.h"

#include <QCoreApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace morva::test {

class ToolWindowReadAtStart {
public:
    // screen and work in the program's pixels.
    ToolWindowReadAtStart(const QRect& screen, const QRect& work)
    {
        monitors.Add(1, screen, work);
        monitors.ratio = 2;
        KeepToolWindowsAbove(&mainWindow);
    }
    // The frames seen here are not guessed round the windows of the tests after.
    ~ToolWindowReadAtStart()
    {
        if (window_)
            NoteFrame(window_, QMargins());
        NoteFrame(&mainWindow, QMargins());
    }
    ToolWindowReadAtStart(const ToolWindowReadAtStart&) = delete;
    ToolWindowReadAtStart& operator=(const ToolWindowReadAtStart&) = delete;

    // The model reads the section's lines; its window, made as the section shows it (null when
    // none is), then shows with the main window.
    template <typename Window, typename Model>
    QWidget* Show(const QString& name, Model& model, const QStringList& lines)
    {
        made_ = MakeWindowOnFirstShow<Window>(name, model, WindowOnFirstShow::Size::Own);
        SettingsReader read = SectionReader(lines);
        model.LoadSettings(read);
        window_ = qobject_cast<QWidget*>(made_->MadeWindow());
        if (!window_)
            return nullptr;
        mainWindow.show();
        QCoreApplication::processEvents();
        return window_;
    }

private:
    FakeMonitors monitors;
    ScopedMonitorPlatform scope{&monitors};

public:
    QWidget mainWindow;

private:
    std::unique_ptr<WindowOnFirstShow> made_;
    QPointer<QWidget> window_;
};

} // namespace morva::test
