/*
 * Checks an opened database on four counts: whether it holds the program's four tables by name, a
 * smaller page cache for one pass over the file, the engine's integrity faults, and, for one part,
 * how many folders and entries cannot be reached from the top. CheckPart takes both table names
 * from a schema that is built once, and puts the same recursive query in front of both of its
 * counts of lost rows. Every query goes through the given Connection.
 */
#include "DatabaseCheck.h"

#include "Connection.h"
#include "Statement.h"
#include "TableCatalog.h"

namespace mw {

namespace {

QString quotedName(TableNo table) {
    // Built on the first call and kept for every later one; a table number indexes straight into
    // it.
    static const Schema schema = BuildSchema();
    return TableCatalog::QuoteName(schema[size_t(table)].Name);
}

} // namespace

bool HoldsProgramTables(Connection& db) {
    const QVariant tables = db.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                       "('Sites','Site_Folders','Emails','Email_Folders')"));
    // Table names are unique in sqlite_master, so 4 means all four exist and any missing table
    // gives less.
    return tables.toInt() == 4;
}

void UseSmallPageCache(Connection& db) {
    // A positive value counts pages, so the cache holds at most 500 pages whatever their size.
    db.execute(QStringLiteral("PRAGMA cache_size = 500"));
}

QStringList IntegrityFaults(Connection& db) {
    QStringList faults;
    Statement integrity(db.handle(), QStringLiteral("PRAGMA integrity_check"));
    while (integrity.step()) {
        const QString line = integrity.text(0);
        // A sound file yields the single row "ok", so it gives an empty list.
        if (line != QLatin1String("ok"))
            faults << line;
    }
    return faults;
}

PartHealth CheckPart(Connection& db, TableNo folderTable, TableNo entryTable) {
    const QString folders = quotedName(folderTable);
    const QString entries = quotedName(entryTable);
    // The folders reached from the top; UNION stops at a folder seen before.
    const QString reachable = QStringLiteral("WITH RECURSIVE up(i) AS (SELECT \"Index\" FROM ") +
                              folders +
                              QStringLiteral(" WHERE Parent = 0 UNION SELECT f.\"Index\" FROM ") +
                              folders + QStringLiteral(" f JOIN up ON f.Parent = up.i) ");
    PartHealth health;
    health.folders = db.scalar(QStringLiteral("SELECT count(*) FROM ") + folders).toLongLong();
    health.entries = db.scalar(QStringLiteral("SELECT count(*) FROM ") + entries).toLongLong();
    // Example: folders 1 (Parent 0), 2 (Parent 1), 3 (Parent 4) and 4 (Parent 3); up holds 1 and
    // 2, so 3 and 4, a cycle, count as 2 lost.
    health.lostFolders = db.scalar(reachable + QStringLiteral("SELECT count(*) FROM ") + folders +
                                   QStringLiteral(" WHERE \"Index\" NOT IN (SELECT i FROM up)"))
                             .toLongLong();
    // up only holds folder indexes, so entries at the top (Folder 0) are excluded here by hand; an
    // entry naming a folder that has no row is lost.
    health.lostEntries =
        db.scalar(reachable + QStringLiteral("SELECT count(*) FROM ") + entries +
                  QStringLiteral(" WHERE Folder <> 0 AND Folder NOT IN (SELECT i FROM up)"))
            .toLongLong();
    return health;
}

} // namespace mw
