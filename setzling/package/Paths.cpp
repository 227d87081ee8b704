#include "Paths.h"
#include "PackageInfo.h"
#include "platform/Host.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

bool PathExists(const char* path) {
    struct stat st;
    size_t n = strlen(path);
    if (n && path[n - 1] == '/') return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
    return stat(path, &st) == 0;
}

bool MakeFolders(const char* path) {
    char buf[PathSize];
    size_t n = strlen(path);
    if (n >= sizeof buf) {
        errno = ENAMETOOLONG;
        return false;
    }
    memcpy(buf, path, n + 1);
    if (n && buf[n - 1] == '/') buf[--n] = 0;
    if (n < 1 || PathExists(buf)) return true;
    char* slash = strrchr(buf, '/');
    if (slash && slash != buf) {
        *slash = 0;
        if (!MakeFolders(buf)) return false;
        *slash = '/';
    }
    return mkdir(buf, 0700) == 0 || errno == EEXIST;
}

void ForceFolder(Host& host, const char* path) {
    if (MakeFolders(path)) return;
    int error = errno;
    char text[96];
    snprintf(text, sizeof text, "Runtime error %d: %s", error, strerror(error));
    host.Message(text, "Error", MsgError);
    host.Terminate(error);
}

bool FolderIsPrivate(const char* path) {
    char buf[PathSize];
    snprintf(buf, sizeof buf, "%s", path);
    size_t n = strlen(buf);
    if (n > 1 && buf[n - 1] == '/') buf[n - 1] = 0;
    struct stat st;
    return lstat(buf, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool MakeSafeOutputPath(const char* folder, const char* name, char* out, int outSize) {
    int n = snprintf(out, outSize, "%s%s", folder, name);
    if (n < 0 || n >= outSize || !*name) return false;
    char* rel = out + strlen(folder);
    for (char* c = rel; *c; ++c)
        if (*c == '\\') *c = '/';
    if (rel[0] == '/' || (rel[0] && rel[1] == ':')) return false;
    for (char* part = rel; *part;) {
        char* end = strchr(part, '/');
        size_t len = end ? size_t(end - part) : strlen(part);
        if (len == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!end) break;
        *end = 0;
        bool made = len == 0 || MakeFolders(out);
        *end = '/';
        if (!made) return false;
        part = end + 1;
    }
    return true;
}

void RemoveEmptyParents(const char* path, const char* stopFolder) {
    char buf[PathSize];
    snprintf(buf, sizeof buf, "%s", path);
    size_t stop = strlen(stopFolder);
    for (char* slash = strrchr(buf, '/'); slash && size_t(slash - buf) >= stop;
         slash = strrchr(buf, '/')) {
        *slash = 0;
        if (rmdir(buf) != 0) break;
    }
}
