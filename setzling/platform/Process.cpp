#include "Process.h"
#include "Host.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t StartCommand(const char* const* argv) {
    pid_t pid;
    if (!argv[0] ||
        posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    return pid;
}

void WaitPumping(Host& host, pid_t pid) {
    // A short sleep between polls keeps the window responsive without spinning a core.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        host.PumpMessages();
        usleep(5000);
    }
}

void WaitPlain(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}
