#pragma once

#include <QString>

namespace mw {

class Connection;

// What a re-encryption came to. On every outcome but Done the file is as it was and no
// copy is left beside it.
struct RekeyResult {
    enum class Outcome {
        Done,
        NoRoom,          // no copy could be made beside the file
        CopyFailed,      // the engine failed while writing the copy (reason)
        CopyDoesNotOpen, // the copy does not open with the new key
        NotReplaced      // the copy could not be synced or renamed over the file
    };
    Outcome outcome = Outcome::Done;
    QString reason;
};

// Writes a copy of the open database at databasePath under newKey beside it and lets it
// take the file's name in one rename: a crash at any moment leaves the old file whole,
// or the new one. db is closed when it is Done.
RekeyResult RekeyDatabase(Connection& db, const QString& databasePath, const QString& newKey);

} // namespace mw
