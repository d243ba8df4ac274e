#pragma once
// A disk that fills up, without a mount: while the guard lives, no file of the process may grow
// past the limit (a write beyond it fails with "File too large" instead of stopping the process).
// The limit and the signal's handling are put back when the guard goes.
#include <csignal>
#include <sys/resource.h>

namespace morva::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &kept_);
        rlimit limited = kept_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &kept_);
        std::signal(SIGXFSZ, old_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit kept_ {};
    void (*old_)(int) = nullptr;
};

} // namespace morva::test
