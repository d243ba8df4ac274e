#pragma once
// A child process run under the test's watch (ptrace): it is stopped at each call it makes that
// can change a file (opening one to write or make it, a write, a rename, a link, an unlink, an
// extended attribute, a mode, an owner, a size, a flush), before the call is made, and the test
// decides there: let it go on (after doing something of its own meanwhile), kill it, as a crash
// or a power cut would at that point, or refuse the call (it fails with EPERM, not made), as a file
// system that cannot do it (a second name of a file, on one without hard links) refuses it. What the child leaves is then looked at by the test.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morva::test {

enum class AtStep { GoOn, Kill, Refuse };

namespace steps {

// Whether the call (its number and first arguments, x86-64) can change a file.
inline bool ChangesAFile(const user_regs_struct& call)
{
    const auto writes = [](unsigned long long flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; };
    switch (call.orig_rax) {
    case SYS_open:
        return writes(call.rsi);
    case SYS_openat:
        return writes(call.rdx);
    case SYS_creat: case SYS_write: case SYS_pwrite64: case SYS_writev: case SYS_pwritev: case SYS_pwritev2:
    case SYS_rename: case SYS_renameat: case SYS_renameat2: case SYS_link: case SYS_linkat: case SYS_unlink:
    case SYS_unlinkat: case SYS_setxattr: case SYS_lsetxattr: case SYS_fsetxattr: case SYS_removexattr:
    case SYS_fremovexattr: case SYS_chmod: case SYS_fchmod: case SYS_fchmodat: case SYS_chown: case SYS_fchown:
    case SYS_lchown: case SYS_fchownat: case SYS_truncate: case SYS_ftruncate: case SYS_fallocate: case SYS_fsync:
    case SYS_fdatasync: case SYS_mkdir: case SYS_mkdirat: case SYS_copy_file_range: case SYS_sendfile:
        return true;
    default:
        return false;
    }
}

} // namespace steps

// Runs `body` in a child process; `at` is asked at each call that can change a file, with the
// step's number (1, 2 ...), the system call's number and the child. How the child ended: its exit
// code, or 1000 + the signal that ended it (1000 + SIGKILL when the test killed it).
inline int RunStepByStep(const std::function<int()>& body,
                         const std::function<AtStep(int step, long call, pid_t child)>& at)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::_exit(body());
    }
    if (child < 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return -1;
    // Only the child's own thread is watched (the work the tests step through runs on it), and only
    // the child is waited for: other children of the test are not taken.
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(long(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
    bool entering = false; // between a call's entry and its return
    bool refused = false;  // the call entered was refused: it returns EPERM
    int step = 0;
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(signal)));
        signal = 0;
        if (::waitpid(child, &status, __WALL) != child)
            return -1;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
        if (!WIFSTOPPED(status))
            continue;
        const int stop = WSTOPSIG(status);
        if (stop == (SIGTRAP | 0x80)) {
            entering = !entering;
            user_regs_struct call {};
            if (::ptrace(PTRACE_GETREGS, child, nullptr, &call) != 0)
                continue;
            if (!entering) {
                if (refused) {
                    call.rax = static_cast<unsigned long long>(-EPERM);
                    ::ptrace(PTRACE_SETREGS, child, nullptr, &call);
                    refused = false;
                }
                continue;
            }
            if (!steps::ChangesAFile(call))
                continue;
            const AtStep next = at(++step, long(call.orig_rax), child);
            if (next == AtStep::Refuse) {
                // No call is made; its return is set on the way out.
                call.orig_rax = static_cast<unsigned long long>(-1);
                refused = ::ptrace(PTRACE_SETREGS, child, nullptr, &call) == 0;
                continue;
            }
            if (next == AtStep::Kill) {
                ::kill(child, SIGKILL);
                while (::waitpid(child, &status, __WALL) == child && !WIFEXITED(status) && !WIFSIGNALED(status)) {
                }
                return 1000 + SIGKILL;
            }
            continue;
        }
        // A signal for the child: handed on.
        if (stop != SIGTRAP)
            signal = stop;
    }
}

// Runs `body` in a child process killed at its `step`th call that can change a file: 1000 + SIGKILL
// when it was killed there, its exit code when it ended before.
inline int KilledAtStep(int step, const std::function<int()>& body)
{
    return RunStepByStep(body, [&](int now, long, pid_t) { return now == step ? AtStep::Kill : AtStep::GoOn; });
}

} // namespace morva::test
