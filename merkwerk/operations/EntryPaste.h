#pragma once

#include "OperationResult.h"

#include <QList>
#include <functional>

namespace mw {

class Connection;

// Moves or copies folders and entries of one part (1 sites, 2 e-mail) into a folder
// (0 the root), all in one transaction: an engine failure leaves the database as
// before the paste.
//
// Move (mode 1) changes only Parent or Folder: a folder already in the target is
// left silently; a folder that is the target or lies above it is refused (text 9);
// an entry already in the target is refused (text 11 sites, 12 contacts).
// Copy (mode 2) writes new rows with every column copied as stored (Null stays
// Null), for folders recursively. A top-level copy placed in the folder its source
// lies in is named "Kopie von " + name, cut to the Name column's size; copies below
// it keep their names. All sources are read before the first row is written, so a
// folder copied into its own subfolder is copied once and never contains itself.
// Folders first, then entries, each by name. Numbers without a row are skipped;
// walks over Parent links stop at a row seen before or a missing row.
class EntryPaste {
public:
    enum Mode : int { Move = 1, Copy = 2 };

    EntryPaste(Connection& db, int part);

    // Called after each row written, with the count so far (progress and tests).
    void setStepHook(std::function<void(int rowsWritten)> hook) { hook_ = std::move(hook); }

    // Throws mw::Error when the engine fails; nothing is then changed.
    OperationResult run(const QList<qint64>& folders, const QList<qint64>& entries, qint64 target,
                        int mode);

private:
    Connection& db_;
    int part_;
    std::function<void(int)> hook_;
};

} // namespace mw
