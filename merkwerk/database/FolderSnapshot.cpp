#include "FolderSnapshot.h"

#include "Connection.h"
#include "NameOrder.h"
#include "Statement.h"

namespace mw {

namespace {

void readGroups(Connection& db, const QString& sql,
                QHash<qint64, std::vector<FolderSnapshot::Item>>& groups) {
    Statement s(db.handle(), sql);
    while (s.step()) {
        FolderSnapshot::Item item;
        item.index = s.int64(0);
        item.name = s.text(2);
        item.isProtected = !s.isNull(3) && !s.text(3).isEmpty();
        groups[s.int64(1)].push_back(std::move(item));
    }
    for (auto& group : groups)
        SortRows(group, [](const FolderSnapshot::Item& i) { return i.name; });
}

} // namespace

FolderSnapshot FolderSnapshot::read(Connection& db, int part) {
    FolderSnapshot data;
    // Ties in name keep the key order.
    if (part == 1) {
        readGroups(
            db,
            QStringLiteral(
                "SELECT \"Index\", Parent, Name, Password FROM Site_Folders ORDER BY \"Index\""),
            data.foldersByParent);
        readGroups(db,
                   QStringLiteral(
                       "SELECT \"Index\", Folder, Name, Password FROM Sites ORDER BY \"Index\""),
                   data.entriesByFolder);
    } else {
        readGroups(
            db,
            QStringLiteral(
                "SELECT \"Index\", Parent, Name, NULL FROM Email_Folders ORDER BY \"Index\""),
            data.foldersByParent);
        readGroups(
            db,
            QStringLiteral("SELECT \"Index\", Folder, Name, NULL FROM Emails ORDER BY \"Index\""),
            data.entriesByFolder);
    }
    return data;
}

int FolderSnapshot::remaining() const {
    qsizetype count = 0;
    for (const auto& group : foldersByParent)
        count += qsizetype(group.size());
    for (const auto& group : entriesByFolder)
        count += qsizetype(group.size());
    return int(count);
}

} // namespace mw
