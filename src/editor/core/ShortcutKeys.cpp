/*
 * Turns a forwarded key press into an editor command and tells how that command is to be handled.
 * ForwardedCommandFor picks the command from the shift state and then the key. Its result is the
 * input of the other functions, which give the menu item to run, the menu item whose state decides
 * whether the key is refused, and whether the focus goes back to the editor. Nothing is stored
 * between calls.
 */
#include "editor/core/ShortcutKeys.h"

namespace morva {

ForwardedCommand ForwardedCommandFor(int keyCode, int shiftState)
{
    using C = ForwardedCommand;
    // The shift state must match exactly: F12 (123) gives CheckAndDownload with state 0, Translate
    // with 1 and TranslateAndGo with 2, while F8 with state 2 is not in the table and gives None.
    switch (shiftState) {
    case 0:
        switch (keyCode) {
        case VkF5: return C::RunGo;
        case VkF8: return C::RunStep;
        case VkF9: return C::EndRun;
        case VkF12: return C::CheckAndDownload;
        default: return C::None;
        }
    case 1:
        switch (keyCode) {
        case VkF5: return C::RunRestart;
        case VkF8: return C::RunSubroutine;
        case VkF12: return C::Translate;
        default: return C::None;
        }
    case 2:
        switch (keyCode) {
        case VkF7: return C::RunReset;
        case VkF12: return C::TranslateAndGo;
        // The virtual key code of a letter key is the character code of its capital letter, so 'T'
        // stands for key code 84; a lower-case letter here would not match the key.
        case 'T': return C::WindowTimers;
        case 'R': return C::WindowRegisters;
        case 'D': return C::WindowDataMemory;
        case 'M': return C::WindowModule;
        case 'P': return C::WindowFloatingPoint;
        case 'I': return C::WindowInputOutput;
        case 'A': return C::WindowAnalog;
        case 'N': return C::FileNew;
        case 'O': return C::FileOpen;
        case 'S': return C::FileSave;
        default: return C::None;
        }
    default:
        return C::None;
    }
}

QString ForwardedCommandItem(ForwardedCommand command)
{
    using C = ForwardedCommand;
    switch (command) {
    case C::RunGo: return QStringLiteral("mnuRunGo");
    case C::RunStep: return QStringLiteral("mnuRunStep");
    case C::RunRestart: return QStringLiteral("mnuRunRestart");
    case C::RunSubroutine: return QStringLiteral("mnuRunSub");
    case C::Translate: return QStringLiteral("mnuFTranslate");
    case C::RunReset: return QStringLiteral("mnuRunReset");
    case C::TranslateAndGo: return QStringLiteral("mnuFtxltDownload");
    case C::WindowTimers: return QStringLiteral("mnUWindowTimers");
    case C::WindowRegisters: return QStringLiteral("mnuWRegisters");
    case C::WindowDataMemory: return QStringLiteral("mnuWDataMem");
    case C::WindowModule: return QStringLiteral("mnuWModule");
    case C::WindowFloatingPoint: return QStringLiteral("mnuWFP");
    case C::WindowInputOutput: return QStringLiteral("mnuWIOsim");
    case C::WindowAnalog: return QStringLiteral("mnuWAnalog");
    case C::FileNew: return QStringLiteral("mnuFNew");
    case C::FileOpen: return QStringLiteral("mnuFOpen");
    case C::FileSave: return QStringLiteral("mnuFSave");
    // These are listed instead of being left to a default, so that a compiler can warn when a new
    // command gets no case here. They leave the switch and yield the empty string.
    case C::None:
    case C::EndRun:
    case C::CheckAndDownload:
        break;
    }
    return QString();
}

QString ForwardedCommandMenuItem(ForwardedCommand command)
{
    if (command == ForwardedCommand::CheckAndDownload)
        return QStringLiteral("mnuFDownLoad");
    return ForwardedCommandItem(command);
}

bool ForwardedCommandRefocuses(ForwardedCommand command)
{
    using C = ForwardedCommand;
    switch (command) {
    case C::WindowTimers:
    case C::WindowRegisters:
    case C::WindowDataMemory:
    case C::WindowModule:
    case C::WindowFloatingPoint:
    case C::WindowInputOutput:
    case C::WindowAnalog:
        return true;
    default:
        return false;
    }
}

} // namespace morva
