#pragma once
#include "Fdi.h"

class Host;
typedef void (*ProgressFunction)(const char* fileName);

// Loads systemFolder + "/Cabinet.dll" once and looks up its four entry points.
bool LoadCabinetLibrary();
// Puts that name into path (PathSize bytes); false when there is no system folder or the name
// does not fit.
bool CabinetLibraryPath(char* path);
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
