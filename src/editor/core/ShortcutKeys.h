#pragma once
// The keys that other windows forward to the current editor window (its request 1): a virtual
// key code and a shift state (0 none, 1 Shift, 2 Ctrl) select one command. Shift state 3
// (Ctrl+Shift) and above, and every other key, select none.
#include <QString>

namespace morva {

enum class ForwardedCommand {
    None,
    RunGo,            // F5
    RunStep,          // F8
    EndRun,           // F9: ends a run in progress
    CheckAndDownload, // F12: the download checks and the download
    RunRestart,       // Shift+F5
    RunSubroutine,    // Shift+F8
    Translate,        // Shift+F12
    RunReset,         // Ctrl+F7
    TranslateAndGo,   // Ctrl+F12
    WindowTimers,     // Ctrl+T
    WindowRegisters,  // Ctrl+R
    WindowDataMemory, // Ctrl+D
    WindowModule,     // Ctrl+M
    WindowFloatingPoint, // Ctrl+P
    WindowInputOutput,   // Ctrl+I
    WindowAnalog,     // Ctrl+A
    FileNew,          // Ctrl+N
    FileOpen,         // Ctrl+O
    FileSave,         // Ctrl+S
};

// Virtual key codes of the keys in the table.
enum VirtualKey : int {
    VkF5 = 116,
    VkF7 = 118,
    VkF8 = 119,
    VkF9 = 120,
    VkF12 = 123,
};

ForwardedCommand ForwardedCommandFor(int keyCode, int shiftState);

// The menu item whose command a forwarded key runs; empty for EndRun, CheckAndDownload and None.
QString ForwardedCommandItem(ForwardedCommand command);

// The menu item that the key stands for in the editor window's menus: while that item or a menu
// above it is disabled, the key is refused there, and so it is when forwarded. The Download
// item for CheckAndDownload; empty for EndRun (it ends a run whatever the menus) and None.
QString ForwardedCommandMenuItem(ForwardedCommand command);

// The Window commands give the focus back to the editor window afterwards.
bool ForwardedCommandRefocuses(ForwardedCommand command);

} // namespace morva
