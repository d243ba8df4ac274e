#pragma once
// The board link's download entry, as the communications window's requests reach it: hand it a
// board image to write into the connected board, and start the board's program; ask whether a
// board is connected and how the last download ended. DownloadEnded tells when a download that
// was going on has ended.
#include <QByteArray>
#include <QObject>

namespace morva {

class BoardDownloader : public QObject {
    Q_OBJECT
public:
    // showResult non-zero asks for the success box. False when the download did not start: one
    // that cannot start ends with DownloadStatus 2 (and no DownloadEnded); one asked while another
    // is under way is refused with a box and leaves that other one, its status and its result box
    // as they were.
    virtual bool DownloadProgram(const QByteArray& image, int showResult) = 0;
    virtual void RunBoard() = 0;
    // A board answers on the link.
    virtual bool BoardConnected() const = 0;
    // The last download: 0 while sending, 1 succeeded, 2 failed.
    virtual int DownloadStatus() const = 0;

signals:
    // The download going on ended: done, failed, or abandoned by the user closing its box.
    void DownloadEnded();
};

} // namespace morva
