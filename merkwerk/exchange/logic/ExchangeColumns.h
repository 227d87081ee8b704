#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mw {

// The columns an export file carries for one part (1 sites, 2 e-mail), besides the
// number, the link to the folder and Name. A site's browser and a contact's program
// stay behind: their numbers mean something only in the program's own database.
struct ExchangeColumns {
    QStringList folder;
    QStringList entry;
    // Each column's size as the schema defines it; 0 for a memo.
    QList<int> folderSizes;
    QList<int> entrySizes;
    int folderNameSize = 0;
    int entryNameSize = 0;

    static const ExchangeColumns& of(int part);
};

// "INSERT INTO table (link, "Name", columns...) VALUES (?, ?, ...)": the link and the
// name first, then the columns in order; table is quoted already.
QString ExchangeInsertSql(const QString& table, const QString& link, const QStringList& columns);

} // namespace mw
