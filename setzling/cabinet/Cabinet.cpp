// "Cabinet.dll": the four FDI entry points on top of libmspack. All file access goes through the
// caller's callbacks, so offset-shifting and unscrambling callbacks work unchanged.
#include "package/Fdi.h"

#include <mspack.h>
#include <string.h>

// Gives the four entry points C linkage and default visibility, so that a lookup by the plain
// names "FDICreate", "FDIIsCabinet", "FDICopy" and "FDIDestroy" (as LoadCabinetLibrary does with
// dlsym) finds them.
#define FDI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Context;

// A libmspack file is one of the caller's handles.
struct CallbackFile {
    // The caller's handle; -1 is never stored here, because SysOpen frees the record instead.
    intptr_t hf;
    bool owned; // false for output files, whose handles belong to the notification callback
};

// Per-FDI state: the caller's seven callbacks and error record, the libmspack system table built
// from the Sys* adapters, and the decompressor that owns that table.
struct Context {
    PFNALLOC alloc;
    PFNFREE release;
    PFNOPEN open;
    PFNREAD read;
    PFNWRITE write;
    PFNCLOSE close;
    PFNSEEK seek;
    ERF* erf;
    mspack_system system;
    mscab_decompressor* decompressor;
    // Handle that the fdintCOPY_FILE notification returned; ExtractOne sets it right before
    // extract, and the next write-mode SysOpen takes it in place of a file name.
    intptr_t pendingOutput;
};

// libmspack passes no system to the file callbacks and hands copies of the system to its
// decoders, so every callback reaches the context through this pointer, set by every entry point
// (FDI contexts are used from one thread).
Context* Active;

// Read-mode opens go to the caller's open with the path that FDICopy built; write-mode opens
// ignore the name and wrap pendingOutput, so closing them leaves the handle to the notification
// callback.
mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
    Context* c = Active;
    CallbackFile* f = static_cast<CallbackFile*>(c->alloc(sizeof(CallbackFile)));
    if (!f)
        return nullptr;
    if (mode == MSPACK_SYS_OPEN_WRITE) {
        f->hf = c->pendingOutput;
        f->owned = false;
    } else {
        f->hf = c->open(const_cast<char*>(filename), FdiOpenBinary | FdiOpenSequential, 0);
        f->owned = true;
    }
    if (f->hf == -1) {
        c->release(f);
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(f);
}

CallbackFile* FileOf(mspack_file* file) {
    return reinterpret_cast<CallbackFile*>(file);
}

int SysRead(mspack_file* file, void* buffer, int bytes);
int SysWrite(mspack_file* file, void* buffer, int bytes);
int SysSeek(mspack_file* file, off_t offset, int mode);
off_t SysTell(mspack_file* file);

// libmspack's diagnostic messages are dropped.
void SysMessage(mspack_file*, const char*, ...) {}
void* SysAlloc(mspack_system*, size_t bytes) {
    return Active->alloc(bytes);
}
void SysFree(void* p);
// libmspack's copy takes the source first, memmove the destination first; memmove also tolerates
// overlap.
void SysCopy(void* src, void* dst, size_t bytes) {
    memmove(dst, src, bytes);
}

// Null is filtered out here, so the caller's free callback never receives it.
void SysFree(void* p) {
    if (p)
        Active->release(p);
}

// Only handles that SysOpen opened itself are closed; the wrapper record is freed in every case.
void SysCloseFile(mspack_file* file) {
    CallbackFile* f = FileOf(file);
    if (f->owned)
        Active->close(f->hf);
    Active->release(f);
}

// The FDI callbacks report failure as unsigned -1; this maps it back to the int -1 that libmspack
// checks for.
int SysRead(mspack_file* file, void* buffer, int bytes) {
    unsigned n = Active->read(FileOf(file)->hf, buffer, unsigned(bytes));
    return n == unsigned(-1) ? -1 : int(n);
}

int SysWrite(mspack_file* file, void* buffer, int bytes) {
    unsigned n = Active->write(FileOf(file)->hf, buffer, unsigned(bytes));
    return n == unsigned(-1) ? -1 : int(n);
}

// Maps libmspack's modes onto origins 0, 1 and 2, the values FdiSeek hands straight to lseek as
// SEEK_SET, SEEK_CUR and SEEK_END; libmspack wants 0 on success, not the new position.
int SysSeek(mspack_file* file, off_t offset, int mode) {
    int origin = mode == MSPACK_SYS_SEEK_START ? 0 : mode == MSPACK_SYS_SEEK_CUR ? 1 : 2;
    return Active->seek(FileOf(file)->hf, long(offset), origin) == -1 ? -1 : 0;
}

// A zero move from the current position returns that position.
off_t SysTell(mspack_file* file) {
    return Active->seek(FileOf(file)->hf, 0, 1);
}

// Records the FDI error code in the caller's ERF when there is one and always returns 0, so
// callers can write "return Fail(...)" as a false FDIBOOL.
FDIBOOL Fail(Context* c, int code) {
    if (c->erf) {
        c->erf->erfOper = code;
        c->erf->erfType = 0;
        c->erf->fError = 1;
    }
    return 0;
}

// Any libmspack error not listed, including read and decrunch errors, is reported as a corrupt
// cabinet.
int FdiErrorOf(int mspackError) {
    switch (mspackError) {
    case MSPACK_ERR_OPEN:
        return FDIERROR_CABINET_NOT_FOUND;
    case MSPACK_ERR_SIGNATURE:
        return FDIERROR_NOT_A_CABINET;
    case MSPACK_ERR_NOMEMORY:
        return FDIERROR_ALLOC_FAIL;
    case MSPACK_ERR_WRITE:
        return FDIERROR_TARGET_FILE;
    default:
        return FDIERROR_CORRUPT_CABINET;
    }
}

// Packs the date in MS-DOS form: 15 March 2001 gives (21 << 9) | (3 << 5) | 15 = 10863.
unsigned short DosDate(const mscabd_file* f) {
    return static_cast<unsigned short>(((f->date_y - 1980) << 9) | (f->date_m << 5) | f->date_d);
}

// Seconds have two-second resolution: 13:45:30 gives (13 << 11) | (45 << 5) | 15 = 28079.
unsigned short DosTime(const mscabd_file* f) {
    return static_cast<unsigned short>((f->time_h << 11) | (f->time_m << 5) | (f->time_s / 2));
}

// Little-endian: starting from the last byte, each step shifts in one lower byte, so the bytes
// 0x34 0x12 give 0x1234.
unsigned ReadLe(const unsigned char* p, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// libmspack reports a window size it cannot use as a failed allocation; to FDI the type is bad.
bool KnownCompression(unsigned type) {
    // The window size sits in bits 8 to 12 and the method in the low four bits; an LZX folder with
    // window 21 passes, while one with window 22 is refused here before libmspack sees it.
    unsigned window = (type >> 8) & 0x1F;
    switch (type & 0x0F) {
    case MSCAB_COMP_NONE:
    case MSCAB_COMP_MSZIP:
        return true;
    case MSCAB_COMP_QUANTUM:
        return window >= 10 && window <= 21;
    case MSCAB_COMP_LZX:
        return window >= 15 && window <= 21;
    default:
        return false;
    }
}

// Extracts one file into the handle the notification callback gave.
bool ExtractOne(Context* c, mscabd_cabinet* cab, mscabd_file* file, PFNFDINOTIFY notify,
                void* user) {
    // cb first carries the file length for fdintCOPY_FILE; after extraction the same record is
    // reused, with cb carrying the execute flag.
    FDINOTIFICATION n = {};
    n.cb = long(file->length);
    n.psz1 = file->filename;
    n.pv = user;
    n.date = DosDate(file);
    n.time = DosTime(file);
    n.attribs = static_cast<unsigned short>(file->attribs);
    intptr_t hf = notify(fdintCOPY_FILE, &n);
    // -1 stops the whole copy; 0 skips this file without error.
    if (hf == -1)
        return Fail(c, FDIERROR_USER_ABORT);
    if (hf == 0)
        return true; // skipped by the caller
    // The handle came from the callback and nothing else closes it on this path, so it is closed
    // before failing.
    if (!KnownCompression(file->folder->comp_type)) {
        c->close(hf);
        return Fail(c, FDIERROR_BAD_COMPR_TYPE);
    }
    c->pendingOutput = hf;
    // The empty name is never opened: SysOpen in write mode uses pendingOutput.
    int error = c->decompressor->extract(c->decompressor, file, "");
    if (error != MSPACK_ERR_OK) {
        c->close(hf);
        return Fail(c, FdiErrorOf(error));
    }
    n.hf = hf;
    n.cb = (file->attribs & MSCAB_ATTRIB_EXEC) ? 1 : 0;
    // On success the handle is closed by the notification callback (CloseFileInfo calls FdiClose),
    // not here.
    if (!notify(fdintCLOSE_FILE_INFO, &n))
        return Fail(c, FDIERROR_USER_ABORT);
    return true;
}

// Returns null for a cabinet without folders; otherwise the tail of the folder list.
mscabd_folder* LastFolder(mscabd_cabinet* cab) {
    mscabd_folder* f = cab->folders;
    while (f && f->next)
        f = f->next;
    return f;
}

} // namespace

FDI_EXPORT HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread,
                          PFNWRITE pfnwrite, PFNCLOSE pfnclose, PFNSEEK pfnseek, int cpuType,
                          ERF* perf) {
    // Zeroing first leaves pendingOutput at 0 and decompressor null before anything can use them.
    Context* c = static_cast<Context*>(pfnalloc(sizeof(Context)));
    if (!c) {
        if (perf)
            perf->erfOper = FDIERROR_ALLOC_FAIL, perf->fError = 1;
        return nullptr;
    }
    memset(c, 0, sizeof *c);
    c->alloc = pfnalloc;
    c->release = pfnfree;
    c->open = pfnopen;
    c->read = pfnread;
    c->write = pfnwrite;
    c->close = pfnclose;
    c->seek = pfnseek;
    c->erf = perf;
    mspack_system& s = c->system;
    s.open = SysOpen;
    s.close = SysCloseFile;
    s.read = SysRead;
    s.write = SysWrite;
    s.seek = SysSeek;
    s.tell = SysTell;
    s.message = SysMessage;
    s.alloc = SysAlloc;
    s.free = SysFree;
    s.copy = SysCopy;
    // Set before creating the decompressor, because creation already allocates through SysAlloc,
    // which reads Active. cpuType is ignored.
    Active = c;
    c->decompressor = mspack_create_cab_decompressor(&s);
    if (!c->decompressor) {
        pfnfree(c);
        if (perf)
            perf->erfOper = FDIERROR_ALLOC_FAIL, perf->fError = 1;
        return nullptr;
    }
    // Larger reads mean fewer trips through the caller's read callback.
    c->decompressor->set_param(c->decompressor, MSCABD_PARAM_DECOMPBUF, 65536);
    return c;
}

// Reads the 36-byte header from the start of the handle (for package handles, FdiSeek makes that
// the cabinet start); a short read returns 0 without touching the ERF, while a wrong signature or
// version byte is recorded.
FDI_EXPORT FDIBOOL FDIIsCabinet(HFDI hfdi, intptr_t hf, FDICABINETINFO* info) {
    Context* c = static_cast<Context*>(hfdi);
    unsigned char h[36];
    if (c->seek(hf, 0, 0) == -1 || c->read(hf, h, sizeof h) != sizeof h)
        return 0;
    if (memcmp(h, "MSCF", 4) != 0)
        return Fail(c, FDIERROR_NOT_A_CABINET);
    if (h[25] != 1)
        return Fail(c, FDIERROR_UNKNOWN_CABINET_VERSION);
    unsigned flags = ReadLe(h + 30, 2);
    if (info) {
        info->cbCabinet = long(ReadLe(h + 8, 4));
        info->cFolders = static_cast<unsigned short>(ReadLe(h + 26, 2));
        info->cFiles = static_cast<unsigned short>(ReadLe(h + 28, 2));
        info->setID = static_cast<unsigned short>(ReadLe(h + 32, 2));
        info->iCabinet = static_cast<unsigned short>(ReadLe(h + 34, 2));
        info->fReserve = (flags & MSCAB_HDR_RESV) != 0;
        info->hasprev = (flags & MSCAB_HDR_PREVCAB) != 0;
        info->hasnext = (flags & MSCAB_HDR_NEXTCAB) != 0;
    }
    return 1;
}

FDI_EXPORT FDIBOOL FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int flags,
                           PFNFDINOTIFY notify, PFNFDIDECRYPT decrypt, void* user) {
    // Active must point here before any libmspack call, since the callbacks find the context only
    // through it.
    Context* c = static_cast<Context*>(hfdi);
    Active = c;
    char path[1024];
    size_t folderLength = strlen(pszCabPath), nameLength = strlen(pszCabinet);
    // The check keeps room for the terminator: 1000 + 24 bytes is refused, 1000 + 23 fits.
    if (folderLength + nameLength >= sizeof path)
        return Fail(c, FDIERROR_CABINET_NOT_FOUND);
    memcpy(path, pszCabPath, folderLength);
    memcpy(path + folderLength, pszCabinet, nameLength + 1);

    mscabd_cabinet* cab = c->decompressor->open(c->decompressor, path);
    if (!cab)
        return Fail(c, FdiErrorOf(c->decompressor->last_error(c->decompressor)));

    FDINOTIFICATION n = {};
    n.psz1 = cab->nextname ? cab->nextname : const_cast<char*>("");
    n.psz2 = cab->nextinfo ? cab->nextinfo : const_cast<char*>("");
    n.psz3 = pszCabPath;
    n.pv = user;
    n.setID = cab->set_id;
    n.iCabinet = cab->set_index;
    // On abort ok becomes false through Fail's 0; everything below is skipped, but the cabinet is
    // still closed at the end.
    bool ok = notify(fdintCABINET_INFO, &n) != -1 || Fail(c, FDIERROR_USER_ABORT);

    // libmspack keeps the folder index of a file to itself, so the file table is read alongside
    // its list (same order) to find the files that begin in a previous cabinet.
    intptr_t table = ok ? c->open(path, FdiOpenBinary | FdiOpenSequential, 0) : -1;
    // A second handle on the same file is used to read the raw file table; it is closed at the end
    // whether or not the walk succeeds.
    unsigned char field[4];
    if (ok && table == -1)
        ok = Fail(c, FDIERROR_CABINET_NOT_FOUND);
    long entry = 0;
    // The 4-byte field at base_offset + 16 is read as the file table's offset within the cabinet.
    if (ok &&
        (c->seek(table, long(cab->base_offset) + 16, 0) == -1 || c->read(table, field, 4) != 4))
        ok = Fail(c, FDIERROR_CORRUPT_CABINET);
    if (ok)
        entry = long(cab->base_offset) + long(ReadLe(field, 4));

    // Data of the last folder continues in the next cabinet: ask before touching it.
    mscabd_folder* spanning = (cab->flags & MSCAB_HDR_NEXTCAB) ? LastFolder(cab) : nullptr;
    // Each table entry is 16 bytes plus its NUL-terminated name, so after "a.inf" the next entry
    // starts 22 bytes later; the 2-byte folder index is read at entry + 8.
    for (mscabd_file* file = cab->files; ok && file; file = file->next) {
        if (c->seek(table, entry + 8, 0) == -1 || c->read(table, field, 2) != 2) {
            ok = Fail(c, FDIERROR_CORRUPT_CABINET);
            break;
        }
        entry += 16 + long(strlen(file->filename)) + 1;
        unsigned folderIndex = ReadLe(field, 2);
        if (folderIndex == 0xFFFD || folderIndex == 0xFFFF) { // begins in a previous cabinet
            FDINOTIFICATION partial = n;
            partial.psz1 = file->filename;
            partial.psz2 = cab->prevname ? cab->prevname : const_cast<char*>("");
            partial.psz3 = cab->previnfo ? cab->previnfo : const_cast<char*>("");
            if (notify(fdintPARTIAL_FILE, &partial) == -1)
                ok = Fail(c, FDIERROR_USER_ABORT);
            continue;
        }
        // Reaching a file of the spanning folder ends the whole copy with an error, even after the
        // callback has answered.
        if (spanning && file->folder == spanning) {
            FDINOTIFICATION next = n;
            if (notify(fdintNEXT_CABINET, &next) == -1)
                ok = Fail(c, FDIERROR_USER_ABORT);
            else
                ok = Fail(c, FDIERROR_WRONG_CABINET); // cabinet sets are not joined here
            break;
        }
        ok = ExtractOne(c, cab, file, notify, user);
    }
    if (table != -1)
        c->close(table);
    // The cabinet is closed on every path that opened it, success or not.
    c->decompressor->close(c->decompressor, cab);
    return ok ? 1 : 0;
}

// Active is switched here because destroying the decompressor frees memory through SysFree.
FDI_EXPORT FDIBOOL FDIDestroy(HFDI hfdi) {
    Context* c = static_cast<Context*>(hfdi);
    if (!c)
        return 0;
    Active = c;
    mspack_destroy_cab_decompressor(c->decompressor);
    c->release(c);
    return 1;
}
