/*
 * Walks folder names from the top down in one part, asking gate at each protected folder and, as
 * make allows, inserting missing folders on the way. One prepared lookup is reused for each level.
 * walk.folder carries the current parent from step to step and walk.path the path so far, so a
 * stop reports where it happened.
 */
#include "FolderPath.h"

#include "PartTables.h"
#include "database/Connection.h"
#include "database/Statement.h"

namespace mw {

namespace {

constexpr int kFolderStyle = 3;

} // namespace

FolderWalk WalkFolderPath(Connection& db, const PartTables& t, const QStringList& names,
                          const PasswordGate& gate, MakeFolders make) {
    FolderWalk walk;
    // For a part without passwords, the SQL literal NULL is selected here, so text(1) is empty and
    // the gate is never asked.
    Statement find(db.handle(), QStringLiteral("SELECT \"Index\", ") + t.password +
                                    QStringLiteral(" FROM ") + t.folders +
                                    QStringLiteral(" WHERE Parent = ? AND Name = ? "
                                                   "ORDER BY \"Index\" LIMIT 1"));
    const auto stop = [&walk](FolderWalk::Outcome outcome, const QString& name) {
        walk.outcome = outcome;
        walk.name = name;
        return walk;
    };
    QString path;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + name;
        walk.path = path;
        find.reset();
        find.bindAll({walk.folder, name});
        if (find.step()) {
            const QString password = find.text(1);
            if (!password.isEmpty() && !gate(password, name, kFolderStyle))
                return stop(FolderWalk::Outcome::Protected, name);
            walk.folder = find.int64(0);
            continue;
        }
        const bool last = i == names.size() - 1;
        // Example: for names a/b with Last and a missing, the walk stops at a as Missing; with
        // All, both a and b are made.
        if (make == MakeFolders::None || (!last && make == MakeFolders::Last))
            return stop(FolderWalk::Outcome::Missing, name);
        if (name.size() > t.folderNameSize)
            return stop(FolderWalk::Outcome::NameTooLong, name);
        db.execute(QStringLiteral("INSERT INTO ") + t.folders +
                       QStringLiteral(" (Parent, Name) VALUES (?, ?)"),
                   {walk.folder, name});
        walk.folder = db.lastInsertId();
        walk.made << path;
    }
    // On success, path is cleared and name stays empty.
    walk.path.clear();
    return walk;
}

} // namespace mw
