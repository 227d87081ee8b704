/*
 * Declares the cabinet library's FDI types and entry-point signatures so that the launcher can
 * call into it through looked-up function pointers. The four Fn types match the entry points that
 * LoadCabinetLibrary looks up, and the PFN types are the shapes that the callbacks in Extract.h
 * must have. Structures cross into the library by pointer, so their field order and sizes must
 * stay as declared.
 */
#pragma once
// The FDI interface of the cabinet library, as both the launcher and "Cabinet.dll" see it.
#include <stdint.h>

typedef void* HFDI;
typedef int FDIBOOL;

struct ERF {
    int erfOper; // error code
    int erfType;
    int fError;
};

// Codes count up from 0, so inserting or reordering entries changes every later code.
enum FDIERROR {
    FDIERROR_NONE,
    FDIERROR_CABINET_NOT_FOUND,
    FDIERROR_NOT_A_CABINET,
    FDIERROR_UNKNOWN_CABINET_VERSION,
    FDIERROR_CORRUPT_CABINET,
    FDIERROR_ALLOC_FAIL,
    FDIERROR_BAD_COMPR_TYPE,
    FDIERROR_MDI_FAIL,
    FDIERROR_TARGET_FILE,
    FDIERROR_RESERVE_MISMATCH,
    FDIERROR_WRONG_CABINET,
    FDIERROR_USER_ABORT
};

struct FDICABINETINFO {
    long cbCabinet;
    unsigned short cFolders;
    unsigned short cFiles;
    unsigned short setID;
    unsigned short iCabinet;
    FDIBOOL fReserve;
    FDIBOOL hasprev;
    FDIBOOL hasnext;
};

enum FDINOTIFICATIONTYPE {
    fdintCABINET_INFO,
    fdintPARTIAL_FILE,
    fdintCOPY_FILE,
    fdintCLOSE_FILE_INFO,
    fdintNEXT_CABINET,
    fdintENUMERATE
};

// Which fields are meaningful depends on the notification type passed alongside.
struct FDINOTIFICATION {
    long cb;
    char* psz1;
    char* psz2;
    char* psz3;
    void* pv;
    intptr_t hf;
    unsigned short date; // MS-DOS date and time, local time
    unsigned short time;
    unsigned short attribs;
    unsigned short setID;
    unsigned short iCabinet;
    unsigned short iFolder;
    int fdie;
};

// Open flags as FDI passes them to the open callback.
enum {
    FdiOpenWriteOnly = 0x0001,
    FdiOpenReadWrite = 0x0002,
    FdiOpenRandom = 0x0010,
    FdiOpenSequential = 0x0020,
    FdiOpenTemporary = 0x0040,
    FdiOpenCreate = 0x0100,
    FdiOpenTruncate = 0x0200,
    FdiOpenBinary = 0x8000
};

// The cpuType argument of the create function.
enum { FdiCpu80386 = 1 };

typedef void* (*PFNALLOC)(unsigned long cb);
typedef void (*PFNFREE)(void* pv);
typedef intptr_t (*PFNOPEN)(char* pszFile, int oflag, int pmode);
typedef unsigned (*PFNREAD)(intptr_t hf, void* pv, unsigned cb);
typedef unsigned (*PFNWRITE)(intptr_t hf, void* pv, unsigned cb);
typedef int (*PFNCLOSE)(intptr_t hf);
typedef long (*PFNSEEK)(intptr_t hf, long dist, int seektype);
typedef intptr_t (*PFNFDINOTIFY)(FDINOTIFICATIONTYPE fdint, FDINOTIFICATION* pfdin);
typedef int (*PFNFDIDECRYPT)(void* pfdid);

// Takes the allocation and I/O callbacks; on failure it returns null and fills the ERF.
typedef HFDI (*FnFDICreate)(PFNALLOC, PFNFREE, PFNOPEN, PFNREAD, PFNWRITE, PFNCLOSE, PFNSEEK,
                            int cpuType, ERF* perf);
typedef FDIBOOL (*FnFDIIsCabinet)(HFDI hfdi, intptr_t hf, FDICABINETINFO* pfdici);
// The cabinet's file name and its folder path are passed separately.
typedef FDIBOOL (*FnFDICopy)(HFDI hfdi, char* pszCabinet, char* pszCabPath, int flags,
                             PFNFDINOTIFY pfnfdin, PFNFDIDECRYPT pfnfdid, void* pvUser);
typedef FDIBOOL (*FnFDIDestroy)(HFDI hfdi);
