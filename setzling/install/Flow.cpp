#include "Flow.h"
#include "package/Extract.h"
#include "package/PackageInfo.h"
#include "package/Paths.h"
#include "package/Prepare.h"
#include "platform/Host.h"
#include "platform/Process.h"

#include <errno.h>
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

Host* TheHost;
bool Started;
bool Button1Removed;
bool Finished;

void ShowProgress(const char* name) {
    char text[PathSize + 32];
    snprintf(text, sizeof text, "\r\n\r\n\r\n\r\n  Entpacke: %s", name);
    TheHost->SetText(IdMessageArea, text);
    TheHost->PumpMessages();
}

void ChangeFolder(const char* folder) {
    if (chdir(folder) == 0) return;
    int error = errno;
    char text[96];
    snprintf(text, sizeof text, "Runtime error %d: %s", error, strerror(error));
    TheHost->Message(text, "Error", MsgError);
    TheHost->Terminate(error);
}

void CloseMainWindow() {
    for (int i = 0; i < Pkg.extractedCount; ++i) {
        char relative[PathSize];
        snprintf(relative, sizeof relative, "%s", Pkg.extractedFiles[i] + strlen(Pkg.tempFolder));
        RemoveOutputFile(Pkg.tempFolderHandle, relative);
        char text[PathSize + 16];
        snprintf(text, sizeof text, "\r\n\r\n\r\n\r\nLösche %s", Pkg.extractedFiles[i]);
        TheHost->SetText(IdMessageArea, text);
        TheHost->PumpMessages();
    }
    TheHost->EndMainWindow(2);
}

void Install() {
    if (Pkg.licenceLength != 0 && TheHost->RunLicenceDialog(Pkg.licence ? Pkg.licence : "") != 1)
        return;
    Started = true;
    TheHost->EnableControl(IdButton1, false);
    TheHost->EnableControl(IdButton2, false);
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
    if (Pkg.interactive) {
        TheHost->SetText(IdButton2, "&Ok");
        TheHost->SetText(IdMessageArea, "\r\n\r\n\r\n\r\nBitte klicken Sie nach der Installation "
                                        "auf \"OK\",\r\num dieses Fenster zu schließen.");
        if (!Button1Removed) TheHost->SetText(IdButton1, "&Info");
    } else {
        CloseMainWindow();
    }
    TheHost->EnableControl(IdButton2, true);
    if (!Button1Removed) TheHost->EnableControl(IdButton1, true);
}

void CleanUp() {
    if (!Pkg.errorFlag && Pkg.packageHandle >= 0 && close(Pkg.packageHandle) != 0)
        TheHost->Message("Kann Datei nicht schließen ..", "Fehler", MsgError);
    Pkg.packageHandle = -1;
    if (Pkg.multiVolume && strcmp(Pkg.packagePath, Pkg.launcherPath) != 0) unlink(Pkg.packagePath);
    if (!Pkg.tempFolderRefused && Pkg.tempFolder[0]) rmdir(Pkg.tempFolder);
    // Closing the folder ends its lock, only after the folder is gone.
    if (Pkg.tempFolderHandle >= 0) close(Pkg.tempFolderHandle);
    Pkg.tempFolderHandle = -1;
}

} // namespace

void MainOnOpen() {
    if (Pkg.title[0]) TheHost->SetText(IdCaption, Pkg.title);
    TheHost->SetText(IdButton1, "&Installieren");
    TheHost->SetText(IdButton2, "&Schließen");
    TheHost->SetText(IdMessageArea, Pkg.description ? Pkg.description : "");
    if (Pkg.descriptionLength == 0 && !Pkg.interactive) TheHost->PressButton(IdButton1);
}

void MainCommand(int id) {
    if (id == IdButton2) {
        // While unpacking or installing the buttons are off; close requests wait too.
        if (!Started || Finished) CloseMainWindow();
        return;
    }
    if (id != IdButton1) return;
    if (Started && !Finished) return;
    if (Started && !Pkg.hideInfo) {
        char text[sizeof Pkg.builtinInfo + sizeof Pkg.infoText];
        snprintf(text, sizeof text, "%s%s", Pkg.builtinInfo, Pkg.infoText);
        TheHost->Message(text, "License Information", MsgOk | MsgInformation);
    } else if (Started) {
        MainCommand(IdButton2);
    } else {
        Install();
    }
}

void BuildInstallerCommands(bool ntFamily, bool setupxPresent, char* first, char* second,
                            int size) {
    second[0] = 0;
    if (Pkg.useAdvpack) {
        snprintf(first, size, "rundll32.exe advpack,LaunchINFSection %s%s,DefaultInstall2%s",
                 Pkg.tempFolder, Pkg.infName, ntFamily ? ".ntx86" : "");
        snprintf(second, size, "rundll32.exe advpack,LaunchINFSection %s%s,DefaultInstallX",
                 Pkg.tempFolder, Pkg.infName);
    } else {
        snprintf(first, size, "%s,InstallHinfSection DefaultInstall 132 %s%s",
                 setupxPresent ? "rundll.exe setupx.dll" : "rundll32.exe setupapi", Pkg.tempFolder,
                 Pkg.infName);
    }
}

void RunInstaller() {
    char first[2 * PathSize], second[2 * PathSize], setupx[PathSize];
    snprintf(setupx, sizeof setupx, "%s/SetupX.dll", Pkg.systemFolder);
    BuildInstallerCommands(true, PathExists(setupx), first, second, sizeof first);
    ChangeFolder(Pkg.tempFolder);
    pid_t pid = StartCommand(first);
    if (pid < 0) {
        TheHost->Message("Fehler beim Initialisieren der Installation.", "Fehler", MsgError);
    } else {
        WaitPumping(*TheHost, pid);
    }
    if (second[0]) {
        pid = StartCommand(second);
        if (pid >= 0) WaitPlain(pid);
    }
    ChangeFolder(Pkg.savedCurrentFolder);
}

int RunLauncher(Host& host, const char* selfPath) {
    TheHost = &host;
    Started = Button1Removed = Finished = false;
    if (PreparePackage(host, selfPath)) host.RunMainWindow();
    CleanUp();
    return 0;
}
