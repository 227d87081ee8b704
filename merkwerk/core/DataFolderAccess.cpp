#include "DataFolderAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// The files merkwerk keeps in the data folder; whatever else the user put there is theirs.
const QStringList kOwnFiles = {QStringLiteral("Data.DB"),      QStringLiteral("Data.DB-journal"),
                               QStringLiteral("Data.DB-wal"),  QStringLiteral("Data.DB-shm"),
                               QStringLiteral("Merkwerk.Ini"), QStringLiteral(".merkwerk.lock")};

// Makes a file of this user 0600 when group or others had any right to it; true then.
// lstat: a link is not followed, chmod would change its target.
bool restrictFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & kOthersBits) == 0)
        return false;
    return ::chmod(native.constData(), st.st_mode & (S_IRUSR | S_IWUSR)) == 0;
}

} // namespace

int CreateDataFolder(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    QStringList missing;
    for (QString level = path; !QFileInfo::exists(level) && !QDir(level).isRoot();
         level = QFileInfo(level).path())
        missing.prepend(level);
    for (const QString& level : missing) {
        const QByteArray native = QFile::encodeName(level);
        if (::mkdir(native.constData(), S_IRWXU) == 0)
            ::chmod(native.constData(), S_IRWXU); // the umask may have taken more
        else if (errno != EEXIST)
            return errno;
    }
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool RestrictDataFolder(const QString& folder) {
    // stat follows a link to the folder: its target is what others would read.
    bool changed = false;
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & kOthersBits) != 0)
        changed = ::chmod(native.constData(), st.st_mode & S_IRWXU) == 0;
    const QDir dir(folder);
    for (const QString& name : kOwnFiles)
        changed = restrictFile(dir.filePath(name)) || changed;
    return changed;
}

} // namespace mw
