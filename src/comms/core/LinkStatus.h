#pragma once
// What the board link knows of its port and of the board at its end. The link (CommsLink) holds
// it and tells of each change; the rest of the program asks the link (the communications
// window's model, the download entry, LinkPortChoice).
#include <QString>

namespace morva {

struct LinkStatus {
    // A board answers: the link state is 1 (running) or 2 (stopped); connecting (3) keeps it.
    bool Connected = false;
    QString ComPortNumber; // the link's port: a device path; empty when none is chosen
    int FirmwareMajor = 0;
    int FirmwareMinor = 0;
    int BoardTypeCode = 76; // byte 10 of the identification record
    int DownloadStatus = 0; // the last download: 0 while sending, 1 succeeded, 2 failed
};

} // namespace morva
