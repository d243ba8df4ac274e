#pragma once
// A window whose model answers its requests: the model is registered under the window's name for
// as long as the window lives.
#include "shell/core/windows/WindowRegistry.h"

#include <QCoreApplication>
#include <QObject>

namespace morva {

// Registers the target under the name now and unregisters it when the window is destroyed.
void RegisterWhileWindowLives(const QString& name, CallFormTarget& target, QObject& window);

// Makes the window for the model, registers the model under the name for as long as the window
// lives (its requests, and its placement for the Window menu and ShowAll), and deletes the window
// when the program quits. The model must outlive the window.
template <typename Window, typename Model>
Window* MakeRegisteredWindow(const QString& name, Model& model)
{
    auto* window = new Window(model);
    RegisterWhileWindowLives(name, model, *window);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

} // namespace morva
