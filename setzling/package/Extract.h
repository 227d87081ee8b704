#pragma once
#include "Fdi.h"

class Host;
typedef void (*ProgressFunction)(const char* fileName);

struct stat;

// Loads systemFolder + "/Cabinet.dll" once, if OpenCabinetLibrary accepts it, and looks up its
// four entry points.
bool LoadCabinetLibrary();
enum LibraryOpenFailure { LibraryAbsent = -1, LibraryUnsafe = -2, NoSystemFolder = -3 };
// Opens the system folder into folder (the caller closes it when >= 0) and the library in it,
// neither through a link; returns the library's handle with its status in st, or a failure:
// unsafe when the folder or the library is not a folder or file of this user or root that no one
// else may write to. The library runs in a process that may be root's.
int OpenCabinetLibrary(int& folder, struct stat& st);
// Extracts the package's cabinet into tempFolder and sets extractionOk; on failure shows the
// message for the result code and puts the failure text into the message area.
void ExtractCabinet(Host& host, ProgressFunction progress);
// The text for an FDI error code.
const char* FdiErrorText(int code);

// The FDI callbacks, open to tests.
intptr_t FdiOpen(char* name, int flags, int mode);
unsigned FdiRead(intptr_t hf, void* buffer, unsigned count);
unsigned FdiWrite(intptr_t hf, void* buffer, unsigned count);
int FdiClose(intptr_t hf);
long FdiSeek(intptr_t hf, long distance, int origin);
intptr_t FdiNotify(FDINOTIFICATIONTYPE type, FDINOTIFICATION* record);
