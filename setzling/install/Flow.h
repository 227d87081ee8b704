#pragma once
class Host;

// The whole launcher run; returns the exit code (0 in all own paths).
int RunLauncher(Host& host, const char* selfPath);
// The main window's handlers, called by the window.
void MainOnOpen();
void MainCommand(int id);
// Builds the installer command lines; second is empty when only one is run.
void BuildInstallerCommands(bool ntFamily, bool setupxPresent, char* first, char* second, int size);
void RunInstaller();

// Licence dialog texts.
extern const char LicenceCaption[];
extern const char LicenceInstruction[];
extern const char LicenceAgree[];
extern const char LicenceCancel[];
