#pragma once

#include "Part.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

namespace mw {

class Connection;

// One part's folders read at once and grouped by parent, each group in name order, so
// a whole tree is built from one query instead of one query per folder. Entries are
// counted for every folder but read only for the folders asked for: a tree makes a
// folder's entry nodes when they can be seen. Building a tree takes the groups it
// reaches; what is left are rows no path from the root leads to (a folder that is its
// own parent, a cycle of parents, an entry in a missing folder).
struct FolderSnapshot {
    struct Item {
        qint64 index = 0;
        QString name;
        bool isProtected = false;
    };

    QHash<qint64, std::vector<Item>> foldersByParent;
    QHash<qint64, std::vector<Item>> entriesByFolder;
    QHash<qint64, int> entryCounts; // by folder, every folder

    // All folders of the part, the entries only counted.
    static FolderSnapshot readFolders(Connection& db, Part part);
    // Counts every folder's entries and reads those of the given folders.
    void readEntries(Connection& db, Part part, const QSet<qint64>& folders);
    // Only the entries of the given folders, each group in name order.
    static QHash<qint64, std::vector<Item>> entriesOf(Connection& db, Part part,
                                                      const QSet<qint64>& folders);

    std::vector<Item> takeFolders(qint64 parent) {
        reached_.insert(parent);
        return foldersByParent.take(parent);
    }
    std::vector<Item> takeEntries(qint64 folder) { return entriesByFolder.take(folder); }
    // Folders not taken yet, and the entries counted in folders whose subfolders were
    // never taken.
    int remaining() const;

private:
    QSet<qint64> reached_;
};

} // namespace mw
