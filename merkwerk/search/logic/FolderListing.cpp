/*
 * Lists one folder of a part with two queries on the real tables. The first reads the subfolders
 * whose Parent is the folder and the second the entries whose Folder is it, each ordered by the
 * program's name collation and then by number. Every folder is returned, marked protected when its
 * password is not empty; an entry with a password is kept only when the gate agrees.
 */
#include "FolderListing.h"

#include "SearchColumns.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "operations/PartTables.h"

namespace mw {

namespace {

constexpr int kEntryStyle = 4;

// Index breaks ties, so equal names come out in a fixed order.
QString byName() {
    return QStringLiteral(" ORDER BY Name COLLATE ") +
           QString::fromLatin1(Connection::nameCollation()) + QStringLiteral(", \"Index\"");
}

} // namespace

std::vector<ListedRow> ListFolder(Connection& db, int part, qint64 folder,
                                  const PasswordGate& gate) {
    const PartTables& t = PartTables::of(part);
    std::vector<ListedRow> rows;
    Statement folders(db.handle(), QStringLiteral("SELECT \"Index\", Name, ") + t.password +
                                       QStringLiteral(" FROM ") + t.folders +
                                       QStringLiteral(" WHERE Parent = ?") + byName());
    folders.bind(1, folder);
    while (folders.step()) {
        ListedRow row;
        row.folder = true;
        row.index = folders.int64(0);
        row.name = folders.text(1);
        row.isProtected = !folders.text(2).isEmpty();
        rows.push_back(std::move(row));
    }

    const QStringList& shown = SearchColumns::of(part).shown;
    QString columns;
    // The shown columns, quoted by TableCatalog, follow Index, Name and the password, so they
    // start at result column 3.
    for (const QString& column : shown)
        columns += QStringLiteral(", ") + TableCatalog::QuoteName(column);
    Statement entries(db.handle(), QStringLiteral("SELECT \"Index\", Name, ") + t.password +
                                       columns + QStringLiteral(" FROM ") + t.entries +
                                       QStringLiteral(" WHERE Folder = ?") + byName());
    entries.bind(1, folder);
    while (entries.step()) {
        const QString password = entries.text(2);
        ListedRow row;
        row.name = entries.text(1);
        // The gate is asked only for entries with a non-empty password, one at a time in listing
        // order; a refusal drops just that entry.
        if (!password.isEmpty() && !gate(password, row.name, kEntryStyle))
            continue;
        row.index = entries.int64(0);
        for (int c = 0; c < int(shown.size()); ++c)
            row.columns << entries.text(c + 3);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace mw
