#pragma once
// A window's model answers the window's requests in the registry for as long as the window lives:
// registered under the window's name when made, unregistered with the window.
#include "shell/core/WindowRegistry.h"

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

} // namespace morva
