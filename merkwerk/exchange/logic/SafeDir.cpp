/*
 * Creates export folders and files below a directory held by its descriptor: each subfolder and
 * file is made with calls relative to the parent's descriptor and opened without following links.
 * SafeFileName turns a name into one component of at most 255 UTF-8 bytes. subfolder and addFile
 * append numbers when a name is taken, and remember in nextNumber_ where to resume. A deep walk
 * parks descriptors, and reopenAbove takes one back through "..". Every failure throws Error with
 * path() in its message.
 */
#include "SafeDir.h"

#include "core/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

// Limit in bytes for the whole file name, number and ending included.
constexpr qsizetype kMaxNameBytes = 255;
// Longer paths are not repeated in full for every folder below: a chain of folders
// tens of thousands deep would hold a copy of a path as long as the chain per level.
constexpr qsizetype kShownPath = 4096;

bool unsafe(char16_t c) {
    return c < 0x20 || c == 0x7F || QStringView(u"/\\:*?\"<>|").contains(QChar(c));
}

// Bytes for one UTF-16 unit; cutToBytes counts a surrogate pair as 4 itself, so 3 covers the rest
// of the BMP.
qsizetype utf8Bytes(char16_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// The longest start of text within limit bytes of UTF-8, whole characters only.
QString cutToBytes(const QString& text, qsizetype limit) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // Example: 'é' (U+00E9) counts 2 bytes, '€' (U+20AC) 3, and an emoji written as a
        // surrogate pair 4, never split in two.
        const qsizetype size = pair ? 4 : utf8Bytes(text.at(i).unicode());
        if (bytes + size > limit)
            break;
        bytes += size;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

} // namespace

QString SafeFileName(const QString& name, int number, const QString& ending) {
    QString safe = name;
    for (QChar& c : safe)
        if (unsafe(c.unicode()))
            c = QLatin1Char('_');
    // Example: name "a/b", number 2, ending ".url" gives tail "2.url" (5 bytes), so "a_b" may keep
    // up to 250 bytes.
    const QString tail = (number > 0 ? QString::number(number) : QString()) + ending;
    safe = cutToBytes(safe, kMaxNameBytes - tail.toUtf8().size());
    // Trimming happens after the cut, so a cut that ends on a blank or dot is cleaned too; an
    // all-blank name ends as "_".
    while (safe.endsWith(QLatin1Char(' ')) || safe.endsWith(QLatin1Char('.')))
        safe.chop(1);
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    return safe + tail;
}

SafeDir::SafeDir(const QString& path) : path_(path) {
    // O_NOFOLLOW rejects only a link in the last component; links earlier in path are still
    // followed.
    fd_ = ::open(path.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0)
        fail(errno, QString());
}

SafeDir::~SafeDir() {
    if (fd_ >= 0)
        ::close(fd_);
}

SafeDir::SafeDir(SafeDir&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      cutName_(std::move(other.cutName_)), device_(other.device_), inode_(other.inode_),
      nextNumber_(std::move(other.nextNumber_)) {}

QString SafeDir::path() const {
    return cutName_.isEmpty() ? path_ : path_ + QStringLiteral("/…/") + cutName_;
}

void SafeDir::fail(int error, const QString& name) const {
    fail(QString::fromLocal8Bit(std::strerror(error)), name);
}

void SafeDir::fail(const QString& reason, const QString& name) const {
    const QString where = name.isEmpty() ? path() : path() + QLatin1Char('/') + name;
    throw Error(kErrFileAccess,
                QStringLiteral("Path/File access error: ") + reason + QStringLiteral(": ") + where);
}

void SafeDir::park() {
    if (fd_ < 0)
        return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(errno, QString());
    // Kept so reopenAbove can check that the folder reached over ".." is this one.
    device_ = st.st_dev;
    inode_ = st.st_ino;
    ::close(std::exchange(fd_, -1));
}

void SafeDir::reopenAbove(const SafeDir& subfolder) {
    if (fd_ >= 0)
        return;
    // The subfolder must still hold an open descriptor here.
    const int fd = ::openat(subfolder.fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno, QString());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || quint64(st.st_dev) != device_ || quint64(st.st_ino) != inode_) {
        ::close(fd);
        fail(QStringLiteral("the folder was moved during the export"), QString());
    }
    fd_ = fd;
}

SafeDir SafeDir::subfolder(const QString& name) {
    const QString base = SafeFileName(name, 0, QString());
    // Number 0 is the plain name, so "Mail" tries Mail, then Mail1, Mail2, and so on.
    for (int number = nextNumber_.value(base, 0);; ++number) {
        const QString candidate = SafeFileName(name, number, QString());
        const QByteArray local = candidate.toUtf8();
        const bool created = ::mkdirat(fd_, local.constData(), 0700) == 0;
        if (!created && errno != EEXIST)
            fail(errno, candidate);
        // Created just now or there before: either way opened without following a link,
        // so a link planted under the name is never entered.
        const int fd =
            ::openat(fd_, local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            // Once the path reaches kShownPath characters, or the parent is already cut, the child
            // shares the parent's path_ and keeps only its own name, so path strings stop growing
            // with depth.
            const bool cut = !cutName_.isEmpty() || path_.size() >= kShownPath;
            SafeDir folder(fd, cut ? path_ : path_ + QLatin1Char('/') + candidate,
                           cut ? candidate : QString());
            // Only a folder made here is set to 0700; one that existed keeps its mode.
            if (created && ::fchmod(fd, 0700) != 0) // whatever the umask took away
                fail(errno, candidate);
            return folder;
        }
        // ELOOP (a link) or ENOTDIR (a file) means the name is held by something else: remember
        // that and try the next number.
        if (errno != ELOOP && errno != ENOTDIR)
            fail(errno, candidate);
        nextNumber_.insert(base, number + 1);
    }
}

QString SafeDir::addFile(const QString& name, const QString& ending, const QByteArray& content) {
    const QString base = SafeFileName(name, 0, ending);
    for (int number = nextNumber_.value(base, 0);; ++number) {
        const QString candidate = SafeFileName(name, number, ending);
        const QByteArray local = candidate.toUtf8();
        const int fd = ::openat(fd_, local.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // O_EXCL never overwrites: a taken name moves on to the next number.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail(errno, candidate);
        nextNumber_.insert(base, number + 1);
        // The umask may have taken bits away, never added them; 0600 whatever it is.
        bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
        // Saved before close can change errno, so the message names the first failure.
        int error = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written) {
            ::unlinkat(fd_, local.constData(), 0);
            fail(error, candidate);
        }
        return candidate;
    }
}

bool WriteAll(int fd, const QByteArray& content) {
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace mw
