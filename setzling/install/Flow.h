#pragma once
#include "package/PackageInfo.h"

class Host;

// The whole launcher run; returns the exit code (0 in all own paths).
int RunLauncher(Host& host, const char* selfPath);
// The main window's handlers, called by the window.
void MainOnOpen();
void MainCommand(int id);
// An installer command as its arguments: the INF path (with its section where the command has
// one) stays one argument whatever it holds.
struct InstallerCommand {
    const char* argv[6]; // null-ended
    char path[PathSize + ShortTextSize + 32];
};
// Builds the installer commands; second.argv[0] is null when only one is run. False when a path
// does not fit.
bool BuildInstallerCommands(bool ntFamily, bool setupxPresent, InstallerCommand& first,
                            InstallerCommand& second);
void RunInstaller();

// Licence dialog texts.
extern const char LicenceCaption[];
extern const char LicenceInstruction[];
extern const char LicenceAgree[];
extern const char LicenceCancel[];
