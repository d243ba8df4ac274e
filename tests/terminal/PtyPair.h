#pragma once
// A pseudo-terminal pair for the terminal's port: the program opens DevicePath(), the test reads
// and writes the other end. Every wait is bounded.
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
    bool Feed(const QByteArray& bytes, int mostMs = 20000);
    // What the program sent, reading until at least `least` bytes came or the time ran out.
    QByteArray ReadFromProgram(qsizetype least, int mostMs = 2000);
    // The line speed the program set (300 to 38400), -1 for another.
    int LineSpeed() const;
    // Both ends closed: the program's port loses its line.
    void Vanish();

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

// Runs the event loop until the condition holds or the time runs out; its final value.
template <typename Condition>
bool WaitUntil(Condition condition, int mostMs = 2000);

} // namespace morva::test

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <typename Condition>
bool morva::test::WaitUntil(Condition condition, int mostMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < mostMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return condition();
}
