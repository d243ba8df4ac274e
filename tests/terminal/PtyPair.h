#pragma once
// A pseudo-terminal pair for the terminal's port: the program opens DevicePath(), the test reads
// and writes the other end. Every wait is bounded.
#include "support/Waits.h"

#include <QByteArray>
#include <QString>

namespace morva::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    QString DevicePath() const { return path_; }
    // Bytes to the program.
    void Write(const QByteArray& bytes);
    // Bytes to the program however many, the event loop running whenever the line is full, as
    // a board sends them; false when the program took too long to read them.
    bool Feed(const QByteArray& bytes, int mostMs = EventWaitMs);
    // What the program sent, reading until at least `least` bytes came or the time ran out.
    QByteArray ReadFromProgram(qsizetype least, int mostMs = EventWaitMs);
    // What the program sent that is there to read now.
    QByteArray ReadWaiting();
    // Runs events until the program's port has read every byte written to it (kept or dropped
    // them); false when it has not within the time. The pty hands written bytes on to the
    // program's end a moment later, unseen: the line counts as read once nothing has waited on it
    // for 100 ms.
    bool TakenByProgram(int mostMs = EventWaitMs);
    // The line speed the program set (300 to 38400), -1 for another.
    int LineSpeed() const;
    // Both ends closed: the program's port loses its line.
    void Vanish();

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

} // namespace morva::test
