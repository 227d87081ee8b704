#pragma once

#include <QString>

struct sqlite3;

namespace mw {

class Connection;
class SearchFolders;

// The rows of a part the user may see, copied into a database of their own in memory
// under the tables' own names: the folders that neither carry a password nor lie in a
// folder that does, and the entries among them without a password of their own
// (Password reads as Null). The user's condition runs there, so no subquery, function
// or join can reach a protected row, the database file and the rest of the program
// never see the copies, and the condition may run on another thread. Gone with this.
class VisibleTables {
public:
    VisibleTables(Connection& db, int part, SearchFolders& folders);
    ~VisibleTables();
    VisibleTables(const VisibleTables&) = delete;
    VisibleTables& operator=(const VisibleTables&) = delete;

    sqlite3* handle() const { return copy_; }

private:
    void copyTable(sqlite3* from, const QString& table, const QString& link, bool folderTable,
                   SearchFolders& folders);

    sqlite3* copy_ = nullptr;
};

} // namespace mw
