#include "DatabaseRekey.h"

#include "Connection.h"
#include "Statement.h"
#include "core/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

RekeyResult failed(RekeyResult::Outcome outcome, const QString& reason = QString()) {
    return {outcome, reason};
}

// The copy is thrown away on any failure: it needs no journal on the disk.
std::optional<QString> writeCopy(Connection& db, const QString& copy, const QString& key) {
    try {
        Statement attach(db.handle(), QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"));
        attach.bindAll({copy, key});
        attach.step();
        db.execute(QStringLiteral("PRAGMA rekeyed.journal_mode = MEMORY"));
        db.scalar(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
        db.execute(QStringLiteral("DETACH DATABASE rekeyed"));
        return std::nullopt;
    } catch (const Error& e) {
        try {
            db.execute(QStringLiteral("DETACH DATABASE rekeyed"));
        } catch (const Error&) {
            // not attached, or gone with the failure
        }
        QFile::remove(copy + QStringLiteral("-journal"));
        return e.description();
    }
}

bool opens(const QString& copy, const QString& key) {
    Connection proof;
    return proof.open(copy, key, false) == Connection::OpenResult::Ok;
}

// The owner's only, and on the disk before it takes the file's name.
bool syncedPrivately(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

void syncFolder(const QString& folder) {
    if (const int dir =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

RekeyResult RekeyDatabase(Connection& db, const QString& databasePath, const QString& newKey) {
    QTemporaryFile copy(databasePath + QStringLiteral(".rekey-XXXXXX"));
    if (!copy.open())
        return failed(RekeyResult::Outcome::NoRoom);
    copy.close();
    if (const std::optional<QString> failure = writeCopy(db, copy.fileName(), newKey))
        return failed(RekeyResult::Outcome::CopyFailed, *failure);
    if (!opens(copy.fileName(), newKey))
        return failed(RekeyResult::Outcome::CopyDoesNotOpen);
    const QByteArray copyPath = QFile::encodeName(copy.fileName());
    const QByteArray target = QFile::encodeName(databasePath);
    // Renamed while this process still holds the old file, so that no one writes into it
    // after it has gone.
    if (!syncedPrivately(copyPath) || ::rename(copyPath.constData(), target.constData()) != 0)
        return failed(RekeyResult::Outcome::NotReplaced);
    copy.setAutoRemove(false);
    syncFolder(QFileInfo(databasePath).absolutePath());
    db.close();
    return {};
}

} // namespace mw
