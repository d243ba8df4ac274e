/*
 * Ties a target's registration to a window's lifetime through a child object that registers when
 * made and unregisters when destroyed.
 */
#include "shell/ui/RegisteredModel.h"

namespace morva {

namespace {

class Registration : public QObject {
public:
    Registration(const QString& name, CallFormTarget& target, QObject& window)
        : QObject(&window), name_(name), target_(target)
    {
        Windows().Register(name_, &target_);
    }
    ~Registration() override { Windows().Unregister(name_, &target_); }

private:
    QString name_;
    CallFormTarget& target_;
};

} // namespace

void RegisterWhileWindowLives(const QString& name, CallFormTarget& target, QObject& window)
{
    // The window, as parent, deletes this object.
    new Registration(name, target, window);
}

} // namespace morva
