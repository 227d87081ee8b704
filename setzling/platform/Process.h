#pragma once
#include <sys/types.h>

class Host;

// Starts argv[0] with PATH lookup and the null-ended arguments as they are; -1 when it cannot
// start.
pid_t StartCommand(const char* const* argv);
// Waits for the process while the window keeps handling its messages.
void WaitPumping(Host& host, pid_t pid);
void WaitPlain(pid_t pid);
