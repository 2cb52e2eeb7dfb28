// peak_memory.cpp -- runs a command and tells its peak memory, the command's own.
//
// Usage: peak_memory COMMAND [ARG ...]
// A child forked from a large program (Python) and exec'd keeps the forked
// image's size in its peak; forked from this small one, the peak is the
// command's. Prints "peak_rss_kib N" on stderr after the command ends and
// exits with its status (128 + signal when a signal ended it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_memory COMMAND [ARG ...]\n");
        return 2;
    }
    pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) return 127;
    std::fprintf(stderr, "peak_rss_kib %ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
