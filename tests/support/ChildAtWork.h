#pragma once
// Another process at work, under a process name of its own: it runs `start`, tells the test it is
// ready, waits until the test lets it go, then runs `finish` and ends with what that answers (0
// when all it checked held). Used for a second copy of the program that holds a file or a lock
// while the test looks.
#include <functional>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morva::test {

class ChildAtWork {
public:
    ChildAtWork(const char* name, const std::function<void()>& start, const std::function<int()>& finish = [] { return 0; })
    {
        int ready[2] = {-1, -1};
        int go[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            ::prctl(PR_SET_NAME, name, 0, 0, 0);
            start();
            char c = 1;
            (void)::write(ready[1], &c, 1);
            (void)::read(go[0], &c, 1);
            ::_exit(finish());
        }
        ::close(ready[1]);
        ::close(go[0]);
        char c = 0;
        (void)::read(ready[0], &c, 1);
        ::close(ready[0]);
        go_ = go[1];
    }
    ~ChildAtWork()
    {
        if (pid_ > 0 && !ended_)
            Finish();
    }
    ChildAtWork(const ChildAtWork&) = delete;
    ChildAtWork& operator=(const ChildAtWork&) = delete;

    pid_t Pid() const { return pid_; }
    // Lets it finish; its exit code, or 1000 + the signal that ended it.
    int Finish()
    {
        ended_ = true;
        if (go_ >= 0)
            ::close(go_);
        go_ = -1;
        return wait();
    }
    // Ends it at once, as a kill would.
    int Kill()
    {
        ended_ = true;
        ::kill(pid_, SIGKILL);
        if (go_ >= 0)
            ::close(go_);
        go_ = -1;
        return wait();
    }

private:
    int wait()
    {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
            return -1;
        return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    pid_t pid_ = -1;
    int go_ = -1;
    bool ended_ = false;
};

} // namespace morva::test
