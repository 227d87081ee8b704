/*
 * Gives each test a new encrypted database from DatabaseFixture, plus helpers that insert folders,
 * sites and contacts from a column map and return the new row's id. setParent writes the damaged
 * links that searches must survive, dump renders the whole database so states before and after can
 * be compared, and Listed formats found rows for comparison. files is declared before db, so it
 * exists when db is opened from it and outlives db on destruction.
 */
#pragma once

#include "database/Connection.h"
#include "database/Statement.h"
#include "database/tests/TestDatabase.h"
#include "search/logic/EntrySearch.h"

#include <QStringList>
#include <QVariantMap>

namespace mw::test {

// A fresh encrypted database whose rows each test writes itself.
struct SearchDatabase {
    DatabaseFixture files;
    std::unique_ptr<ProgramDatabase> db = files.open();

    Connection& connection() { return db->connection(); }

    // Column names are wrapped in double quotes as they stand. QVariantMap iterates in sorted key
    // order, and values() follows the same order, so each value is bound to its own column.
    qint64 insert(const QString& table, const QVariantMap& values) {
        QStringList columns, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        connection().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(u','), marks.join(u',')),
                             values.values());
        // The rowid of the row just inserted, which is its Index in the program's tables.
        return connection().lastInsertId();
    }

    // Parent and Name replace any given in more. Part 1 writes to Site_Folders, and any other part
    // to Email_Folders.
    qint64 folder(int part, qint64 parent, const QString& name, QVariantMap more = {}) {
        more.insert(QStringLiteral("Parent"), parent);
        more.insert(QStringLiteral("Name"), name);
        return insert(part == 1 ? QStringLiteral("Site_Folders") : QStringLiteral("Email_Folders"),
                      more);
    }

    qint64 site(qint64 folder, const QString& name, QVariantMap more = {}) {
        more.insert(QStringLiteral("Folder"), folder);
        more.insert(QStringLiteral("Name"), name);
        return insert(QStringLiteral("Sites"), more);
    }

    qint64 contact(qint64 folder, const QString& name, QVariantMap more = {}) {
        more.insert(QStringLiteral("Folder"), folder);
        more.insert(QStringLiteral("Name"), name);
        return insert(QStringLiteral("Emails"), more);
    }

    // A damaged file's links, which the program never writes itself.
    void setParent(int part, qint64 folder, qint64 parent) {
        // An Index that matches no row changes nothing, and parent need not exist, so cycles and
        // links to missing rows can be made.
        connection().execute(
            QStringLiteral("UPDATE %1 SET Parent = ? WHERE \"Index\" = ?")
                .arg(part == 1 ? QStringLiteral("Site_Folders") : QStringLiteral("Email_Folders")),
            {parent, folder});
    }

    // The schema and every row of every table, Null told from empty.
    QStringList dump() {
        // schema_version comes first, so a changed schema shows up even when the texts below read
        // the same.
        QStringList lines{
            QStringLiteral("schema_version %1")
                .arg(connection().scalar(QStringLiteral("PRAGMA schema_version")).toLongLong())};
        QStringList tables;
        // Ordered by name, so two dumps of the same state list their lines in the same order.
        Statement schema(connection().handle(),
                         QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                        "ORDER BY name"));
        while (schema.step()) {
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(schema.text(0), schema.text(1), schema.text(2), schema.text(3));
            // Only tables get their rows dumped; indexes and other objects show only their schema
            // line.
            if (schema.text(0) == QLatin1String("table"))
                tables << schema.text(1);
        }
        for (const QString& table : tables) {
            Statement s(connection().handle(),
                        QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (s.step()) {
                QStringList values{table};
                for (int c = 0; c < s.columnCount(); ++c)
                    values << (s.isNull(c) ? QStringLiteral("<null>") : s.text(c));
                lines << values.join(u'|');
            }
        }
        return lines;
    }
};

// Found rows as "F path" or "E path", in the order found.
inline QStringList Listed(const std::vector<FoundRow>& rows) {
    QStringList out;
    // "F " marks a found folder and "E " an entry, each followed by its path.
    for (const FoundRow& row : rows)
        out << (row.folder ? QStringLiteral("F ") : QStringLiteral("E ")) + row.path;
    return out;
}

} // namespace mw::test
