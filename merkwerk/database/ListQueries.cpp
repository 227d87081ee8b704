/*
 * Reads one folder's subfolders or entries for the item list, and finds the folder an entry lies
 * in, using the site or e-mail tables by part. The SQL returns rows in key order, and SortRows
 * then sorts them stably by name collation, so rows with equal texts stay in key order.
 */
#include "ListQueries.h"

#include "Connection.h"
#include "NameOrder.h"
#include "Statement.h"

namespace mw {

namespace {

// A column counts as set only when it is neither NULL nor empty text; this decides a row's
// protection mark.
bool hasText(Statement& s, int column) {
    return !s.isNull(column) && !s.text(column).isEmpty();
}

void sortBy(std::vector<ListRecord>& rows, int column, bool descending) {
    SortRows(
        rows, [column](const ListRecord& r) { return r.texts.at(column); }, descending);
}

} // namespace

std::vector<ListRecord> ListQueries::folders(Part part, qint64 parent, bool descending) {
    // Only site folders have a password column; e-mail folders select NULL in its place, so they
    // are never marked protected.
    Statement s(db_.handle(), part == Part::Sites
                                  ? QStringLiteral("SELECT \"Index\", Name, Password FROM "
                                                   "Site_Folders WHERE Parent=? "
                                                   "ORDER BY \"Index\"")
                                  : QStringLiteral("SELECT \"Index\", Name, NULL FROM "
                                                   "Email_Folders WHERE Parent=? "
                                                   "ORDER BY \"Index\""));
    s.bind(1, parent);
    std::vector<ListRecord> rows;
    while (s.step())
        rows.push_back({s.int64(0), {s.text(1)}, hasText(s, 2)});
    sortBy(rows, 0, descending);
    return rows;
}

std::vector<ListRecord> ListQueries::entries(Part part, qint64 folder, int sortColumn,
                                             bool descending) {
    const int columns = entryColumnCount(part);
    Statement s(db_.handle(), part == Part::Sites
                                  ? QStringLiteral("SELECT \"Index\", Password, Name, URL, Owner "
                                                   "FROM Sites WHERE Folder=? ORDER BY \"Index\"")
                                  : QStringLiteral("SELECT \"Index\", NULL, Name, Email, Company, "
                                                   "Homepage, Telephone, Birthday FROM Emails "
                                                   "WHERE Folder=? ORDER BY \"Index\""));
    s.bind(1, folder);
    std::vector<ListRecord> rows;
    while (s.step()) {
        // Column 1 is the password (NULL for contacts); the shown texts start at column 2, one per
        // entry column: 3 for sites, 6 for contacts, matching the SELECT lists.
        ListRecord row{s.int64(0), {}, hasText(s, 1)};
        for (int c = 0; c < columns; ++c)
            row.texts << s.text(2 + c);
        rows.push_back(std::move(row));
    }
    // An out-of-range column falls back to the name: sortColumn 5 for sites (3 columns) sorts by
    // column 0.
    sortBy(rows, sortColumn >= 0 && sortColumn < columns ? sortColumn : 0, descending);
    return rows;
}

std::optional<qint64> ListQueries::folderOfEntry(Part part, qint64 entry) {
    const QVariant folder = db_.scalar(
        part == Part::Sites ? QStringLiteral("SELECT Folder FROM Sites WHERE \"Index\"=?")
                            : QStringLiteral("SELECT Folder FROM Emails WHERE \"Index\"=?"),
        {entry});
    // Both an invalid and a NULL result give nothing.
    if (!folder.isValid() || folder.isNull())
        return std::nullopt;
    return folder.toLongLong();
}

} // namespace mw
