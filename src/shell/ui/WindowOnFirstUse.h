#pragma once
// Stands in the window registry under a window's name until the first request makes the
// window; the window lives until the program quits.
#include "shell/core/windows/WindowRegistry.h"

#include <QCoreApplication>
#include <QPointer>
#include <type_traits>

namespace morva {

template <typename Window>
class WindowOnFirstUse : public CallFormTarget {
public:
    int CallForm(int code, CallArgs& args) override { return window()->CallForm(code, args); }

protected:
    // Makes the window; a window that needs parts is made by an override.
    virtual Window* make()
    {
        if constexpr (std::is_default_constructible_v<Window>)
            return new Window;
        else
            return nullptr;
    }

    Window* window()
    {
        if (!window_) {
            window_ = make();
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_.data(), &QObject::deleteLater);
        }
        return window_.data();
    }

private:
    QPointer<Window> window_;
};

// Registers the entry that makes the window at its first request under the window's name,
// unless a window already answers there.
inline void RegisterOnFirstUse(const QString& name, CallFormTarget& firstUse)
{
    if (!Windows().IsRegistered(name))
        Windows().Register(name, &firstUse);
}

} // namespace morva
