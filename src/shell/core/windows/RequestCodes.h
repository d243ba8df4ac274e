#pragma once
// The request codes of the windows, by window, for every caller of a request entry. The shell is
// the lowest subsystem, so the codes live here where every caller can include them; each window
// answers its own enum. The main window's codes are in MainWindowRequests.h.
#include <QString>

namespace morva {

// Every window that owns a settings section answers these two.
enum SettingsRequest : int {
    RequestLoadSettings = 1, // SettingsLines holds the window's section
    RequestSaveSettings = 2, // fill SettingsLines with the section
};

// An editor window (frmNotePad), reached by its document slot.
enum DocumentRequest : int {
    RequestLoadProgramImage = 0,   // args(1): the whole content of the image file
    RequestHandleShortcutKey = 1,  // args(1) virtual key code, args(2) shift state
    RequestLinkStateChanged = 2,   // args(1): 0 disconnected, 1 running, 2 stopped, 3 connecting
    RequestGotoLine = 3,           // the line service, mode 3
    RequestParseCurrentLine = 4,   // the line service, mode 4
    RequestSymbolValue = 5,        // args(1): a name or request text
    RequestRefreshSymbols = 6,
    RequestNvem0LabelAddress = 7,  // args(1): a label name
    RequestGetNvem0Data = 8,       // out args(1): the message when there is no NVEM0 directive
    RequestOpenFileReadOnly = 9,   // args(1): a path; -1 when opened
    RequestGotoLabel = 10,         // args(1): a line number or a label
    RequestStepLine = 11,
    RequestResetSimulation = 12,
    RequestEnableEditorMenus = 13,
    RequestDisableEditorMenus = 14,
    RequestRunProgram = 15,
    RequestEndTutorialDocument = 17,
    RequestGotoNextTextLine = 31,  // the line service, mode 31
};

// The dialects window.
inline const QString DialectsWindowName = QStringLiteral("frmDialects");
enum DialectsRequest : int {
    DialectsLoadSettings = RequestLoadSettings,
    DialectsSaveSettings = RequestSaveSettings,
    DialectsShowDialog = 3,  // args(1): the document's dialect
    DialectsSetDialect = 4,  // args(1): the dialect to put in force
    DialectsCompare = 5,     // args(1) the board's dialect, args(2) the image's: 0, -1 differ, -2 incompatible
};

// The translator window.
inline const QString TranslatorWindowName = QStringLiteral("frmCompiler");
enum TranslatorRequest : int {
    TranslatorLoadSettings = RequestLoadSettings,
    TranslatorSaveSettings = RequestSaveSettings,
    TranslatorTranslateDocument = 3,
    TranslatorLinkStateChanged = 4,
    TranslatorSetProgramMemorySize = 5,
    TranslatorShowProgressBox = 6,
    TranslatorSetProgress = 7,
    TranslatorHideProgressBox = 8,
    TranslatorSetNvemChipSize = 9,
    TranslatorPreprocessOnly = 10,
};

// The mini-tutorial window.
inline const QString MiniTuteWindowName = QStringLiteral("frmMiniTute");
enum MiniTuteRequest : int { MiniTuteStartScript = 1 };

// The communications window.
inline const QString CommsWindowName = QStringLiteral("frmComms");
enum CommsRequest : int {
    CommsSetBoardOutputs = 4, // args(1): the output bits, 8 a byte, the lowest output in bit 0
    CommsDownloadProgram = 5, // args(1) the board image, args(2) the show flag
    CommsRememberVisibility = 6,
    CommsRunBoard = 8,
    CommsOpenPort = 12,
};

// The port dialog (no requests; shown modally by name).
inline const QString SetPortWindowName = QStringLiteral("frmSetPort");

// The board-type window.
inline const QString BoardTypeWindowName = QStringLiteral("frmBoardType");
enum BoardTypeRequest : int { BoardTypeBuildList = 1 };

// The register window.
inline const QString RegisterWindowName = QStringLiteral("frmVP");
enum RegisterRequest : int {
    RegisterSetSubStackSize = 5, // args(1): one character, the size
    RegisterRememberVisibility = 6,
    RegisterShowDialectRows = 8, // args(1): one character, the dialect's low byte
    RegisterGetX = 10,
};

// The input and output window.
inline const QString IOWindowName = QStringLiteral("frmIOsim");
// Numbers travel as decimal text, "chr" ones as one character whose code is the number.
enum IORequest : int {
    IoResetPeripheral = 0,
    IoLoadSettings = RequestLoadSettings,
    IoSaveSettings = RequestSaveSettings,
    IoReadInput = 3,           // args(1) input -> 1 on, 0 off
    IoWriteOutput = 4,         // args(1) output, args(2) level (0 off)
    IoLinkStateChanged = 5,    // args(1) the link state
    IoOutputsFromBoard = 6,    // args(1) the board's output bits
    IoInputsFromBoard = 7,     // args(1) the board's input bits
    IoSetBoardIO = 8,          // args(1..4) chr inputs, outputs, keys, first key; args(5) board name
    IoRememberVisibility = 9,
    IoRefreshPanel = 10,       // the panel rebuilt and laid out for the board
    IoReadOutput = 11,         // args(1) output -> 1 on, 0 off
    IoReadKeyInput = 12,       // args(1) input -> 1 an unread key press
    IoTickPulse = 13,
    IoStartPulse = 14,         // args(1) output, args(2) length in steps
    IoRelinkAnalogInputs = 15,
    IoSetInputsFromAnalog = 16, // args(1) chr pairs: input, state
    IoReadInputByte = 17,      // args(1) first input -> the byte
    IoWriteOutputByte = 18,    // args(1) first output, args(2) mask, args(3) value
    IoWaitInput = 19,          // args(1) input, args(2) "ON", "OFF" or "KON"; out args(2) periods
    IoEndWait = 20,
    IoTimedWaitInput = 21,     // args(1) input, args(2) time-out (10 ms), args(3) mode; out args(2)
    IoResetKeyLatches = 22,
    IoFitWindowToPanel = 23,
    IoReadOutputByte = 24,     // args(1) first output -> the byte
    IoFullScreenPanel = 26,
};

// The NVEM window.
inline const QString NvemWindowName = QStringLiteral("frmNVEM");
enum NvemRequest : int {
    NvemResetPeripheral = 0,
    NvemLoadSettings = RequestLoadSettings,
    NvemSaveSettings = RequestSaveSettings,
    NvemSelectPage = 3,           // args(1) the page
    NvemFormatPage = 4,           // args(1) the size, args(2) the fill character (255 when empty)
    NvemWriteNvAt = 5,            // args(1) the address, args(2) the bytes
    NvemReadNvAt = 6,             // args(1) the address, args(2) the length; args(2) receives the bytes
    NvemSetPointer = 7,           // args(1) the value
    NvemSetRecLen = 8,            // args(1) the value
    NvemSetRecNum = 9,            // args(1) the value
    NvemGetPage = 10,             // -> Page
    NvemGetPointer = 11,          // -> Pointer
    NvemGetRecLen = 12,           // -> RecLen
    NvemGetRecNum = 13,           // -> RecNum
    NvemReadRecord = 14,          // args(1) the offset; args(2) receives RecLen bytes
    NvemWriteNvAtPointer = 15,    // args(1) the offset, args(2) the bytes
    NvemReadNvAtPointer = 16,     // args(1) the offset, args(2) the length; args(2) receives the bytes
    NvemLoadPage = 17,            // args(1) the page, args(2) its bytes; -2 when they do not fit
    NvemAddToRecNum = 18,         // args(1) the signed step
    NvemGetPageSize = 19,         // -> the size of the current page
    NvemRememberVisibility = 20,
    NvemLinkStateChanged = 21,    // args(1) the link state
    NvemSetPage0Size = 22,        // args(1) chr: page 0's size in 256-byte units
    NvemLookupNvStringTable = 23, // args(1) an address in page 0; args(1) receives the text
    NvemReadRecordWithLength = 24, // args(1) the offset; args(1) receives chr RecLen, args(2) the bytes
};

// The simulated peripherals' windows that the editor's Window menu, start-up and ShowAll reach
// by name; each is registered and stored in the settings under it.
inline const QString UVWindowName = QStringLiteral("frmUV");
inline const QString QuadratureWindowName = QStringLiteral("frmOBQC");
inline const QString DataMemoryWindowName = QStringLiteral("frmDataMem");
inline const QString TimersWindowName = QStringLiteral("frmTimers");
inline const QString FloatingPointWindowName = QStringLiteral("frmFPoint");
inline const QString DisplayWindowName = QStringLiteral("frmLCD");
inline const QString AnalogWindowName = QStringLiteral("frmAnalog");
inline const QString SimSerialWindowName = QStringLiteral("frmSIO");
inline const QString TspWindowName = QStringLiteral("frmTSP");
inline const QString CommandPadWindowName = QStringLiteral("frmCommandPad");
inline const QString NetworkWindowName = QStringLiteral("frmNexlo");

// The other windows whose visibility the editor's Window menu and ShowAll flip.
enum RememberVisibilityRequest : int {
    DataMemRememberVisibility = 7,
    FPointRememberVisibility = 7,
    AnalogRememberVisibility = 9,
    CommandPadRememberVisibility = 4,
    UVRememberVisibility = 4,
    LcdRememberVisibility = 3,
    TimersRememberVisibility = 11,
    NoRememberRequest = 0, // the window has no such request
};

} // namespace morva
