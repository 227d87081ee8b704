/*
 * Gives exchange tests a program database opened from a test fixture, a row builder on its
 * connection and a temporary folder for output files. It also gives helpers that grant every
 * password check, read a file back, join lines with CR LF and list a folder tree. Members
 * initialise in declaration order, so program comes before database and database before rows.
 */
#pragma once

#include "database/ProgramDatabase.h"
#include "database/Statement.h"
#include "database/tests/TestDatabase.h"
#include "exchange/logic/EntryExport.h"
#include "operations/tests/OperationsFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace mw::test {

// A program database with the rows a test builds, and a folder for the files.
struct ExchangeFixture {
    DatabaseFixture program;
    std::unique_ptr<ProgramDatabase> database = program.open();
    // rows is built from db(), so it must stay declared after database, or it would use an unset
    // pointer.
    Tables rows{db()};
    QTemporaryDir out;

    Connection& db() { return database->connection(); }
    QString file(const QString& name) const { return out.filePath(name); }

    qint64 site(qint64 folder, const QString& name, const QString& url,
                const QVariant& password = {}) {
        db().execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Password) "
                                    "VALUES (?, ?, ?, ?)"),
                     {folder, name, url, password});
        // Returns the id the database gave the new Sites row, so tests can refer to that site.
        return db().lastInsertId();
    }
};

inline PasswordGate GrantAll() {
    return [](const QString&, const QString&, int) { return true; };
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A missing file yields marker text rather than empty bytes, so it cannot pass a check that
    // expects empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QByteArray CrLf(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// Every file, folder and link below root, relative to it, sorted; folders end in "/",
// links in "@".
inline QStringList Listing(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(root).relativeFilePath(info.filePath());
        // The link test comes first because isDir also holds for a link to a folder, which is
        // listed as "sub@", not "sub/".
        found << (info.isSymLink() ? name + QLatin1Char('@')
                  : info.isDir()   ? name + QLatin1Char('/')
                                   : name);
    }
    // The iterator's order depends on the file system, so sorting makes listings comparable.
    found.sort();
    return found;
}

} // namespace mw::test
