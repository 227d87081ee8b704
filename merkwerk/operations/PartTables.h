#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

namespace mw {

class Connection;

// The two tables of one part (1 sites, 2 e-mail) in the schema's own names, quoted
// for the SQL text. Only these fixed names are ever spliced; values are bound.
struct PartTables {
    QString folders;
    QString entries;
    // Password column of both tables, or NULL where the part keeps none.
    QString password;
    bool hasPasswords = false;
    int folderNameSize = 0;
    int entryNameSize = 0;
    // ", " followed by every column a copy takes over as stored: all but Index, the
    // link to the folder and Name. Empty when there are none.
    QString folderCopyColumns;
    QString entryCopyColumns;

    static const PartTables& of(int part);
};

// What the operations need of a folder or entry row. parent is a folder's Parent or
// an entry's Folder; password is empty when there is none.
struct NodeRow {
    qint64 index = 0;
    qint64 parent = 0;
    QString name;
    QString password;

    bool isProtected() const { return !password.isEmpty(); }
};

// The numbers ascending, each once.
QList<qint64> SortedUnique(QList<qint64> numbers);

// Equal names keep the order the rows are in.
void SortByName(std::vector<NodeRow>& rows);

// Cuts a name to size characters, never inside a surrogate pair or a combining sequence.
QString FitName(const QString& name, int size);

// The rows among the numbers, by name (equal names by number); numbers without a
// row are left out, a number given twice counts once.
std::vector<NodeRow> ReadFolders(Connection& db, const PartTables& t, const QList<qint64>& numbers);
std::vector<NodeRow> ReadEntries(Connection& db, const PartTables& t, const QList<qint64>& numbers);

// The entries of the given folders, per folder by name. One pass over the table:
// Folder has no index, so one scan serves any number of folders.
QHash<qint64, std::vector<NodeRow>> ReadEntriesOf(Connection& db, const PartTables& t,
                                                  const QSet<qint64>& folders);

// Every folder of a part, read once, so that walking a subtree costs no query per
// folder.
class FolderTree {
public:
    static FolderTree read(Connection& db, const PartTables& t);

    const NodeRow* find(qint64 folder) const;
    // The folders whose Parent is folder, by name.
    const std::vector<qint64>& children(qint64 folder) const;
    // root and everything below it, depth first by name. A damaged file may link
    // folders in a cycle: a folder seen before ends the branch.
    std::vector<qint64> subtree(qint64 root) const;

private:
    QHash<qint64, NodeRow> rows_;
    QHash<qint64, std::vector<qint64>> children_;
};

} // namespace mw
