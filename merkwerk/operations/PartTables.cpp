/*
 * Builds the quoted table names, name sizes and copy column lists of each part from the schema,
 * once, and provides the shared reads the operations use: rows by number, the entries of a set of
 * folders and the whole folder tree. Each read goes through selectRows, whose four columns rowAt
 * turns into a NodeRow, and each result passes through SortByName, so every list comes out by name
 * with equal names by number.
 */
#include "PartTables.h"

#include "core/PlainText.h"
#include "database/Connection.h"
#include "database/NameOrder.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "database/TableDefinition.h"

#include <algorithm>

namespace mw {

namespace {

const QString kIndex = QStringLiteral("Index");
const QString kName = QStringLiteral("Name");

int nameSize(const TableDefinition& table) {
    for (const FieldDefinition& field : table.Fields)
        if (field.Name == kName)
            return field.Size;
    // A table without a Name field gives 0.
    return 0;
}

QString copyColumns(const TableDefinition& table, const QString& link) {
    QString columns;
    for (const FieldDefinition& field : table.Fields)
        if (field.Name != kIndex && field.Name != link && field.Name != kName)
            columns += QStringLiteral(", ") + TableCatalog::QuoteName(field.Name);
    return columns;
}

PartTables makeTables(TableNo folderTable, TableNo entryTable, bool passwords) {
    const Schema schema = BuildSchema();
    const TableDefinition& folders = schema[size_t(folderTable)];
    const TableDefinition& entries = schema[size_t(entryTable)];
    PartTables t;
    t.folders = TableCatalog::QuoteName(folders.Name);
    t.entries = TableCatalog::QuoteName(entries.Name);
    t.hasPasswords = passwords;
    // For the e-mail part, the SQL literal NULL is selected instead, so the fourth column reads
    // Null and rowAt leaves password empty.
    t.password =
        passwords ? TableCatalog::QuoteName(QStringLiteral("Password")) : QStringLiteral("NULL");
    t.folderNameSize = nameSize(folders);
    t.entryNameSize = nameSize(entries);
    t.folderCopyColumns = copyColumns(folders, QStringLiteral("Parent"));
    t.entryCopyColumns = copyColumns(entries, QStringLiteral("Folder"));
    return t;
}

// Index, link, Name, password: the columns every read here returns.
QString selectRows(const PartTables& t, bool folders) {
    // Column order 0 Index, 1 link, 2 Name, 3 password must match the positions rowAt reads.
    return QStringLiteral("SELECT \"Index\", ") +
           (folders ? QStringLiteral("\"Parent\"") : QStringLiteral("\"Folder\"")) +
           QStringLiteral(", \"Name\", ") + t.password + QStringLiteral(" FROM ") +
           (folders ? t.folders : t.entries);
}

NodeRow rowAt(const Statement& s) {
    NodeRow row;
    row.index = s.int64(0);
    row.parent = s.int64(1);
    row.name = s.text(2);
    // A Null password stays empty, which is what isProtected tests.
    if (!s.isNull(3))
        row.password = s.text(3);
    return row;
}

std::vector<NodeRow> readByNumber(Connection& db, const QString& select,
                                  const QList<qint64>& numbers) {
    if (numbers.isEmpty())
        return {};
    // Sorting the numbers ascending first makes the stable name sort leave equal names in number
    // order, and each duplicate is queried only once.
    const QList<qint64> unique = SortedUnique(numbers);
    Statement s(db.handle(), select + QStringLiteral(" WHERE \"Index\" = ?"));
    std::vector<NodeRow> rows;
    rows.reserve(size_t(unique.size()));
    for (const qint64 number : unique) {
        s.reset();
        s.bind(1, QVariant::fromValue(number));
        if (s.step())
            rows.push_back(rowAt(s));
    }
    SortByName(rows);
    return rows;
}

} // namespace

const PartTables& PartTables::of(int part) {
    // Both are built on the first call and then kept; any part other than 2 gets the site tables.
    static const PartTables sites = makeTables(tblSiteFolders, tblSites, true);
    static const PartTables mail = makeTables(tblEmailFolders, tblEmails, false);
    return part == 2 ? mail : sites;
}

QList<qint64> SortedUnique(QList<qint64> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void SortByName(std::vector<NodeRow>& rows) {
    SortRows(rows, [](const NodeRow& row) -> const QString& { return row.name; });
}

QString FitName(const QString& name, int size) {
    return CutToCharacters(name, size);
}

std::vector<NodeRow> ReadFolders(Connection& db, const PartTables& t,
                                 const QList<qint64>& numbers) {
    return readByNumber(db, selectRows(t, true), numbers);
}

std::vector<NodeRow> ReadEntries(Connection& db, const PartTables& t,
                                 const QList<qint64>& numbers) {
    return readByNumber(db, selectRows(t, false), numbers);
}

QHash<qint64, std::vector<NodeRow>> ReadEntriesOf(Connection& db, const PartTables& t,
                                                  const QSet<qint64>& folders) {
    QHash<qint64, std::vector<NodeRow>> groups;
    if (folders.isEmpty())
        return groups;
    std::vector<NodeRow> rows;
    Statement s(db.handle(), selectRows(t, false) + QStringLiteral(" ORDER BY \"Index\""));
    // The whole table is scanned in Index order and filtered here against the set.
    while (s.step())
        if (folders.contains(s.int64(1)))
            rows.push_back(rowAt(s));
    // Sorted before grouping, so each group is by name with equal names by number.
    SortByName(rows);
    for (NodeRow& row : rows)
        groups[row.parent].push_back(std::move(row));
    return groups;
}

FolderTree FolderTree::read(Connection& db, const PartTables& t) {
    std::vector<NodeRow> rows;
    Statement s(db.handle(), selectRows(t, true) + QStringLiteral(" ORDER BY \"Index\""));
    while (s.step())
        rows.push_back(rowAt(s));
    // Sorting before children_ is built puts each children list in name order; the top folders sit
    // under 0.
    SortByName(rows);

    FolderTree tree;
    tree.rows_.reserve(qsizetype(rows.size()));
    for (NodeRow& row : rows) {
        tree.children_[row.parent].push_back(row.index);
        // The index is saved before the row is moved out.
        const qint64 index = row.index;
        tree.rows_.insert(index, std::move(row));
    }
    return tree;
}

const NodeRow* FolderTree::find(qint64 folder) const {
    const auto it = rows_.constFind(folder);
    return it == rows_.cend() ? nullptr : &it.value();
}

const std::vector<qint64>& FolderTree::children(qint64 folder) const {
    // A folder without children gets this shared empty list, so a reference can be returned in
    // every case.
    static const std::vector<qint64> none;
    const auto it = children_.constFind(folder);
    return it == children_.cend() ? none : it.value();
}

std::vector<qint64> FolderTree::subtree(qint64 root) const {
    std::vector<qint64> folders;
    QSet<qint64> seen{root};
    std::vector<qint64> stack{root};
    while (!stack.empty()) {
        const qint64 folder = stack.back();
        stack.pop_back();
        folders.push_back(folder);
        const std::vector<qint64>& below = children(folder);
        // Pushed in reverse so the first name pops first; seen ends a branch at a folder met
        // before.
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            if (!seen.contains(*it)) {
                seen.insert(*it);
                stack.push_back(*it);
            }
    }
    return folders;
}

} // namespace mw
