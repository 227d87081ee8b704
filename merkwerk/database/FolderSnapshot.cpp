/*
 * Gathers one part's tree data. readFolders groups every folder under its parent's index.
 * readEntries counts the entries of every folder but keeps whole rows only for the wanted folders.
 * entriesOf reads rows for further folders without counting. remaining adds up all folders and the
 * entry counts of folders not in reached_. Each group is read in key order and then sorted by
 * name.
 */
#include "FolderSnapshot.h"

#include "Connection.h"
#include "NameOrder.h"
#include "Statement.h"

namespace mw {

namespace {

QString entrySql(Part part) {
    // Ties in name keep the key order.
    return part == Part::Sites
               ? QStringLiteral("SELECT \"Index\", Folder, Name, Password FROM Sites "
                                "ORDER BY \"Index\"")
               : QStringLiteral("SELECT \"Index\", Folder, Name, NULL FROM Emails "
                                "ORDER BY \"Index\"");
}

FolderSnapshot::Item itemOf(Statement& s) {
    FolderSnapshot::Item item;
    item.index = s.int64(0);
    item.name = s.text(2);
    // Protected means a password column that is neither NULL nor empty; contacts select NULL, so
    // they are never protected.
    item.isProtected = !s.isNull(3) && !s.text(3).isEmpty();
    return item;
}

void sortGroups(QHash<qint64, std::vector<FolderSnapshot::Item>>& groups) {
    for (auto& group : groups)
        SortRows(group, [](const FolderSnapshot::Item& i) { return i.name; });
}

// Every row's folder is counted; only the wanted folders' rows are read whole, which
// keeps a start on a large file from making tens of thousands of names.
void readEntryRows(Connection& db, Part part, const QSet<qint64>& wanted,
                   QHash<qint64, std::vector<FolderSnapshot::Item>>& groups,
                   QHash<qint64, int>* counts) {
    Statement s(db.handle(), entrySql(part));
    while (s.step()) {
        const qint64 folder = s.int64(1);
        // counts is null for entriesOf, so only readEntries refreshes entryCounts.
        if (counts)
            ++(*counts)[folder];
        // Rows of other folders are counted but never turned into items.
        if (wanted.contains(folder))
            groups[folder].push_back(itemOf(s));
    }
    sortGroups(groups);
}

} // namespace

FolderSnapshot FolderSnapshot::readFolders(Connection& db, Part part) {
    FolderSnapshot data;
    Statement s(db.handle(), part == Part::Sites
                                 ? QStringLiteral("SELECT \"Index\", Parent, Name, Password FROM "
                                                  "Site_Folders ORDER BY \"Index\"")
                                 : QStringLiteral("SELECT \"Index\", Parent, Name, NULL FROM "
                                                  "Email_Folders ORDER BY \"Index\""));
    // Every folder lands in its parent's group; key 0 holds the folders whose Parent is 0.
    while (s.step())
        data.foldersByParent[s.int64(1)].push_back(itemOf(s));
    sortGroups(data.foldersByParent);
    return data;
}

void FolderSnapshot::readEntries(Connection& db, Part part, const QSet<qint64>& folders) {
    // Both are cleared, so folders left out of the new set lose their old rows and counts.
    entryCounts.clear();
    entriesByFolder.clear();
    readEntryRows(db, part, folders, entriesByFolder, &entryCounts);
}

QHash<qint64, std::vector<FolderSnapshot::Item>>
FolderSnapshot::entriesOf(Connection& db, Part part, const QSet<qint64>& folders) {
    QHash<qint64, std::vector<Item>> groups;
    // An empty set skips the table scan and gives no groups.
    if (!folders.isEmpty())
        readEntryRows(db, part, folders, groups, nullptr);
    return groups;
}

int FolderSnapshot::remaining() const {
    qsizetype count = 0;
    // Every folder counts, but only the entries of folders not yet reached do. Example: 3 folders,
    // entryCounts {0: 5, 2: 4}, reached_ {0}: 3 + 4 = 7.
    for (const auto& group : foldersByParent)
        count += qsizetype(group.size());
    for (auto it = entryCounts.cbegin(); it != entryCounts.cend(); ++it)
        if (!reached_.contains(it.key()))
            count += it.value();
    return int(count);
}

} // namespace mw
