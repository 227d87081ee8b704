/*
 * Resolves the launcher's folders from environment variables and its own path from /proc/self/exe;
 * each function writes into the caller's buffer and, when the text does not fit, leaves it empty
 * and returns false.
 */
#include "System.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

const char* NonEmptyEnv(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : nullptr;
}

} // namespace

bool GetSystemFolder(char* out, int size) {
    int n;
    if (const char* dir = NonEmptyEnv("SETZLING_SYSTEM_DIR"))
        n = snprintf(out, size, "%s", dir);
    else if (const char* data = NonEmptyEnv("XDG_DATA_HOME"))
        n = snprintf(out, size, "%s/setzling", data);
    else
        n = snprintf(out, size, "%s/.local/share/setzling", NonEmptyEnv("HOME") ?: "");
    if (!Fits(n, size))
        return out[0] = 0, false;
    // Only one trailing slash goes, and never from "/" itself: "/data/" becomes "/data".
    if (n > 1 && out[n - 1] == '/')
        out[n - 1] = 0;
    return true;
}

bool GetTempFilesFolder(char* out, int size) {
    const char* dir = NonEmptyEnv("TMPDIR") ?: "/tmp/";
    size_t n = strlen(dir);
    int written = snprintf(out, size, dir[n - 1] == '/' ? "%s" : "%s/", dir);
    if (!Fits(written, size))
        return out[0] = 0, false;
    return true;
}

bool GetSelfPath(char* out, int size) {
    // A result that fills the buffer may be cut short.
    ssize_t n = readlink("/proc/self/exe", out, size);
    if (n <= 0 || n >= size)
        return out[0] = 0, false;
    // readlink writes no terminator; n < size leaves room for it.
    out[n] = 0;
    return true;
}
