#pragma once

#include "EntryDeletion.h" // PasswordGate

#include <QString>
#include <QStringList>

namespace mw {

class Connection;
struct PartTables;

// Which missing folders a walk down a path makes.
enum class MakeFolders {
    None,
    Last, // only the path's last folder; one missing above it stops the walk
    All
};

// Where a walk down a folder path ended.
struct FolderWalk {
    enum class Outcome {
        Found,      // folder is the one the path names (0: the top)
        Missing,    // a folder of the path does not exist and was not to be made
        Protected,  // a folder of the path is protected and the gate refused it
        NameTooLong // a folder to be made has a longer name than the column holds
    };
    Outcome outcome = Outcome::Found;
    qint64 folder = 0;
    // Unless Found: the folder where it stopped, its name and its path from the top,
    // joined by "/".
    QString name;
    QString path;
    // The folders made on the way, as paths from the top, in the order made; they stay
    // made when the walk stops later (the caller's transaction undoes them).
    QStringList made;
};

// Follows folder names from the top down in one part. A name is the child of exactly
// that name, the lowest number first when there are several. A protected folder is
// entered only when gate grants it (style 3); none is asked for a folder without a
// password.
FolderWalk WalkFolderPath(Connection& db, const PartTables& t, const QStringList& names,
                          const PasswordGate& gate, MakeFolders make = MakeFolders::None);

} // namespace mw
