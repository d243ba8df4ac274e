/*
 * Routes numbered requests to windows through two separate tables, one keyed by name and one by
 * document slot. Calls through either table forward the code and arguments to the target found,
 * and a miss in either ends in the same fallback. The tables hold plain pointers and delete none,
 * so a target must be unregistered before it is destroyed.
 */
#include "shell/core/windows/WindowRegistry.h"
#include "shell/core/startup/Folders.h"

#include <QtGlobal>

namespace morva {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::Register(const QString& name, CallFormTarget* target)
{
    // Replaces an entry already held under the name.
    windows_.insert(name, target);
}

void WindowRegistry::Unregister(const QString& name, CallFormTarget* target)
{
    auto it = windows_.find(name);
    // With a target given, a window replaced under its name cannot remove its successor; null
    // removes whichever is registered.
    if (it != windows_.end() && (target == nullptr || it.value() == target))
        windows_.erase(it);
}

CallFormTarget* WindowRegistry::Find(const QString& name) const
{
    return windows_.value(name, nullptr);
}

void WindowRegistry::unregisteredCall(const QString& window, int code) const
{
    if (unregistered_) {
        unregistered_(window, code);
        return;
    }
    const QString line = QStringLiteral("Request %1 to %2, which is not registered").arg(code).arg(window);
    WriteStartupLog(line);
    Q_ASSERT_X(false, "WindowRegistry", qPrintable(line));
}

int WindowRegistry::CallForm(const QString& name, int code, CallArgs& args)
{
    if (CallFormTarget* target = Find(name))
        return target->CallForm(code, args);
    unregisteredCall(name, code);
    return 0;
}

int WindowRegistry::CallForm(const QString& name, int code)
{
    // Anything the target writes into these arguments is lost on return.
    CallArgs none;
    return CallForm(name, code, none);
}

void WindowRegistry::RegisterDocument(int slot, CallFormTarget* target)
{
    documents_.insert(slot, target);
}

void WindowRegistry::UnregisterDocument(int slot, CallFormTarget* target)
{
    auto it = documents_.find(slot);
    if (it != documents_.end() && (target == nullptr || it.value() == target))
        documents_.erase(it);
}

CallFormTarget* WindowRegistry::Document(int slot) const
{
    return documents_.value(slot, nullptr);
}

int WindowRegistry::CallDocument(int slot, int code, CallArgs& args)
{
    if (CallFormTarget* target = Document(slot))
        return target->CallForm(code, args);
    unregisteredCall(QStringLiteral("document %1").arg(slot), code);
    return 0;
}

void WindowRegistry::Reset()
{
    // A window that unregisters after this finds no entry, which is harmless.
    windows_.clear();
    documents_.clear();
}

} // namespace morva
