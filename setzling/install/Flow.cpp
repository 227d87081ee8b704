/*
 * Runs the launcher's visible flow: RunLauncher stores the host, prepares the package, runs the
 * main window and cleans up afterwards. The window calls MainOnOpen once and MainCommand for each
 * button; Button1 starts Install, which shows the licence, unpacks the cabinet with on-screen
 * progress, then runs the INF installer. Started and Finished divide the run into idle, busy and
 * done: while busy, both buttons are ignored. Closing always goes through CloseMainWindow, which
 * deletes each file listed as extracted before ending the window.
 */
#include "Flow.h"
#include "package/Extract.h"
#include "package/PackageInfo.h"
#include "package/Paths.h"
#include "package/Prepare.h"
#include "platform/Host.h"
#include "platform/Process.h"
#include "platform/System.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

const char LicenceCaption[] = "Lizenzvereinbarung";
const char LicenceInstruction[] = "Um mit der Installation fortzufahren, müssen Sie allen Punkten "
                                  "der Lizenzvereinbarung\r\nzustimmen.";
const char LicenceAgree[] = "Ich stimme zu";
const char LicenceCancel[] = "&Abbrechen";

namespace {

// Set by RunLauncher; every handler here dereferences it, so none may run before it.
Host* TheHost;
bool Started;
bool Button1Removed;
bool Finished;

// Called by ExtractCabinet for each file; pumping messages keeps the window repainting during the
// unpacking loop.
void ShowProgress(const char* name) {
    // Only shown: a cut text is harmless.
    char text[PathSize + 32];
    (void)snprintf(text, sizeof text, "\r\n\r\n\r\n\r\n  Entpacke: %s", name);
    TheHost->SetText(IdMessageArea, text);
    TheHost->PumpMessages();
}

void ChangeFolder(const char* folder) {
    if (chdir(folder) != 0)
        RuntimeError(*TheHost, errno);
}

// Each name is handed to RemoveOutputFile relative to the temp folder handle, by skipping the temp
// folder prefix stored in the list.
void CloseMainWindow() {
    for (int i = 0; i < Pkg.extractedCount; ++i) {
        // Removing cuts the name apart; the entry itself is still shown below.
        char entry[PathSize];
        memcpy(entry, Pkg.extractedFiles[i], PathSize);
        RemoveOutputFile(Pkg.tempFolderHandle, entry + strlen(Pkg.tempFolder));
        char text[PathSize + 16]; // only shown
        (void)snprintf(text, sizeof text, "\r\n\r\n\r\n\r\nLösche %s", Pkg.extractedFiles[i]);
        TheHost->SetText(IdMessageArea, text);
        TheHost->PumpMessages();
    }
    TheHost->EndMainWindow(2);
}

void Install() {
    // A refused or cancelled licence returns with Started still false, so Install can be pressed
    // again.
    if (Pkg.licenceLength != 0 && TheHost->RunLicenceDialog(Pkg.licence ? Pkg.licence : "") != 1)
        return;
    Started = true;
    TheHost->EnableControl(IdButton1, false);
    TheHost->EnableControl(IdButton2, false);
    // With hideInfo, Button1 is removed for good; Button1Removed stops later calls from touching
    // it.
    if (Pkg.hideInfo) {
        TheHost->RemoveControl(IdButton1);
        Button1Removed = true;
    }
    ExtractCabinet(*TheHost, ShowProgress);
    if (!Pkg.extractionOk) {
        // What an oversized cabinet wrote goes at once; other failures keep their files.
        if (Pkg.unpackTooLarge)
            CloseMainWindow();
        else
            TheHost->EndMainWindow(1);
        return;
    }
    TheHost->SetText(IdMessageArea, "\r\n\r\n\r\nSetup aktualisiert Ihr System:\r\n\r\n"
                                    "Aktualisiere Systemeinstellungen ...");
    RunInstaller();
    Finished = true;
    // Interactive packages wait for the user's OK; the others close right away, deleting the
    // unpacked files.
    if (Pkg.interactive) {
        TheHost->SetText(IdButton2, "&Ok");
        TheHost->SetText(IdMessageArea, "\r\n\r\n\r\n\r\nBitte klicken Sie nach der Installation "
                                        "auf \"OK\",\r\num dieses Fenster zu schließen.");
        if (!Button1Removed)
            TheHost->SetText(IdButton1, "&Info");
    } else {
        CloseMainWindow();
    }
    TheHost->EnableControl(IdButton2, true);
    if (!Button1Removed)
        TheHost->EnableControl(IdButton1, true);
}

// The package handle is not closed when errorFlag is set; a multi-volume package file is deleted
// unless it is the launcher itself.
void CleanUp() {
    if (!Pkg.errorFlag && Pkg.packageHandle >= 0 && close(Pkg.packageHandle) != 0)
        TheHost->Message("Kann Datei nicht schließen ..", "Fehler", MsgError);
    Pkg.packageHandle = -1;
    if (Pkg.multiVolume && strcmp(Pkg.packagePath, Pkg.launcherPath) != 0)
        unlinkat(AT_FDCWD, Pkg.packagePath, 0);
    // rmdir only succeeds on an empty folder, so files that are still listed keep it in place.
    if (!Pkg.tempFolderRefused && Pkg.tempFolder[0])
        unlinkat(AT_FDCWD, Pkg.tempFolder, AT_REMOVEDIR);
    // Closing the folder ends its lock, only after the folder is gone.
    if (Pkg.tempFolderHandle >= 0)
        close(Pkg.tempFolderHandle);
    Pkg.tempFolderHandle = -1;
}

} // namespace

void MainOnOpen() {
    if (Pkg.title[0])
        TheHost->SetText(IdCaption, Pkg.title);
    TheHost->SetText(IdButton1, "&Installieren");
    TheHost->SetText(IdButton2, "&Schließen");
    TheHost->SetText(IdMessageArea, Pkg.description ? Pkg.description : "");
    // A package with neither description text nor interaction starts installing by itself.
    if (Pkg.descriptionLength == 0 && !Pkg.interactive)
        TheHost->PressButton(IdButton1);
}

void MainCommand(int id) {
    if (id == IdButton2) {
        // While unpacking or installing the buttons are off; close requests wait too.
        if (!Started || Finished)
            CloseMainWindow();
        return;
    }
    if (id != IdButton1)
        return;
    // Presses during unpacking or installing are ignored; after the run Button1 shows the
    // information text, or with hideInfo acts as Close.
    if (Started && !Finished)
        return;
    if (Started && !Pkg.hideInfo) {
        char text[sizeof Pkg.builtinInfo + sizeof Pkg.infoText]; // room for both
        (void)snprintf(text, sizeof text, "%s%s", Pkg.builtinInfo, Pkg.infoText);
        TheHost->Message(text, "License Information", MsgOk | MsgInformation);
    } else if (Started) {
        MainCommand(IdButton2);
    } else {
        Install();
    }
}

// With advpack both commands are built: "/t/" and "s.inf" give "/t/s.inf,DefaultInstall2.ntx86" on
// the NT family, plus a second "DefaultInstallX" run; otherwise one command is built, using setupx
// when it is present.
bool BuildInstallerCommands(bool ntFamily, bool setupxPresent, InstallerCommand& first,
                            InstallerCommand& second) {
    const int size = sizeof first.path;
    second.argv[0] = nullptr;
    if (Pkg.useAdvpack) {
        first.argv[0] = second.argv[0] = "rundll32.exe";
        first.argv[1] = second.argv[1] = "advpack,LaunchINFSection";
        first.argv[2] = first.path;
        second.argv[2] = second.path;
        first.argv[3] = second.argv[3] = nullptr;
        return Fits(snprintf(first.path, size, "%s%s,DefaultInstall2%s", Pkg.tempFolder,
                             Pkg.infName, ntFamily ? ".ntx86" : ""),
                    size) &&
               Fits(
                   snprintf(second.path, size, "%s%s,DefaultInstallX", Pkg.tempFolder, Pkg.infName),
                   size);
    }
    first.argv[0] = setupxPresent ? "rundll.exe" : "rundll32.exe";
    first.argv[1] = setupxPresent ? "setupx.dll,InstallHinfSection" : "setupapi,InstallHinfSection";
    first.argv[2] = "DefaultInstall";
    first.argv[3] = "132";
    first.argv[4] = first.path;
    first.argv[5] = nullptr;
    return Fits(snprintf(first.path, size, "%s%s", Pkg.tempFolder, Pkg.infName), size);
}

void RunInstaller() {
    InstallerCommand first, second;
    char setupx[PathSize];
    // A command that does not fit fails like one that cannot start.
    bool built =
        Fits(snprintf(setupx, sizeof setupx, "%s/SetupX.dll", Pkg.systemFolder), sizeof setupx) &&
        BuildInstallerCommands(true, PathExists(setupx), first, second);
    // The installer runs with the temp folder as its working directory, even when building failed;
    // the saved folder is restored after both commands.
    ChangeFolder(Pkg.tempFolder);
    pid_t pid = built ? StartCommand(first.argv) : -1;
    if (pid < 0) {
        TheHost->Message("Fehler beim Initialisieren der Installation.", "Fehler", MsgError);
    } else {
        // The first command is awaited with message pumping, the second one without.
        WaitPumping(*TheHost, pid);
    }
    if (built && second.argv[0]) {
        pid = StartCommand(second.argv);
        if (pid >= 0)
            WaitPlain(pid);
    }
    ChangeFolder(Pkg.savedCurrentFolder);
}

int RunLauncher(Host& host, const char* selfPath) {
    TheHost = &host;
    Started = Button1Removed = Finished = false;
    // CleanUp runs whether or not preparation succeeded, and the exit code is always 0.
    if (PreparePackage(host, selfPath))
        host.RunMainWindow();
    CleanUp();
    return 0;
}
