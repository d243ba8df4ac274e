#pragma once
// A window's model answers the window's requests in the registry for as long as the window lives:
// registered under the window's name when made, unregistered with the window.
#include "shell/core/WindowRegistry.h"

#include <QCoreApplication>
#include <QObject>

namespace morva {

class ModelRegistration : public QObject {
public:
    ModelRegistration(const QString& name, CallFormTarget& model, QObject* window);
    ~ModelRegistration() override;

private:
    QString name_;
    CallFormTarget& model_;
};

// Makes the window for the model, registers the model under the name for as long as the window
// lives (its requests, and its placement for the Window menu and ShowAll), and deletes the window
// when the program quits. The model must outlive the window.
template <typename Window, typename Model>
Window* MakeRegisteredWindow(const QString& name, Model& model)
{
    auto* window = new Window(model);
    new ModelRegistration(name, model, window);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

} // namespace morva
