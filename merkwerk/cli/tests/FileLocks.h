#pragma once

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <unistd.h>

namespace mw::test {

// Whether another process holds a write lock on the file, as the engine does on a
// database it holds exclusively; a passing read lock of its start does not count.
inline bool HeldExclusivelyByAnother(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

} // namespace mw::test
