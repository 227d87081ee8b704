#pragma once

#include "EntryExport.h"
#include "operations/PartTables.h"

#include <QHash>
#include <QSet>
#include <QVariantList>
#include <functional>
#include <vector>

namespace mw {

// A folder or entry to write: what every format needs, and the further columns the
// caller asked for, as stored (Null included).
struct ExportRow {
    NodeRow node;
    QVariantList values;
};

// What an export writes, read and granted before the first byte goes out. The
// questions come in the order the files show the rows: the selection's entries by
// name, then each selected folder by name, depth first: the folder, its sites by
// name, its subfolders by name. A row is asked once, also when it is named twice;
// a refused folder is not entered. A folder selected itself is asked on its own even
// when it lies in a refused one.
class ExportTree {
public:
    ExportTree(Connection& db, int part, const PasswordGate& gate, const ExportSelection& selection,
               const QStringList& folderColumns, const QStringList& entryColumns);

    // Granted entries of the selection, by name.
    const std::vector<ExportRow>& entries() const { return entries_; }
    // Granted folders of the selection, by name.
    const std::vector<qint64>& roots() const { return roots_; }
    const ExportRow& folder(qint64 index) const { return folders_.find(index).value(); }
    // A granted folder's granted entries, by name.
    const std::vector<ExportRow>& entriesOf(qint64 folder) const;
    // The roots and every granted folder below them, each once, by name.
    std::vector<const ExportRow*> flatFolders() const;

    // Depth first from root through granted folders by name: enter before a folder's
    // subfolders, leave after them. A folder met again over a cycle of Parent links
    // is not entered again.
    using Visit = std::function<void(const ExportRow&)>;
    void walk(qint64 root, const Visit& enter, const Visit& leave) const;

private:
    void readFolders(const QStringList& columns);
    void readEntries(const ExportSelection& selection, const QStringList& columns);
    const std::vector<qint64>& childrenOf(qint64 folder) const;
    std::vector<qint64> subtree(qint64 root) const;
    bool grant(const NodeRow& row, int style);
    bool grantEntry(const NodeRow& row);
    void askFolder(qint64 root);

    Connection& db_;
    const PartTables& t_;
    const PasswordGate& gate_;
    QHash<qint64, ExportRow> folders_;
    QHash<qint64, std::vector<qint64>> children_;
    // Entries of the folders below the roots, per folder by name, not yet asked.
    QHash<qint64, std::vector<ExportRow>> candidates_;
    std::vector<ExportRow> selectedEntries_;

    QHash<qint64, bool> folderGranted_;
    QHash<qint64, bool> entryGranted_;
    std::vector<ExportRow> entries_;
    std::vector<qint64> roots_;
    QHash<qint64, std::vector<ExportRow>> granted_;
};

} // namespace mw
