#pragma once
// Windows reach each other's request entries by name, without including each other's headers.
// Only registered windows answer: a call on a name or document slot that no window is
// registered under is a programming error (see SetUnregisteredCallHandler).
#include "shell/core/windows/CallArgs.h"

#include <QHash>
#include <QString>
#include <functional>

namespace morva {

class CallFormTarget {
public:
    virtual ~CallFormTarget() = default;
    virtual int CallForm(int code, CallArgs& args) = 0;
};

class WindowRegistry {
public:
    // Told of a call that reached no window: the window's name, or "document <slot>" for an
    // editor window, and the request code.
    using UnregisteredCallHandler = std::function<void(const QString& window, int code)>;

    static WindowRegistry& instance();

    void Register(const QString& name, CallFormTarget* target);
    void Unregister(const QString& name, CallFormTarget* target = nullptr);
    CallFormTarget* Find(const QString& name) const;
    bool IsRegistered(const QString& name) const { return Find(name) != nullptr; }

    // The request entry of a named window. A name that no window is registered under answers 0
    // after the unregistered-call handler.
    int CallForm(const QString& name, int code, CallArgs& args);
    int CallForm(const QString& name, int code);

    // Editor windows, by document slot (1-based); a free slot is handled as an unknown name.
    void RegisterDocument(int slot, CallFormTarget* target);
    void UnregisterDocument(int slot, CallFormTarget* target = nullptr);
    CallFormTarget* Document(int slot) const;
    int CallDocument(int slot, int code, CallArgs& args);

    // What a call that reached no window does. Without a handler (the program) it writes one
    // line to the start-up log and, in a debug build, fails an assertion. Tests set a handler
    // that fails the test instead; an empty handler restores the default.
    void SetUnregisteredCallHandler(UnregisteredCallHandler handler) { unregistered_ = std::move(handler); }

    // Forget every window (tests); the handler stays.
    void Reset();

private:
    void unregisteredCall(const QString& window, int code) const;

    QHash<QString, CallFormTarget*> windows_;
    QHash<int, CallFormTarget*> documents_;
    UnregisteredCallHandler unregistered_;
};

inline WindowRegistry& Windows() { return WindowRegistry::instance(); }

} // namespace morva
