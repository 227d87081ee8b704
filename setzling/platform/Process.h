#pragma once
#include <sys/types.h>

class Host;

// Splits the command line at blanks and starts it with PATH lookup; -1 when it cannot start.
pid_t StartCommand(const char* commandLine);
// Waits for the process while the window keeps handling its messages.
void WaitPumping(Host& host, pid_t pid);
void WaitPlain(pid_t pid);
