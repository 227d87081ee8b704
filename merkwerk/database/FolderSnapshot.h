#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace mw {

class Connection;

// One part's folders and entries read at once and grouped by parent, each group
// in name order, so a whole tree is built from two queries instead of one query
// per folder. Building a tree takes the groups it reaches; what is left are rows
// no path from the root leads to (a folder that is its own parent, a cycle of
// parents, an entry in a missing folder).
struct FolderSnapshot {
    struct Item {
        qint64 index = 0;
        QString name;
        bool isProtected = false;
    };

    QHash<qint64, std::vector<Item>> foldersByParent;
    QHash<qint64, std::vector<Item>> entriesByFolder;

    // part 1 sites, 2 e-mail
    static FolderSnapshot read(Connection& db, int part);

    std::vector<Item> takeFolders(qint64 parent) { return foldersByParent.take(parent); }
    std::vector<Item> takeEntries(qint64 folder) { return entriesByFolder.take(folder); }
    // Rows not taken yet.
    int remaining() const;
};

} // namespace mw
