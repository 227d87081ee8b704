// The package header and texts as the launcher reads them from its own file: the input is what
// follows the two images (header, texts, cabinet), placed at HeaderOffset of an in-memory file.
#include "package/PackageReader.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The record is large (the extracted file list); one is reused, cleared for each input.
PackageInfo* Info = static_cast<PackageInfo*>(calloc(1, sizeof(PackageInfo)));
int File = memfd_create("package", 0);

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The text helpers on their own, with a buffer of exactly the documented size.
void ConvertDirectly(const uint8_t* data, size_t size) {
    const int length = static_cast<int>(size);
    char* raw = static_cast<char*>(malloc(size + 1));
    char* utf8 = static_cast<char*>(malloc(3 * size + 1));
    memcpy(raw, data, size);
    UnscrambleText(raw, length);
    Check(size == 0 || raw[0] == static_cast<char>(data[0])); // the first byte stays as it is
    AnsiToUtf8(raw, length, utf8);
    free(raw);
    free(utf8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (File < 0 || !Info)
        abort();
    const long long fileSize = HeaderOffset + static_cast<long long>(size);
    // Truncating to nothing first leaves the images' room as zeros, as in a package.
    if (ftruncate(File, 0) != 0 || ftruncate(File, fileSize) != 0 ||
        pwrite(File, data, size, HeaderOffset) != static_cast<ssize_t>(size))
        abort();

    memset(Info, 0, sizeof *Info);
    if (ReadFixedHeader(File, *Info) == ReadOk) {
        if (ReadTexts(File, fileSize, *Info) == ReadOk) {
            // What the launcher relies on after an accepted package: terminated texts that fit
            // their buffers, a description always, and the cabinet inside the file.
            Check(memchr(Info->title, 0, sizeof Info->title) != nullptr);
            Check(memchr(Info->infName, 0, sizeof Info->infName) != nullptr);
            Check(memchr(Info->infoText, 0, sizeof Info->infoText) != nullptr);
            Check(Info->description != nullptr);
            Check(Info->licenceLength <= 0 || Info->licence != nullptr);
            Check(CabinetOffset(*Info) <= fileSize);
        }
        free(Info->description);
        free(Info->licence);
    }

    if (size <= 4096)
        ConvertDirectly(data, size);
    return 0;
}
