#pragma once
// The hot keys of the editor control: seven numbered commands and the keys bound to them, in
// binding order. These keys are the shortcuts of the editor window's menu items (plus Ctrl+K
// and Ctrl+F6, which belong to no item): the control never applies its own meaning of them.
// Only command 2007 (Ctrl+Shift+F12) has an action of its own.
#include <QList>
#include <QString>

namespace morva {

struct HotKeyCommand {
    int number = 0;
    QString name;
    QList<int> keys; // Qt key codes combined with their modifiers, in binding order
};

// The commands in their registration order 2001, 2007, 2002, 2003, 2004, 2005, 2006.
const QList<HotKeyCommand>& HotKeyCommands();

// The command bound to a key combination; 0 when the key is not a hot key.
int HotKeyCommandFor(int combinedKey);

inline constexpr int RebuildCommand = 2007;

} // namespace morva
