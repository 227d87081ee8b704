#pragma once

#include "Part.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mw {

class Connection;

// One row of a folder's contents as the item list shows it.
struct ListRecord {
    qint64 index = 0;
    QStringList texts; // folders: Name; sites: Name, URL, Owner; contacts: Name, Email,
                       // Company, Homepage, Telephone, Birthday
    bool isProtected = false;
};

// The contents of one folder of a part, folder numbers bound.
class ListQueries {
public:
    explicit ListQueries(Connection& db) : db_(db) {}

    // The subfolders of parent, by name in the given direction.
    std::vector<ListRecord> folders(Part part, qint64 parent, bool descending);
    // The entries of folder, ordered by column sortColumn (names' order; the birthday
    // sorts as text); a column outside the part's range orders by name. Equal texts
    // keep the order of their keys.
    std::vector<ListRecord> entries(Part part, qint64 folder, int sortColumn, bool descending);

    // The folder an entry lies in; nothing when there is no such entry or its folder
    // is empty (NULL).
    std::optional<qint64> folderOfEntry(Part part, qint64 entry);

    static int entryColumnCount(Part part) { return part == Part::Sites ? 3 : 6; }

private:
    Connection& db_;
};

} // namespace mw
