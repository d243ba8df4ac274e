#pragma once
// The non-volatile memory window (frmNVEM): its name, its requests and its settings section.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString NvemWindowName = QStringLiteral("frmNVEM");
inline const QString NvemSettingsSection = QStringLiteral("[NVEM]");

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

} // namespace morva
