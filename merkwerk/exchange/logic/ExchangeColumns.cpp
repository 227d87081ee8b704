/*
 * Provides, for each part, the columns an export file carries and their schema sizes, and builds
 * the INSERT statement that writes such rows. make() builds both part tables once, on the first
 * call of of(), by asking FieldSize for every listed column and for Name. ExchangeInsertSql puts
 * the link and Name ahead of those columns.
 */
#include "ExchangeColumns.h"

#include "database/TableCatalog.h"
#include "database/TableDefinition.h"

namespace mw {

namespace {

// Sizes come in the order of columns, so folderSizes[i] belongs to folder[i].
QList<int> sizesOf(TableNo table, const QStringList& columns) {
    QList<int> sizes;
    for (const QString& column : columns)
        sizes << FieldSize(table, column);
    return sizes;
}

ExchangeColumns make(TableNo folders, TableNo entries, QStringList folderColumns,
                     QStringList entryColumns) {
    ExchangeColumns c;
    c.folder = std::move(folderColumns);
    c.entry = std::move(entryColumns);
    c.folderSizes = sizesOf(folders, c.folder);
    c.entrySizes = sizesOf(entries, c.entry);
    c.folderNameSize = FieldSize(folders, QStringLiteral("Name"));
    c.entryNameSize = FieldSize(entries, QStringLiteral("Name"));
    return c;
}

} // namespace

// These are function-local statics, so the schema is queried only on the first call; any part
// other than 2 gets the site columns.
const ExchangeColumns& ExchangeColumns::of(int part) {
    static const ExchangeColumns sites =
        make(tblSiteFolders, tblSites, {QStringLiteral("Password"), QStringLiteral("Comment")},
             {QStringLiteral("URL"), QStringLiteral("Owner"), QStringLiteral("Password"),
              QStringLiteral("Comment")});
    static const ExchangeColumns mail =
        make(tblEmailFolders, tblEmails, {QStringLiteral("Comment")},
             {QStringLiteral("Company"), QStringLiteral("Email"), QStringLiteral("Address"),
              QStringLiteral("Birthday"), QStringLiteral("Homepage"), QStringLiteral("Telephone"),
              QStringLiteral("Fax"), QStringLiteral("Comment")});
    return part == 2 ? mail : sites;
}

// There are two placeholders for the link and Name, plus one per column: for {URL, Comment} the
// marks are "?, ?, ?, ?".
QString ExchangeInsertSql(const QString& table, const QString& link, const QStringList& columns) {
    QString names = TableCatalog::QuoteName(link) + QStringLiteral(", \"Name\"");
    QString marks = QStringLiteral("?, ?");
    for (const QString& column : columns) {
        names += QStringLiteral(", ") + TableCatalog::QuoteName(column);
        marks += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names +
           QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
}

} // namespace mw
