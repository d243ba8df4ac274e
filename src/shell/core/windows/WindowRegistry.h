#pragma once
// Windows reach each other's request entries by name, without including each other's headers.
// A window that is not registered (a subsystem not built yet) answers 0 and the call is recorded.
#include "shell/core/windows/CallArgs.h"

#include <QHash>
#include <QList>
#include <QString>

namespace morva {

class CallFormTarget {
public:
    virtual ~CallFormTarget() = default;
    virtual int CallForm(int code, CallArgs& args) = 0;
};

struct RecordedCall {
    QString window; // the window's name, or "document:<slot>" for an editor window
    int code = 0;
    CallArgs args;
};

class WindowRegistry {
public:
    static WindowRegistry& instance();

    void Register(const QString& name, CallFormTarget* target);
    void Unregister(const QString& name, CallFormTarget* target = nullptr);
    CallFormTarget* Find(const QString& name) const;
    bool IsRegistered(const QString& name) const { return Find(name) != nullptr; }

    // The request entry of a named window; 0 and a recorded call when none is registered.
    int CallForm(const QString& name, int code, CallArgs& args);
    int CallForm(const QString& name, int code);

    // Editor windows, by document slot (1-based).
    void RegisterDocument(int slot, CallFormTarget* target);
    void UnregisterDocument(int slot, CallFormTarget* target = nullptr);
    CallFormTarget* Document(int slot) const;
    int CallDocument(int slot, int code, CallArgs& args);

    // Calls that reached no registered window, oldest first.
    const QList<RecordedCall>& UnansweredCalls() const { return unanswered_; }
    void ClearUnansweredCalls() { unanswered_.clear(); }

    // Forget every window and every recorded call (tests).
    void Reset();

private:
    QHash<QString, CallFormTarget*> windows_;
    QHash<int, CallFormTarget*> documents_;
    QList<RecordedCall> unanswered_;
};

inline WindowRegistry& Windows() { return WindowRegistry::instance(); }

} // namespace morva
