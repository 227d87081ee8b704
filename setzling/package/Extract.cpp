/*
 * Unpacks the package's cabinet into the temp folder through the FDI interface of a Cabinet.dll
 * loaded from the system folder. The Fdi* callbacks adapt POSIX descriptors: handles opened on the
 * package path are stored in Pkg.cabinetHandles so that seeks are shifted by cabinetOffset, and
 * reads are unscrambled when the package is scrambled. ExtractCabinet calls FDICopy twice, first
 * with Sizing set to sum the declared file sizes, check free space and fix the write allowance,
 * then to write the files, each of which is listed in Pkg.extractedFiles for later deletion.
 * LoadCabinetLibrary must have succeeded first, because the FDI function pointers are called
 * unchecked.
 */
#include "Extract.h"
#include "PackageInfo.h"
#include "Paths.h"
#include "Scramble.h"
#include "platform/Host.h"
#include "platform/System.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace {

// Filled by LoadCabinetLibrary; they stay valid only while cabinetLibraryLoaded is true.
FnFDICreate pFDICreate;
FnFDIIsCabinet pFDIIsCabinet;
FnFDICopy pFDICopy;
FnFDIDestroy pFDIDestroy;
ProgressFunction CurrentProgress;
// True only during the first FDICopy pass of ExtractCabinet; DeclaredBytes collects that pass's
// sizes.
bool Sizing;
unsigned long long DeclaredBytes;

void* FdiAlloc(unsigned long size) {
    return malloc(size);
}
void FdiFree(void* p) {
    free(p);
}

// Looking up -1 finds a free slot.
int CabinetSlot(int fd) {
    for (int i = 0; i < CabinetHandleSlots; ++i)
        if (Pkg.cabinetHandles[i] == fd)
            return i;
    return -1;
}

// A handle already stored is left as it is; with no free slot the handle stays unshifted. A new
// one is positioned at the cabinet start so that its first read sees the cabinet header.
void RememberCabinetHandle(int fd) {
    if (CabinetSlot(fd) >= 0)
        return;
    int slot = CabinetSlot(-1);
    if (slot < 0)
        return;
    Pkg.cabinetHandles[slot] = fd;
    lseek(fd, Pkg.cabinetOffset, SEEK_SET);
}

// MS-DOS date and time are local time.
bool DosToTime(unsigned short date, unsigned short time, struct timespec& out) {
    // Date 10863 gives year 21 + 80 (2001), month 3 - 1 and day 15; tm_isdst -1 lets mktime choose
    // summer or winter time.
    struct tm t = {};
    t.tm_year = (date >> 9) + 80;
    t.tm_mon = ((date >> 5) & 15) - 1;
    t.tm_mday = date & 31;
    t.tm_hour = time >> 11;
    t.tm_min = (time >> 5) & 63;
    t.tm_sec = (time & 31) * 2;
    t.tm_isdst = -1;
    // Month 0 or above 12 and day 0 are rejected rather than left to mktime's normalising.
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday == 0)
        return false;
    out.tv_sec = mktime(&t);
    out.tv_nsec = 0;
    return out.tv_sec != -1;
}

intptr_t CopyFile(FDINOTIFICATION* record) {
    // Returning 0 makes FDI skip the file, so the first pass writes nothing.
    if (Sizing) {
        DeclaredBytes += static_cast<unsigned long>(record->cb);
        return 0; // skip: only the sizes are wanted
    }
    if (CurrentProgress)
        CurrentProgress(record->psz1);
    char path[PathSize];
    // A name that does not yield an allowed path inside the temp folder aborts the copy with -1.
    if (!MakeSafeOutputPath(Pkg.tempFolder, record->psz1, path, PathSize))
        return -1;
    int fd = CreateOutputFile(Pkg.tempFolderHandle, path + strlen(Pkg.tempFolder));
    // Listed as soon as it exists, so that a file cut off by a failure is deleted too.
    if (fd >= 0 && Pkg.extractedCount < MaxListedFiles)
        memcpy(Pkg.extractedFiles[Pkg.extractedCount++], path, PathSize);
    return fd;
}

intptr_t CloseFileInfo(FDINOTIFICATION* record) {
    int fd = static_cast<int>(record->hf);
    // Access time is left unchanged; only the modification time takes the cabinet's date, and only
    // when that date is valid.
    struct timespec times[2] = {{0, UTIME_OMIT}, {}};
    if (DosToTime(record->date, record->time, times[1]))
        futimens(fd, times);
    // Of the kept attributes only read-only has a meaning here.
    struct stat st;
    // A read-only entry loses every write bit: mode 0644 becomes 0444.
    if ((record->attribs & 0x27 & 0x01) && fstat(fd, &st) == 0)
        fchmod(fd, st.st_mode & ~0222);
    FdiClose(fd);
    // 1 tells FDI to continue with the next file.
    return 1;
}

// Keeps room for the installer and the system besides the unpacked files, in proportion to the
// package: a fixed reserve would refuse small packages on small file systems.
bool RoomFor(unsigned long long bytes) {
    // If the file system cannot be queried, the check passes; otherwise 10 MiB of files need 10 +
    // 1 + 1 MiB free.
    struct statvfs fs;
    return fstatvfs(Pkg.tempFolderHandle, &fs) != 0 ||
           bytes + bytes / 10 + (1 << 20) <=
               static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
}

} // namespace

const char* FdiErrorText(int code) {
    // One block of texts instead of a pointer table keeps the launcher free of relocations.
    static const char texts[] =
        "unknown problem\0Cab not found\0Not a Cabinet\0Unknown Cab version\0"
        "Corrupt Cabinet\0Alloc failure\0Unbekanntes Kompressionsformat\0"
        "MDI failure\0Error writing target\0Reserve mismatch\0wrong cab\0"
        "user abort";
    const char* t = texts;
    // Codes 1 to 11 skip that many strings, so code 6 lands on "Unbekanntes Kompressionsformat"; 0
    // and anything out of range give "unknown problem".
    if (code > 0 && code <= 11)
        for (int i = 0; i < code; ++i)
            t += strlen(t) + 1;
    return t;
}

intptr_t FdiOpen(char* name, int flags, int mode) {
    int access = flags & FdiOpenWriteOnly ? O_WRONLY : flags & FdiOpenReadWrite ? O_RDWR : O_RDONLY;
    // Created files refuse to follow a final symbolic link.
    if (flags & FdiOpenCreate)
        access |= O_CREAT | O_TRUNC | O_NOFOLLOW;
    else if (flags & FdiOpenTruncate)
        access |= O_TRUNC;
    int fd = openat(AT_FDCWD, name, access | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // Every handle opened on the exact package path is treated as a cabinet handle, which is why
    // ExtractCabinet passes a folder and name that join back into that path.
    if (!strcmp(name, Pkg.packagePath))
        RememberCabinetHandle(fd);
    return fd;
}

unsigned FdiRead(intptr_t hf, void* buffer, unsigned count) {
    ssize_t n = read(static_cast<int>(hf), buffer, count);
    if (n <= 0)
        return n < 0 ? unsigned(-1) : 0;
    // When scrambled, every byte read through this callback is XORed with one key derived from the
    // package's total size, whichever handle it comes from.
    if (Pkg.scrambled) {
        unsigned char key = scramble::CabinetKey(Pkg.totalSize);
        unsigned char* p = static_cast<unsigned char*>(buffer);
        for (ssize_t i = 0; i < n; ++i)
            p[i] ^= key;
    }
    return unsigned(n);
}

unsigned FdiWrite(intptr_t hf, void* buffer, unsigned count) {
    // A cabinet never writes more than its entries declare; whatever does is refused.
    if (count > Pkg.writeAllowance) {
        Pkg.unpackTooLarge = true;
        return unsigned(-1);
    }
    ssize_t n = write(static_cast<int>(hf), buffer, count);
    if (n < 0)
        return unsigned(-1);
    Pkg.writeAllowance -= n;
    return unsigned(n);
}

int FdiClose(intptr_t hf) {
    // The slot is freed before closing, so a descriptor number reused later is not taken for a
    // cabinet handle.
    int slot = CabinetSlot(static_cast<int>(hf));
    if (slot >= 0)
        Pkg.cabinetHandles[slot] = -1;
    close(static_cast<int>(hf));
    return 0;
}

long FdiSeek(intptr_t hf, long distance, int origin) {
    // Cabinet handles see the cabinet as a file of its own that starts at cabinetOffset.
    long shift = CabinetSlot(static_cast<int>(hf)) >= 0 ? long(Pkg.cabinetOffset) : 0;
    off_t pos =
        lseek(static_cast<int>(hf), origin == SEEK_SET ? distance + shift : distance, origin);
    return pos < 0 ? -1 : long(pos) - shift;
}

intptr_t FdiNotify(FDINOTIFICATIONTYPE type, FDINOTIFICATION* record) {
    switch (type) {
    case fdintCOPY_FILE:
        return CopyFile(record);
    case fdintCLOSE_FILE_INFO:
        return CloseFileInfo(record);
    // Answering -1 aborts FDICopy for files that continue across cabinets; other notifications get
    // 0.
    case fdintPARTIAL_FILE:
    case fdintNEXT_CABINET:
        return -1;
    default:
        return 0;
    }
}

// Returns the library descriptor, or a negative reason code; the folder descriptor is always
// handed back for the caller to close.
int OpenCabinetLibrary(int& folder, struct stat& st) {
    folder = OpenPrivateFolder(Pkg.systemFolder, true);
    if (folder < 0)
        return errno == EPERM || errno == ENOTDIR ? LibraryUnsafe : NoSystemFolder;
    int lib = openat(folder, "Cabinet.dll", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lib < 0)
        return errno == ENOENT ? LibraryAbsent : LibraryUnsafe;
    if (fstat(lib, &st) == 0 && S_ISREG(st.st_mode) && OwnedSafely(st, true))
        return lib;
    close(lib);
    return LibraryUnsafe;
}

bool LoadCabinetLibrary() {
    if (Pkg.cabinetLibraryLoaded)
        return true;
    int folder;
    struct stat st;
    int lib = OpenCabinetLibrary(folder, st);
    // The folder descriptor is closed before the library result is checked, so it is closed on
    // every path.
    if (folder >= 0)
        close(folder);
    if (lib < 0)
        return false;
    // Loaded through the checked handle: the name may lead elsewhere by now.
    char path[32];
    (void)snprintf(path, sizeof path, "/proc/self/fd/%d", lib);
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    close(lib);
    if (!handle)
        return false;
    pFDICreate = reinterpret_cast<FnFDICreate>(dlsym(handle, "FDICreate"));
    pFDIIsCabinet = reinterpret_cast<FnFDIIsCabinet>(dlsym(handle, "FDIIsCabinet"));
    pFDICopy = reinterpret_cast<FnFDICopy>(dlsym(handle, "FDICopy"));
    pFDIDestroy = reinterpret_cast<FnFDIDestroy>(dlsym(handle, "FDIDestroy"));
    // Loading counts as successful only when all four entry points were found; otherwise the next
    // call loads again.
    Pkg.cabinetLibraryLoaded = pFDICreate && pFDIIsCabinet && pFDICopy && pFDIDestroy;
    return Pkg.cabinetLibraryLoaded;
}

void ExtractCabinet(Host& host, ProgressFunction progress) {
    // All slots start free, so no handle left from an earlier run is shifted.
    for (int& h : Pkg.cabinetHandles)
        h = -1;
    Pkg.extractedCount = 0;
    CurrentProgress = progress;
    ERF erf = {};
    int result = 0;
    HFDI fdi = pFDICreate(FdiAlloc, FdiFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek,
                          FdiCpu80386, &erf);
    if (!fdi) {
        // Result codes: 1 copy failed, 2 not a cabinet, 3 cannot open, 4 no FDI context, 5 not
        // enough space, 6 the second pass wrote past the allowance.
        result = 4;
    } else {
        intptr_t hf = FdiOpen(Pkg.packagePath, FdiOpenBinary | FdiOpenSequential, 0);
        FDICABINETINFO info;
        if (hf == -1) {
            result = 3;
        } else if (!pFDIIsCabinet(fdi, hf, &info)) {
            result = 2;
        } else {
            // "/a/b/pkg.exe" is split into folder "/a/b/" and name "pkg.exe"; FDICopy joins them
            // back into the package path, so FdiOpen recognises it.
            char folder[PathSize];
            memcpy(folder, Pkg.packagePath, PathSize);
            char* slash = strrchr(folder, '/');
            char* name = slash ? slash + 1 : folder;
            char* cabinet = Pkg.packagePath + (name - folder);
            *name = 0;
            // A first pass skips every file and adds up the sizes the cabinet declares.
            Sizing = true;
            DeclaredBytes = 0;
            bool listed = pFDICopy(fdi, cabinet, folder, 0, FdiNotify, nullptr, nullptr);
            Sizing = false;
            Pkg.writeAllowance = static_cast<long long>(DeclaredBytes);
            // No space check happens when the listing pass failed; that failure is reported as
            // result 1.
            Pkg.unpackTooLarge = listed && !RoomFor(DeclaredBytes);
            if (Pkg.unpackTooLarge)
                result = 5;
            else if (!listed || !pFDICopy(fdi, cabinet, folder, 0, FdiNotify, nullptr, nullptr))
                result = Pkg.unpackTooLarge ? 6 : 1;
        }
        if (hf != -1)
            FdiClose(hf);
        pFDIDestroy(fdi);
    }
    Pkg.extractionOk = result == 0;
    if (Pkg.extractionOk)
        return;
    // Result 4 falls through to the generic text; result 1 shows the text for the FDI error code
    // in erf.
    const char* text = result == 5   ? "Nicht genügend freier Speicherplatz zum Entpacken."
                       : result == 6 ? "Setup-Archiv ist beschädigt."
                       : result == 1 ? FdiErrorText(erf.erfOper)
                       : result == 2 ? FdiErrorText(FDIERROR_BAD_COMPR_TYPE)
                       : result == 3 ? "Kann Datei nicht öffnen .."
                                     : "Fehler beim Entpacken der Datei(en).";
    host.Message(text, "Fehler", MsgError);
    host.SetText(IdMessageArea, "Fehler beim Entpacken der Datei(en).");
}
