#pragma once
// Stands in the window registry under a window's name until the first request makes the
// window; the window lives until the program quits.
#include "shell/core/WindowRegistry.h"

#include <QCoreApplication>
#include <QPointer>

namespace morva {

template <typename Window>
class WindowOnFirstUse : public CallFormTarget {
public:
    int CallForm(int code, CallArgs& args) override { return window()->CallForm(code, args); }

protected:
    Window* window()
    {
        if (!window_) {
            window_ = new Window;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_.data(), &QObject::deleteLater);
        }
        return window_.data();
    }

private:
    QPointer<Window> window_;
};

// Registers the stand-in under the window's name unless a window already answers there.
inline void RegisterOnFirstUse(const QString& name, CallFormTarget& standIn)
{
    if (!Windows().IsRegistered(name))
        Windows().Register(name, &standIn);
}

} // namespace morva
