#include "ExchangeColumns.h"

#include "database/TableCatalog.h"
#include "database/TableDefinition.h"

namespace mw {

namespace {

int sizeOf(const TableDefinition& table, const QString& column) {
    for (const FieldDefinition& field : table.Fields)
        if (field.Name == column)
            return field.Type == dbText ? field.Size : 0;
    return 0;
}

QList<int> sizesOf(const TableDefinition& table, const QStringList& columns) {
    QList<int> sizes;
    for (const QString& column : columns)
        sizes << sizeOf(table, column);
    return sizes;
}

ExchangeColumns make(TableNo folders, TableNo entries, QStringList folderColumns,
                     QStringList entryColumns) {
    const Schema schema = BuildSchema();
    ExchangeColumns c;
    c.folder = std::move(folderColumns);
    c.entry = std::move(entryColumns);
    c.folderSizes = sizesOf(schema[folders], c.folder);
    c.entrySizes = sizesOf(schema[entries], c.entry);
    c.folderNameSize = sizeOf(schema[folders], QStringLiteral("Name"));
    c.entryNameSize = sizeOf(schema[entries], QStringLiteral("Name"));
    return c;
}

} // namespace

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
