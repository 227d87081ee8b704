#pragma once

#include "operations/EntryDeletion.h" // PasswordGate

#include <QString>
#include <QStringList>
#include <vector>

namespace mw {

class Connection;

// One row of a folder's listing: a folder, or an entry with the columns a result list
// shows (SearchColumns::shown), Null read as empty.
struct ListedRow {
    bool folder = false;
    qint64 index = 0;
    QString name;
    bool isProtected = false; // a folder with a password
    QStringList columns;
};

// What lies directly in one folder of a part (1 sites, 2 e-mail; 0 the top): its
// folders, then its entries, each by name and equal names by number. Protected folders
// are listed and marked; a protected entry is listed only when gate grants it (style 4),
// asked in the list's order.
std::vector<ListedRow> ListFolder(Connection& db, int part, qint64 folder,
                                  const PasswordGate& gate);

} // namespace mw
