#include "Paths.h"
#include "PackageInfo.h"
#include "platform/Host.h"
#include "platform/System.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

bool PathExists(const char* path) {
    // A closing slash makes the name resolve only to a folder, as it does for stat.
    int fd = openat(AT_FDCWD, path, O_PATH | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

bool MakeFolders(const char* path) {
    char buf[PathSize];
    size_t n = strlen(path);
    if (n >= sizeof buf) {
        errno = ENAMETOOLONG;
        return false;
    }
    memcpy(buf, path, n + 1);
    if (n && buf[n - 1] == '/')
        buf[--n] = 0;
    if (n < 1 || PathExists(buf))
        return true;
    char* slash = strrchr(buf, '/');
    if (slash && slash != buf) {
        *slash = 0;
        if (!MakeFolders(buf))
            return false;
        *slash = '/';
    }
    return mkdirat(AT_FDCWD, buf, 0700) == 0 || errno == EEXIST;
}

void ForceFolder(Host& host, const char* path) {
    if (!MakeFolders(path))
        RuntimeError(host, errno);
}

void RuntimeError(Host& host, int error) {
    // Only shown: a cut text is harmless.
    char text[96];
    (void)snprintf(text, sizeof text, "Runtime error %d: %s", error, strerror(error));
    host.Message(text, "Error", MsgError);
    host.Terminate(error);
}

int OpenPrivateFolder(const char* path, bool rootMayOwn) {
    char buf[PathSize];
    if (!Fits(snprintf(buf, sizeof buf, "%s", path), sizeof buf))
        return errno = ENAMETOOLONG, -1;
    size_t n = strlen(buf);
    // With its closing slash the name would be followed through a link.
    if (n > 1 && buf[n - 1] == '/')
        buf[n - 1] = 0;
    int fd = openat(AT_FDCWD, buf, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !OwnedSafely(st, rootMayOwn))) {
        close(fd);
        fd = -1;
        errno = EPERM;
    }
    return fd;
}

bool OwnedSafely(const struct stat& st, bool rootMayOwn) {
    return (st.st_uid == geteuid() || (rootMayOwn && st.st_uid == 0)) && !(st.st_mode & 022);
}

bool PlainFileName(const char* name) {
    if (!*name || (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]))))
        return false;
    for (; *name; ++name)
        if (*name == '/' || *name == '\\')
            return false;
    return true;
}

bool MakeSafeOutputPath(const char* folder, const char* name, char* out, int outSize) {
    int n = snprintf(out, outSize, "%s%s", folder, name);
    if (n < 0 || n >= outSize || !*name)
        return false;
    char* rel = out + strlen(folder);
    for (char* c = rel; *c; ++c)
        if (*c == '\\')
            *c = '/';
    if (rel[0] == '/' || (rel[0] && rel[1] == ':'))
        return false;
    for (char* part = rel; *part;) {
        char* end = strchr(part, '/');
        size_t len = end ? size_t(end - part) : strlen(part);
        if (len == 2 && part[0] == '.' && part[1] == '.')
            return false;
        if (!end)
            break;
        part = end + 1;
    }
    return true;
}

namespace {

// Opens the folders of relative one at a time from folder, refusing links, and makes missing
// ones when asked. Returns the handle of the last folder (the caller closes it) and its leaf.
int OpenParentFolder(int folder, char* relative, bool make, char** leaf) {
    int fd = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    char* part = relative;
    for (char* slash; fd >= 0 && (slash = strchr(part, '/')); part = slash + 1) {
        if (slash == part)
            continue;
        *slash = 0;
        if (make)
            mkdirat(fd, part, 0700);
        int next = openat(fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        *slash = '/';
        close(fd);
        fd = next;
    }
    *leaf = part;
    return fd;
}

} // namespace

int CreateOutputFile(int folder, char* relative) {
    char* leaf;
    int dir = OpenParentFolder(folder, relative, true, &leaf);
    if (dir < 0)
        return -1;
    // A name left from an earlier run may be a link or a second name of a file elsewhere:
    // replace it instead of writing through it.
    unlinkat(dir, leaf, 0);
    int fd = openat(dir, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    close(dir);
    return fd;
}

void RemoveOutputFile(int folder, char* relative) {
    // Each step opens the parents afresh, so a folder swapped for a link is never entered.
    for (int flags = 0;; flags = AT_REMOVEDIR) {
        char* leaf;
        int dir = OpenParentFolder(folder, relative, false, &leaf);
        if (dir < 0)
            return;
        int failed = unlinkat(dir, leaf, flags);
        close(dir);
        if (leaf == relative || (failed && flags))
            return;
        leaf[-1] = 0;
    }
}
