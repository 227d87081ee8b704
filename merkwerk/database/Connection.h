#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace mw {

// One open database file of the engine. Not copyable; closes itself.
class Connection {
public:
    enum class OpenResult { Ok, Locked, WrongPassword, Damaged, Unencrypted, Failed };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file exclusively with its key; a file it creates is its owner's only
    // (0600). Locked: another program holds it; WrongPassword: whole pages that the key
    // does not open (a wrong key cannot be told from noise); Unencrypted: a plain SQLite
    // database; Damaged: an existing empty file, one cut off mid-page, or one that the
    // key opens but whose content is broken. The file is never changed when it fails.
    OpenResult open(const QString& path, const QString& password, bool create);
    // As open() without create, only to read: a shared lock is held until close, so
    // that no one writes meanwhile, and the file may lie on a read-only medium.
    OpenResult openReadOnly(const QString& path, const QString& password);
    // Opens a file only to read it (an import): read-only at the engine, keyed with
    // password, or without a key when password is empty (a plain database). Ok,
    // Damaged (not whole pages) or Failed (missing, locked, or not readable so).
    OpenResult openForReading(const QString& path, const QString& password);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // The engine's message for the last failure of open().
    const QString& lastError() const { return lastError_; }
    int lastCode() const { return lastCode_; }

    // Runs one statement with bound values; throws mw::Error on failure.
    void execute(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    qint64 lastInsertId() const;

    sqlite3* handle() const { return db_; }

    // The collation used to order names (German, case-insensitive).
    static const char* nameCollation() { return "mwname"; }

private:
    OpenResult openFile(const QString& path, const QString& password, bool create, bool readOnly);
    void registerCollation();
    bool missesPages(const QString& path);

    sqlite3* db_ = nullptr;
    QString lastError_;
    int lastCode_ = 0;
};

} // namespace mw
