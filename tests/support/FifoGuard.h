#pragma once
// A named pipe for tests that must not hang on it: when something opens it for reading and is
// still blocked after the grace time, the guard opens the other end and closes it at once, so
// the reader gets an empty file and the test fails instead of hanging. Unblocked() tells.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva::test {

class FifoGuard {
public:
    explicit FifoGuard(const QString& path, std::chrono::milliseconds grace = std::chrono::seconds(10))
        : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        watcher_ = std::thread([this, grace] {
            std::unique_lock lock(mutex_);
            if (released_.wait_for(lock, grace, [this] { return done_; }))
                return;
            // Still not released: a reader may be blocked in its open. Open the writing end
            // (which fails while no reader waits) until one is found or the test ends.
            while (!done_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    unblocked_ = true;
                }
                released_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
            }
        });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_all();
        watcher_.join();
        ::unlink(path_.constData());
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Made() const { return made_; }
    // True when a reader had to be let go: the code under test opened the pipe and blocked.
    bool Unblocked() const { return unblocked_; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> unblocked_ = false;
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace morva::test
