/*
 * Builds one INSERT into the part's entries table from Folder, Name and the given columns, binds
 * every value and returns the new row's number.
 */
#include "NewEntry.h"

#include "PartTables.h"
#include "database/Connection.h"
#include "database/TableCatalog.h"

namespace mw {

qint64 AddEntry(Connection& db, const PartTables& t, qint64 folder, const QString& name,
                const QStringList& columns, const QStringList& values) {
    QStringList names{QStringLiteral("Folder"), QStringLiteral("Name")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList bound{folder, name};
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names << TableCatalog::QuoteName(columns[i]);
        marks << QStringLiteral("?");
        // Where values is shorter than columns, value(i) yields an invalid QVariant for that
        // column.
        bound << values.value(i);
    }
    db.execute(QStringLiteral("INSERT INTO ") + t.entries + QStringLiteral(" (") +
                   names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
               bound);
    return db.lastInsertId();
}

} // namespace mw
