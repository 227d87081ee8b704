#include "Connection.h"

#include "Statement.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>

namespace mw {

namespace {

int compareNames(void* context, int lengthA, const void* a, int lengthB, const void* b) {
    auto* collator = static_cast<QCollator*>(context);
    const QString left = QString::fromUtf8(static_cast<const char*>(a), lengthA);
    const QString right = QString::fromUtf8(static_cast<const char*>(b), lengthB);
    return collator->compare(left, right);
}

void destroyCollator(void* context) {
    delete static_cast<QCollator*>(context);
}

bool runQuietly(sqlite3* db, const char* sql, int* code) {
    *code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *code == SQLITE_OK;
}

// Every page size the engine allows is a multiple of its smallest page, and a database
// file is always whole pages.
constexpr qint64 kSmallestPage = 512;
const QByteArray kPlainHeader("SQLite format 3\0", 16);

bool wholePages(qint64 size) {
    return size > 0 && size % kSmallestPage == 0;
}

// What a file of whole pages that the key did not open is, told from its first bytes.
Connection::OpenResult classifyUnreadable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Connection::OpenResult::Failed;
    if (file.read(kPlainHeader.size()) == kPlainHeader)
        return Connection::OpenResult::Unencrypted;
    return Connection::OpenResult::WrongPassword;
}

} // namespace

Connection::~Connection() {
    close();
}

void Connection::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

Connection::OpenResult Connection::open(const QString& path, const QString& password, bool create) {
    return openFile(path, password, create, false);
}

Connection::OpenResult Connection::openReadOnly(const QString& path, const QString& password) {
    return openFile(path, password, false, true);
}

Connection::OpenResult Connection::openFile(const QString& path, const QString& password,
                                            bool create, bool readOnly) {
    close();
    lastError_.clear();
    lastCode_ = 0;
    // Cut off mid-page, or empty: the engine would take an empty file for a new
    // database and fill it, so the file is not even opened.
    const QFileInfo existing(path);
    if (!create && existing.isFile() && !wholePages(existing.size())) {
        lastCode_ = SQLITE_CORRUPT;
        lastError_ = QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
        return OpenResult::Damaged;
    }
    const int flags =
        readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    auto failWith = [&](int code, OpenResult result) {
        lastCode_ = code;
        lastError_ = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        close();
        return result;
    };
    if (rc != SQLITE_OK)
        return failWith(rc, OpenResult::Failed);
    // The key may be public (the build's default): only the mode keeps others out. The
    // file is still empty here, and the engine gives its journal the same mode.
    if (create)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QByteArray key = password.toUtf8();
    rc = sqlite3_key(db_, key.constData(), int(key.size()));
    if (rc != SQLITE_OK)
        return failWith(rc, OpenResult::Failed);
    sqlite3_busy_timeout(db_, 0);

    // Take the file for ourselves at once; BEGIN on an unreadable file may pass
    // lazily, so reading the schema then proves the key. Only to read, the first read
    // takes a shared lock that stays until close: no writer gets in meanwhile, and a
    // read-only medium is no obstacle.
    if (!runQuietly(db_, "PRAGMA locking_mode=EXCLUSIVE;", &rc) ||
        (!readOnly &&
         (!runQuietly(db_, "BEGIN EXCLUSIVE;", &rc) || !runQuietly(db_, "COMMIT;", &rc))) ||
        !runQuietly(db_, "SELECT count(*) FROM sqlite_master;", &rc)) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            return failWith(rc, OpenResult::Locked);
        // The key opened the first page, yet what it holds is broken.
        if (primary == SQLITE_CORRUPT)
            return failWith(rc, OpenResult::Damaged);
        if (primary == SQLITE_NOTADB) {
            failWith(rc, OpenResult::Failed);
            return classifyUnreadable(path);
        }
        return failWith(rc, OpenResult::Failed);
    }
    // Searches read a part's tables whole; with pages kept decrypted a second search
    // does not decrypt them again.
    runQuietly(db_, "PRAGMA cache_size=-16000;", &rc);
    // Cut off at a page boundary the file still opens; its header knows its length.
    if (!create && missesPages(path)) {
        close();
        lastCode_ = SQLITE_CORRUPT;
        lastError_ = QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
        return OpenResult::Damaged;
    }
    registerCollation();
    return OpenResult::Ok;
}

bool Connection::missesPages(const QString& path) {
    try {
        const qint64 pages = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        return pages * pageSize > QFileInfo(path).size();
    } catch (const std::exception&) {
        return false; // what cannot be asked here shows up in the table checks
    }
}

Connection::OpenResult Connection::openForReading(const QString& path, const QString& password) {
    close();
    lastError_.clear();
    lastCode_ = 0;
    const QFileInfo existing(path);
    if (existing.isFile() && !wholePages(existing.size())) {
        lastCode_ = SQLITE_CORRUPT;
        lastError_ = QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](int code) {
        lastCode_ = code;
        lastError_ = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        close();
        return OpenResult::Failed;
    };
    if (rc != SQLITE_OK)
        return fail(rc);
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        rc = sqlite3_key(db_, key.constData(), int(key.size()));
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    sqlite3_busy_timeout(db_, 0);
    // Reading the schema proves the key (or that the file needs none).
    if (!runQuietly(db_, "SELECT count(*) FROM sqlite_master;", &rc))
        return fail(rc);
    registerCollation();
    return OpenResult::Ok;
}

void Connection::registerCollation() {
    auto* collator = new QCollator(QLocale(QLocale::German, QLocale::Germany));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    sqlite3_create_collation_v2(db_, nameCollation(), SQLITE_UTF8, collator, compareNames,
                                destroyCollator);
}

void Connection::execute(const QString& sql, const QVariantList& values) {
    Statement statement(db_, sql);
    statement.bindAll(values);
    while (statement.step()) {
    }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values) {
    Statement statement(db_, sql);
    statement.bindAll(values);
    return statement.step() ? statement.value(0) : QVariant();
}

qint64 Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

} // namespace mw
