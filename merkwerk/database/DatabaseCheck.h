#pragma once

#include "TableDefinition.h"

#include <QStringList>

namespace mw {

class Connection;

// Whether the file holds the tables of both parts (sites and contacts, each with its
// folders), by name.
bool HoldsProgramTables(Connection& db);

// For a run of one command, which reads each page about once: a small page cache reuses
// its buffers instead of touching fresh memory for every page, which takes longer than
// the decryption.
void UseSmallPageCache(Connection& db);

// The engine's integrity check in its own words, each line but "ok".
QStringList IntegrityFaults(Connection& db);

// The rows of one part, and those that cannot be reached from the top: folders whose
// chain of parents does not end at the top (a cycle, a missing parent), and entries in
// such a folder or in one that does not exist. Entries at the top are reached.
struct PartHealth {
    qint64 folders = 0;
    qint64 entries = 0;
    qint64 lostFolders = 0;
    qint64 lostEntries = 0;

    bool sound() const { return lostFolders + lostEntries == 0; }
};

PartHealth CheckPart(Connection& db, TableNo folderTable, TableNo entryTable);

} // namespace mw
