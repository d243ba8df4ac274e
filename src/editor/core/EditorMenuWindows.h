#pragma once
// The windows of the subsystems above the editor that the editor window's menus show, hide or
// open by name. Each owner declares its window's name and requests beside its model; app/ names
// them here and hands them over with the document list.
#include <QString>

namespace morva {

// A window that the Window menu shows and hides, and the request with which it then remembers its
// visibility (0: none).
struct ToggledWindow {
    QString name;
    int rememberCode = 0;
};

struct EditorMenuWindows {
    // Window menu. The I/O window can be kept from showing by the command line.
    ToggledWindow analog, dataMemory, floatingPoint, io, module, display, registers, timers, uv, quadrature, nvem,
        serial, tsp, commandPad, network;
    // File > Configure > Board Type, and Comm Port (also Connect > COM Port): modal dialogs.
    QString boardType, commPort;
};

} // namespace morva
