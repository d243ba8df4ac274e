// The yardstick's clock for programs that end by themselves (GNU as in the Translate script):
//   run_time COMMAND [ARGUMENTS...]
// runs the command with its output thrown away and prints the milliseconds from just before it is
// started to the moment its end is reaped, nothing else counted, and the processor time it used
// (user and system, in milliseconds), which a busy machine disturbs less. A command that cannot
// start or ends with a failure is reported, and run_time fails.
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_time COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
    int status = 0;
    rusage used{};
    if (error == 0)
        wait4(child, &status, 0, &used);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "run_time: cannot start %s\n", argv[1]);
        return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "run_time: %s failed\n", argv[1]);
        return 1;
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    std::printf("%.2f %.2f\n", double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6,
                ms(used.ru_utime) + ms(used.ru_stime));
    return 0;
}
