/*
 * As a child of the window, this object is deleted by Qt during the window's destruction, which
 * ends the registration.
 */
#include "peripherals/io/ui/ModelRegistration.h"

namespace morva {

ModelRegistration::ModelRegistration(const QString& name, CallFormTarget& model, QObject* window)
    : QObject(window), name_(name), model_(model)
{
    Windows().Register(name_, &model_);
}

ModelRegistration::~ModelRegistration()
{
    Windows().Unregister(name_, &model_);
}

} // namespace morva
