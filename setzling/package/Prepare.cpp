#include "Prepare.h"
#include "Extract.h"
#include "PackageReader.h"
#include "Paths.h"
#include "Scramble.h"
#include "platform/Host.h"
#include "platform/System.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

PackageInfo Pkg;

namespace {

constexpr char ErrorCaption[] = "Fehler";
constexpr int CopyBufferSize = 41000;
unsigned char CopyBuffer[CopyBufferSize];

// Stored scrambled, like the original launchers did, so the text is not plain in the file.
struct BuiltinInfoText {
    unsigned char bytes[BuiltinInfoLength];
    constexpr BuiltinInfoText(const char (&plain)[BuiltinInfoLength + 1]) : bytes() {
        for (int i = 0; i < BuiltinInfoLength; ++i)
            bytes[i] = static_cast<unsigned char>(plain[i]);
        scramble::XorText(bytes, BuiltinInfoLength);
    }
};
constexpr BuiltinInfoText
    StoredInfo("Setzling Installationsprogramm, Version 4.0.\r\nInformationen:\r\n");

void UnscrambleBuiltinInfo() {
    char plain[BuiltinInfoLength];
    memcpy(plain, StoredInfo.bytes, BuiltinInfoLength);
    UnscrambleText(plain, BuiltinInfoLength);
    AnsiToUtf8(plain, BuiltinInfoLength, Pkg.builtinInfo);
}

// False, with no folder chosen, when the name does not fit; an empty system folder is one whose
// name did not fit.
bool ChooseTempFolder() {
    char temp[PathSize];
    GetTempFilesFolder(temp, PathSize);
    size_t n = strlen(temp);
    const char* base = temp;
    if (n <= 1 || strchr(temp, ' '))
        base = Pkg.systemFolder;
    else
        temp[n - 1] = 0;
    if (*base && Fits(snprintf(Pkg.tempFolder, PathSize, "%s/$Setzling.Tmp/", base), PathSize))
        return true;
    Pkg.tempFolder[0] = 0;
    return false;
}

bool WriteAll(int fd, const void* data, long count) {
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n <= 0)
            return false;
        p += n;
        count -= n;
    }
    return true;
}

// Writes the image under a name of this process and renames it into place only when complete, so
// that a full disk never leaves a cut library that later runs would load. False with errno.
bool WriteCabinetLibrary(int folder, int package) {
    char temp[32];
    (void)snprintf(temp, sizeof temp, "Cabinet.dll.%d", int(getpid()));
    // Left by a run that was killed: no process alive has this number.
    unlinkat(folder, temp, 0);
    int out = openat(folder, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    struct stat st;
    bool ok = ReadExactly(package, LauncherImageSize, CopyBuffer, LibraryImageSize) &&
              WriteAll(out, CopyBuffer, LibraryImageSize) && fstat(out, &st) == 0 &&
              st.st_size == LibraryImageSize;
    if (close(out) != 0)
        ok = false;
    if (ok && renameat(folder, temp, folder, "Cabinet.dll") == 0)
        return true;
    int error = errno;
    unlinkat(folder, temp, 0);
    errno = error;
    return false;
}

// Names what is refused and why, and that the installation ends.
void Refuse(Host& host, const char* what, const char* path, const char* reason,
            const char* detail) {
    char text[PathSize + 256]; // only shown: a cut text is harmless
    (void)snprintf(text, sizeof text, "%s %s%s%s.\r\nDie Installation wird abgebrochen.", what,
                   path, reason, detail);
    host.Message(text, ErrorCaption, MsgError);
}

constexpr char Unsafe[] =
    " ist ein Verweis, gehört einem anderen Benutzer oder ist für andere beschreibbar";

// Provides the library in the system folder: one of the right size is used as it is, a missing
// one is written, a cut one (also one a crash of the machine left cut) replaced if it is this
// user's. False after a message.
bool ProvideCabinetLibrary(Host& host, int package) {
    MakeFolders(Pkg.systemFolder);
    int folder;
    struct stat st;
    int lib = OpenCabinetLibrary(folder, st);
    if (lib >= 0)
        close(lib);
    const char* what = "Der Systemordner";
    const char* reason = " oder die Cabinet.dll darin";
    const char* detail = Unsafe;
    if ((lib >= 0 && st.st_size == LibraryImageSize) || lib == NoSystemFolder) {
        reason = nullptr; // without a folder loading fails and says so
    } else if (lib >= 0 && st.st_uid != geteuid()) {
        what = "Die Cabinet.dll im Systemordner";
        reason = " hat die falsche Größe und gehört einem anderen Benutzer";
        detail = "";
    } else if (lib != LibraryUnsafe) {
        what = "Die Cabinet.dll konnte nicht in den Systemordner";
        reason = WriteCabinetLibrary(folder, package) ? nullptr : " geschrieben werden: ";
        detail = strerror(errno);
    }
    if (folder >= 0)
        close(folder);
    if (reason)
        Refuse(host, what, Pkg.systemFolder, reason, detail);
    return !reason;
}

void Fail(Host& host, const char* text) {
    host.Message(text, ErrorCaption, MsgError);
}

} // namespace

void ResetPackageInfo() {
    free(Pkg.description);
    free(Pkg.licence);
    memset(&Pkg, 0, sizeof Pkg);
    Pkg.packageHandle = Pkg.tempFolderHandle = -1;
    for (int& h : Pkg.cabinetHandles)
        h = -1;
}

void JoinVolumes(Host& host) {
    char volume[PathSize];
    Pkg.volumeCounter = 0;
    memcpy(volume, Pkg.launcherPath, PathSize);
    int out = -1;
    if (Fits(snprintf(Pkg.packagePath, PathSize, "%sSetzling.pkg", Pkg.tempFolder), PathSize))
        out = CreateOutputFile(Pkg.tempFolderHandle, Pkg.packagePath + strlen(Pkg.tempFolder));
    else
        Pkg.packagePath[0] = 0; // never a cut name for the clean-up to delete
    if (out < 0)
        Pkg.errorFlag = true;
    long long joined = 0;
    size_t stem = strlen(volume) >= 3 ? strlen(volume) - 3 : 0;
    while (joined < Pkg.totalSize && !Pkg.errorFlag) {
        if (Pkg.volumeCounter > 0 &&
            !Fits(snprintf(volume + stem, PathSize - stem, "%03u", Pkg.volumeCounter),
                  PathSize - stem)) {
            Pkg.errorFlag = true;
            break;
        }
        int in = openat(AT_FDCWD, volume, O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            // Only shown: a cut text is harmless.
            char text[64];
            (void)snprintf(text, sizeof text, "Setup benötigt die Diskette Nr.%u..",
                           Pkg.volumeCounter + 1u);
            if (host.Message(text, Pkg.title, MsgOkCancel | MsgInformation) == AnswerCancel)
                Pkg.errorFlag = true;
            continue;
        }
        long long copied = 0;
        for (ssize_t n; (n = read(in, CopyBuffer, CopyBufferSize)) > 0; copied += n) {
            if (!WriteAll(out, CopyBuffer, n)) {
                Pkg.errorFlag = true;
                break;
            }
        }
        close(in);
        joined += copied;
        // An empty volume or a set longer than the counter can name would loop for ever.
        if (copied == 0 || Pkg.volumeCounter == 255)
            Pkg.errorFlag = true;
        ++Pkg.volumeCounter;
    }
    if (out >= 0)
        close(out);
}

bool PreparePackage(Host& host, const char* selfPath) {
    ResetPackageInfo();
    // A launcher name that does not fit cannot be opened, cut short it could name another file.
    bool selfFits = Fits(snprintf(Pkg.launcherPath, PathSize, "%s", selfPath), PathSize);
    memcpy(Pkg.packagePath, Pkg.launcherPath, PathSize);
    UnscrambleBuiltinInfo();
    if (!getcwd(Pkg.savedCurrentFolder, PathSize))
        Pkg.savedCurrentFolder[0] = 0;
    GetSystemFolder(Pkg.systemFolder, PathSize);
    bool tempFits = ChooseTempFolder();

    int fd = selfFits ? openat(AT_FDCWD, Pkg.packagePath, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        host.Message(Pkg.packagePath, "Kann Datei nicht öffnen ..", MsgError);
        return false;
    }
    int read = ReadFixedHeader(fd, Pkg);
    bool ok = read != ReadNoPackage;
    if (read == ReadOk && Pkg.requireAdmin && !host.IsAdministrator()) {
        Fail(host, "Dieses Programm darf nur vom System-Administrator installiert werden.");
        ok = false;
    }
    if (!ok) {
        close(fd);
        return false;
    }
    struct stat st;
    long long fileSize = fstat(fd, &st) == 0 ? st.st_size : 0;
    // A header or texts reaching past the end mean a cut file, like a wrong size does.
    if (read != ReadOk || ReadTexts(fd, fileSize, Pkg) != ReadOk ||
        (!Pkg.multiVolume && fileSize != Pkg.totalSize)) {
        Fail(host,
             "Dateigröße inkorrekt - bitte versuchen Sie, dieses Programm nochmals downzuloaden.");
        close(fd);
        host.Terminate(0);
        return false;
    }
    // The installer gets the script's name below the temporary folder: a folder part could
    // point it anywhere.
    if (!PlainFileName(Pkg.infName)) {
        Fail(host, "Setup-Archiv ist beschädigt.");
        close(fd);
        return false;
    }
    Pkg.cabinetOffset = CabinetOffset(Pkg);
    bool provided = ProvideCabinetLibrary(host, fd);
    close(fd);
    if (!provided)
        return false;

    // A folder name too long to hold fails like one too long to make.
    if (!tempFits) {
        RuntimeError(host, ENAMETOOLONG);
        return false;
    }
    ForceFolder(host, Pkg.tempFolder);
    Pkg.tempFolderHandle = OpenPrivateFolder(Pkg.tempFolder);
    if (Pkg.tempFolderHandle < 0) {
        Pkg.tempFolderRefused = true;
        Refuse(host, "Der temporäre Ordner", Pkg.tempFolder, "", Unsafe);
        return false;
    }
    // The folder's name is fixed: a second launcher would unpack into and delete our files.
    if (flock(Pkg.tempFolderHandle, LOCK_EX | LOCK_NB) != 0) {
        Pkg.tempFolderRefused = true;
        Fail(host, "Ein anderes Setup läuft bereits. Bitte warten Sie, bis es beendet ist.");
        return false;
    }
    if (Pkg.multiVolume)
        JoinVolumes(host);
    if (!LoadCabinetLibrary()) {
        Pkg.errorFlag = true;
        Fail(host, "Cabinet.dll konnte nicht geladen werden!");
        return false;
    }
    if (Pkg.errorFlag) {
        Fail(host, "Setup-Archiv konnte nicht erfolgreich erstellt werden.");
        return false;
    }
    Pkg.packageHandle = openat(AT_FDCWD, Pkg.packagePath, O_RDONLY | O_CLOEXEC);
    if (Pkg.packageHandle < 0)
        Pkg.errorFlag = true;
    return !Pkg.errorFlag;
}
