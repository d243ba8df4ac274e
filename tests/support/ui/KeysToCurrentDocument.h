#pragma once
// The main window's part in shortcut keys, for tests without the main window: registered under
// its name for as long as it lives, it hands a key forwarded from a tool window on to the
// registered document that the tests call current (CurrentTestDocument.h).
#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/CurrentTestDocument.h"

namespace morva::test {

class KeysToCurrentDocument : public CallFormTarget {
public:
    KeysToCurrentDocument() { Windows().Register(MainWindowName, this); }
    ~KeysToCurrentDocument() override { Windows().Unregister(MainWindowName, this); }
    KeysToCurrentDocument(const KeysToCurrentDocument&) = delete;
    KeysToCurrentDocument& operator=(const KeysToCurrentDocument&) = delete;

    int CallForm(int code, CallArgs& args) override
    {
        if (code == MdiForwardShortcutKey)
            return SendKeyToDocument(Windows(), CurrentDocument(), args);
        return 0;
    }
};

} // namespace morva::test
