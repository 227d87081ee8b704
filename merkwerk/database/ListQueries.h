#pragma once

#include <QString>
#include <QStringList>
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

// The contents of one folder of a part (1 sites, 2 e-mail), folder numbers bound.
class ListQueries {
public:
    explicit ListQueries(Connection& db) : db_(db) {}

    // The subfolders of parent, by name in the given direction.
    std::vector<ListRecord> folders(int part, qint64 parent, bool descending);
    // The entries of folder, ordered by column sortColumn (names' order; the birthday
    // sorts as text); a column outside the part's range orders by name. Equal texts
    // keep the order of their keys.
    std::vector<ListRecord> entries(int part, qint64 folder, int sortColumn, bool descending);

    static int entryColumnCount(int part) { return part == 1 ? 3 : 6; }

private:
    Connection& db_;
};

} // namespace mw
