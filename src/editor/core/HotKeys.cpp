/*
 * Holds a fixed table of numbered commands with their keys and answers which command a key
 * combination belongs to. The look-up turns the table around into a hash at its first call, so the
 * table stays the one place where bindings are changed.
 */
#include "editor/core/HotKeys.h"

#include <QHash>
#include <Qt>

namespace morva {

namespace {

// Plain integers, so that a modifier or-ed with a key gives the int that the key lists and the
// hash use.
constexpr int Ctrl = int(Qt::ControlModifier);
constexpr int Shift = int(Qt::ShiftModifier);

} // namespace

const QList<HotKeyCommand>& HotKeyCommands()
{
    static const QList<HotKeyCommand> commands = {
        {2001, QStringLiteral("MenuFile"),
         {Ctrl | Qt::Key_N, Ctrl | Qt::Key_O, Ctrl | Qt::Key_S, Shift | Qt::Key_F12, Qt::Key_F12,
          Ctrl | Qt::Key_F12, Ctrl | Shift | Qt::Key_F11}},
        {2007, QStringLiteral("Rebuild"), {Ctrl | Shift | Qt::Key_F12}},
        {2002, QStringLiteral("MenuEdit"),
         {Ctrl | Qt::Key_Z, Ctrl | Qt::Key_Y, Ctrl | Qt::Key_X, Ctrl | Qt::Key_C, Ctrl | Qt::Key_V}},
        {2003, QStringLiteral("MenuSearch"), {Ctrl | Qt::Key_F, Ctrl | Qt::Key_H, Qt::Key_F3}},
        {2004, QStringLiteral("MenuRun"),
         {Ctrl | Qt::Key_F7, Ctrl | Qt::Key_F9, Qt::Key_F8, Shift | Qt::Key_F8, Qt::Key_F5, Shift | Qt::Key_F5,
          Qt::Key_F9}},
        {2005, QStringLiteral("MenuWindow"),
         {Ctrl | Qt::Key_A, Ctrl | Qt::Key_D, Ctrl | Qt::Key_P, Ctrl | Qt::Key_I, Ctrl | Qt::Key_M, Ctrl | Qt::Key_L,
          Ctrl | Qt::Key_R, Ctrl | Qt::Key_T, Ctrl | Qt::Key_U, Ctrl | Qt::Key_Q, Ctrl | Qt::Key_K, Ctrl | Qt::Key_B}},
        {2006, QStringLiteral("MenuHelp"), {Qt::Key_F1, Ctrl | Qt::Key_F1, Ctrl | Qt::Key_F6}},
    };
    return commands;
}

int HotKeyCommandFor(int combinedKey)
{
    // A key listed under two commands would go to the later one, as insert replaces. Ctrl+F12
    // gives 2001, Ctrl+Shift+F12 gives 2007.
    static const QHash<int, int> byKey = [] {
        QHash<int, int> map;
        for (const HotKeyCommand& command : HotKeyCommands()) {
            for (int key : command.keys)
                map.insert(key, command.number);
        }
        return map;
    }();
    return byKey.value(combinedKey, 0);
}

} // namespace morva
