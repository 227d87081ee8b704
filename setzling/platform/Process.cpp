#include "Process.h"
#include "Host.h"

#include <errno.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t StartCommand(const char* commandLine) {
    char buf[2048];
    char* argv[64];
    int argc = 0;
    strncpy(buf, commandLine, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    for (char* token = strtok(buf, " "); token && argc < 63; token = strtok(nullptr, " "))
        argv[argc++] = token;
    argv[argc] = nullptr;
    pid_t pid;
    if (argc == 0 || posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return -1;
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
