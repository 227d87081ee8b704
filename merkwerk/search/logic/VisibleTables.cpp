/*
 * Builds an in-memory SQLite database that holds a part's folder and entry tables without their
 * protected rows, inside one transaction. The local helpers prepare and run pass any engine
 * failure to ThrowEngineError. columnsOf reads the source's column list and declares each column
 * only by its affinity. copyTable then creates the table and streams rows from a SELECT on the
 * source into an INSERT on the copy, using SearchFolders::isProtected to drop rows. Folders are
 * copied before entries with the same SearchFolders, so the folder pass fills its protection cache
 * for the entry pass.
 */
#include "VisibleTables.h"

#include "SearchFolders.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "operations/PartTables.h"

#include <QStringList>
#include <memory>
#include <sqlite3.h>

namespace mw {

namespace {

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The unique_ptr finalizes the statement on every way out of the caller, including a throw partway
// through a copy. A failed prepare goes to ThrowEngineError with the engine's code.
StatementPtr prepare(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    if (rc != SQLITE_OK)
        ThrowEngineError(db, rc);
    return StatementPtr(raw, sqlite3_finalize);
}

void run(sqlite3* db, const char* sql) {
    // sqlite3_exec runs every statement in sql in turn, with no callback for result rows.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowEngineError(db, rc);
}

// The engine's type affinity of a declared type, written so that the copy has it too;
// the file's own type text is never spliced.
QString affinity(const QString& declared) {
    // The tests follow the engine's own order, so INT wins over everything else. For example,
    // "VARCHAR(20)" gives TEXT, and "FLOATING POINT" gives INTEGER because it contains INT.
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return QString();
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    // Anything else, such as "DECIMAL(10,2)" or "DATE", gets NUMERIC.
    return QStringLiteral("NUMERIC");
}

// quoted and declarations run in the table's column order; link and password are positions in
// them, and -1 when the table has no such column.
struct Columns {
    QStringList quoted;
    QStringList declarations;
    int link = -1;
    int password = -1;
};

// The table's columns; an INTEGER PRIMARY KEY stays one, so that rowid is Index there too.
Columns columnsOf(sqlite3* db, const QString& table, const QString& link) {
    Columns columns;
    // In table_info's rows, column 1 is the name, 2 the declared type and 5 the column's place in
    // the primary key, which is 0 when the column is not part of it.
    Statement s(db, QStringLiteral("PRAGMA main.table_info(") + TableCatalog::QuoteName(table) +
                        QLatin1Char(')'));
    int keys = 0;
    QString key;
    while (s.step()) {
        const QString name = s.text(1);
        const QString quoted = TableCatalog::QuoteName(name);
        if (name.compare(link, Qt::CaseInsensitive) == 0)
            columns.link = int(columns.quoted.size());
        if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            columns.password = int(columns.quoted.size());
        // Only a lone key column declared exactly INTEGER (spaces trimmed, any case) stays INTEGER
        // PRIMARY KEY, matching when the engine makes a column the rowid. A composite key, or one
        // declared INT, is left with no key in the copy.
        if (s.int64(5) > 0) {
            ++keys;
            if (s.text(2).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                key = quoted;
        }
        columns.quoted << quoted;
        columns.declarations << (quoted + QLatin1Char(' ') + affinity(s.text(2))).trimmed();
    }
    if (keys == 1 && !key.isEmpty())
        columns.declarations[columns.quoted.indexOf(key)] =
            key + QStringLiteral(" INTEGER PRIMARY KEY");
    return columns;
}

// Both Null and empty text count as no password.
bool isEmptyText(sqlite3_stmt* s, int column) {
    return !sqlite3_column_text(s, column) || sqlite3_column_bytes(s, column) == 0;
}

} // namespace

// The engine may hand back a handle even when opening fails, so the handle is closed before the
// error is raised.
VisibleTables::VisibleTables(Connection& db, int part, SearchFolders& folders) {
    const int rc =
        sqlite3_open_v2(":memory:", &copy_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(copy_);
        copy_ = nullptr;
        ThrowEngineError(nullptr, rc);
    }
    // A constructor that throws gets no destructor call, so the copy is closed here before the
    // exception goes on.
    try {
        // Sorting and grouping stay in memory too: no visible row reaches a file.
        run(copy_, "PRAGMA temp_store = MEMORY");
        const PartTables& t = PartTables::of(part);
        // Both tables are filled inside one transaction, so the inserts are not committed row by
        // row.
        run(copy_, "BEGIN");
        copyTable(db.handle(), t.folders.mid(1, t.folders.size() - 2), QStringLiteral("Parent"),
                  true, folders);
        copyTable(db.handle(), t.entries.mid(1, t.entries.size() - 2), QStringLiteral("Folder"),
                  false, folders);
        run(copy_, "COMMIT");
    } catch (...) {
        sqlite3_close(copy_);
        copy_ = nullptr;
        throw;
    }
}

VisibleTables::~VisibleTables() {
    // Every statement copyTable prepared has already been finalized when its call ended, so the
    // close leaves nothing open.
    sqlite3_close(copy_);
}

// One pass over the table; each visible row goes over as the engine holds it.
void VisibleTables::copyTable(sqlite3* from, const QString& table, const QString& link,
                              bool folderTable, SearchFolders& folders) {
    // The link column is Parent for the folder table and Folder for the entry table.
    const Columns columns = columnsOf(from, table, link);
    const QString name = TableCatalog::QuoteName(table);
    // The temporary UTF-8 array lives until the end of the full expression, so constData stays
    // valid for the whole run call.
    run(copy_, (QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") +
                columns.declarations.join(QStringLiteral(", ")) + QLatin1Char(')'))
                   .toUtf8()
                   .constData());
    QStringList marks;
    for (qsizetype c = 0; c < columns.quoted.size(); ++c)
        marks << QStringLiteral("?");
    const QString list = columns.quoted.join(QStringLiteral(", "));
    const StatementPtr read =
        prepare(from, QStringLiteral("SELECT ") + list + QStringLiteral(" FROM main.") + name);
    const StatementPtr write =
        prepare(copy_, QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + list +
                           QStringLiteral(") VALUES (") + marks.join(u',') + QLatin1Char(')'));
    // A folder row is judged by its own Index, an entry row by the folder its link column names.
    const int index = int(columns.quoted.indexOf(QStringLiteral("\"Index\"")));
    const int count = int(columns.quoted.size());
    int rc = SQLITE_OK;
    // sqlite3_bind_value copies each source value with its storage class, so integers, text and
    // blobs arrive unchanged.
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        // The same test as the result list's: protected by its own password or a folder's.
        const bool hidden =
            folderTable ? folders.isProtected(sqlite3_column_int64(read.get(), index))
                        : (columns.password >= 0 && !isEmptyText(read.get(), columns.password)) ||
                              folders.isProtected(sqlite3_column_int64(read.get(), columns.link));
        if (hidden)
            continue;
        for (int c = 0; c < count; ++c) {
            // Visible rows always arrive with Password Null; for folders this also turns an empty
            // password text into Null.
            if (c == columns.password)
                sqlite3_bind_null(write.get(), c + 1);
            else
                sqlite3_bind_value(write.get(), c + 1, sqlite3_column_value(read.get(), c));
        }
        if ((rc = sqlite3_step(write.get())) != SQLITE_DONE)
            ThrowEngineError(copy_, rc);
        // The reset lets the insert run again; every parameter is bound anew for the next row.
        sqlite3_reset(write.get());
    }
    // The loop ends on SQLITE_DONE or on an error from the source; an insert that fails has
    // already raised its own error.
    if (rc != SQLITE_DONE)
        ThrowEngineError(from, rc);
}

} // namespace mw
