#pragma once
// A window whose model answers its requests: the model is registered under the window's name for
// as long as the window lives.
#include "shell/core/WindowRegistry.h"

#include <QObject>

namespace morva {

// Registers the target under the name now and unregisters it when the window is destroyed.
void RegisterWhileWindowLives(const QString& name, CallFormTarget& target, QObject& window);

} // namespace morva
