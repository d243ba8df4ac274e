#pragma once
// The data-memory window (frmDataMem): its name, its settings section and its requests, for the
// callers that reach it by name: Run > Reset, the settings reader and writer, the board link, the
// Window menu and the floating-point window.
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QString>

namespace morva {

inline const QString DataMemoryWindowName = QStringLiteral("frmDataMem");
inline const QString DataMemorySettingsSection = QStringLiteral("[DATAMEM]");

enum DataMemoryRequest : int {
    DataMemResetPeripheral = 0,
    DataMemLoadSettings = 1,
    DataMemSaveSettings = 2,
    DataMemStoreByte = 3,       // 1 address, 2 value
    DataMemRecallByte = 4,      // 1 address -> the byte
    DataMemLinkStateChanged = 5, // 1 the link state
    DataMemSetMemorySize = 6,   // 1 chr: the size in bytes
    DataMemRememberVisibility = 7,
    DataMemRecallBytes = 8,     // 1 first, 2 last; 3 receives the bytes
    DataMemStoreBytes = 9,      // 1 first, 3 the bytes (keeps those not stored)
    DataMemTestSemaphore = 10,  // 1 base, 2 number -> the byte And the bit's mask
    DataMemSetSemaphore = 11,   // 1 base, 2 number, 3 "T" or "F"
};

} // namespace morva
