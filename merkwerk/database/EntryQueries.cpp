/*
 * Read-only queries for the entry and folder dialogs: the named programs of either program table,
 * every non-empty site URL, and the names and passwords of chosen rows. Values are bound into
 * prepared statements. A table number outside the handled ones throws kErrItemNotFound. Rows are
 * read in key order and then ordered by name with SortRows.
 */
#include "EntryQueries.h"

#include "Connection.h"
#include "FieldAccess.h"
#include "NameOrder.h"
#include "Statement.h"
#include "TableDefinition.h"
#include "core/Error.h"

#include <QSet>
#include <algorithm>

namespace mw {

namespace {

QString selectionSql(int table) {
    // The contact tables select NULL as their second column, so all four statements give the same
    // two columns and selection reads them alike.
    switch (table) {
    case tblSites:
        return QStringLiteral("SELECT Name, Password FROM Sites WHERE \"Index\"=?");
    case tblSiteFolders:
        return QStringLiteral("SELECT Name, Password FROM Site_Folders WHERE \"Index\"=?");
    case tblEmails:
        return QStringLiteral("SELECT Name, NULL FROM Emails WHERE \"Index\"=?");
    case tblEmailFolders:
        return QStringLiteral("SELECT Name, NULL FROM Email_Folders WHERE \"Index\"=?");
    default:
        throw Error(kErrItemNotFound, QStringLiteral("Item not found in this collection."));
    }
}

} // namespace

std::vector<ProgramChoice> EntryQueries::programs(int table) {
    if (table != tblWebBrowser && table != tblEmailPrograms)
        throw Error(kErrItemNotFound, QStringLiteral("Item not found in this collection."));
    Statement s(db_.handle(), table == tblWebBrowser
                                  ? QStringLiteral("SELECT \"Index\", Name FROM WebBrowser "
                                                   "ORDER BY \"Index\"")
                                  : QStringLiteral("SELECT \"Index\", Name FROM Email_Programs "
                                                   "ORDER BY \"Index\""));
    std::vector<ProgramChoice> rows;
    // A name of nothing but spaces is dropped, but a kept name is stored untrimmed.
    while (s.step())
        if (!TrimBlanks(s.text(1)).isEmpty())
            rows.push_back({s.int64(0), s.text(1)});
    SortRows(rows, [](const ProgramChoice& p) { return p.name; });
    return rows;
}

QStringList EntryQueries::siteUrls() {
    Statement s(db_.handle(), QStringLiteral("SELECT URL FROM Sites WHERE URL IS NOT NULL AND "
                                             "URL<>'' ORDER BY \"Index\""));
    QStringList urls;
    while (s.step())
        urls << s.text(0);
    return urls;
}

// One key lookup per number rather than an IN list: the engine limits the number of
// bound values, and a list may hold thousands of selected rows.
std::vector<SelectedRow> EntryQueries::selection(int table, const QList<qint64>& indexes) {
    Statement s(db_.handle(), selectionSql(table));
    std::vector<SelectedRow> rows;
    QSet<qint64> seen;
    for (qint64 index : indexes) {
        // A number given twice is looked up once; seen holds those already read.
        if (seen.contains(index))
            continue;
        seen.insert(index);
        // Reset before binding again, so one prepared statement serves every number.
        s.reset();
        s.bind(1, index);
        if (s.step())
            rows.push_back({index, s.text(0), s.text(1)});
    }
    // Puts the rows in key order first, as the other queries read theirs, before they are ordered
    // by name.
    std::sort(rows.begin(), rows.end(),
              [](const SelectedRow& a, const SelectedRow& b) { return a.index < b.index; });
    SortRows(rows, [](const SelectedRow& r) { return r.name; });
    return rows;
}

} // namespace mw
