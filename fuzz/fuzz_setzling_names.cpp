// Member names from a cabinet, joined to the temporary folder before a file is created there.
// An accepted name must never lead out of the folder.
#include "package/PackageInfo.h"
#include "package/Paths.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char Folder[] = "/tmp/$Setzling.Tmp/";
const size_t FolderLength = sizeof Folder - 1;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The part after the folder: relative, no drive, no backslash left, no ".." part.
void CheckInside(const char* out) {
    Check(strncmp(out, Folder, FolderLength) == 0);
    const char* rel = out + FolderLength;
    Check(rel[0] != '/' && rel[0] != 0);
    Check(rel[1] != ':');
    Check(strchr(rel, '\\') == nullptr);
    for (const char* part = rel;;) {
        const char* end = strchr(part, '/');
        const size_t length = end ? size_t(end - part) : strlen(part);
        Check(!(length == 2 && part[0] == '.' && part[1] == '.'));
        if (!end)
            break;
        part = end + 1;
    }
}

// Heap buffer of exactly outSize bytes, so that a write past it is caught.
bool Join(const char* name, int outSize, char** out) {
    *out = static_cast<char*>(malloc(outSize));
    return MakeSafeOutputPath(Folder, name, *out, outSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Names in a cabinet end at their first zero byte.
    char* name = static_cast<char*>(malloc(size + 1));
    memcpy(name, data, size);
    name[size] = 0;
    const int joined = static_cast<int>(FolderLength + strlen(name));

    char* out;
    const bool accepted = Join(name, PathSize, &out);
    if (accepted) {
        Check(static_cast<int>(strlen(out)) == joined);
        CheckInside(out);
    }
    free(out);

    // The same verdict with a buffer that just fits, and a refusal with one byte less.
    if (joined + 1 <= PathSize) {
        Check(Join(name, joined + 1, &out) == accepted);
        free(out);
        Check(!Join(name, joined, &out));
        free(out);
    }
    free(name);
    return 0;
}
