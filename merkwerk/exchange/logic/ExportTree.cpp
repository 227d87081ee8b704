/*
 * Collects the folders and entries of one part that an export will write, asking a password gate
 * about each protected row and keeping only the granted ones. The constructor does all the reading
 * and asking. readFolders loads every folder and builds the child lists, readEntries keeps the
 * selected entries and those under selected folders, and askFolder decides each folder and its
 * entries once. Afterwards walk, flatFolders and entriesOf see only granted folders and entries,
 * reached from roots_.
 */
#include "ExportTree.h"

#include "database/Connection.h"
#include "database/NameOrder.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"

#include <algorithm>

namespace mw {

namespace {

// These style values are handed to the gate along with a folder's or an entry's password.
constexpr int kFolderQuestion = 5;
constexpr int kSiteQuestion = 6;

// Works on rows and on row pointers alike, so folder lists, roots and flatFolders' result all
// share one name order.
template <class Rows> void sortByName(Rows& rows) {
    SortRows(rows, [](const auto& row) -> const QString& {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(row)>>)
            return row->node.name;
        else
            return row.node.name;
    });
}

// Column 3 is the password, so the extra columns start at index 4 in rowAt; only the extra columns
// are quoted here, while t.password and the table names are inserted as PartTables gives them.
QString selectSql(const PartTables& t, bool folders, const QStringList& columns) {
    QString sql = QStringLiteral("SELECT \"Index\", ") +
                  (folders ? QStringLiteral("\"Parent\"") : QStringLiteral("\"Folder\"")) +
                  QStringLiteral(", \"Name\", ") + t.password;
    for (const QString& column : columns)
        sql += QStringLiteral(", ") + TableCatalog::QuoteName(column);
    return sql + QStringLiteral(" FROM ") + (folders ? t.folders : t.entries) +
           QStringLiteral(" ORDER BY \"Index\"");
}

ExportRow rowAt(const Statement& s, qsizetype columns) {
    ExportRow row;
    row.node.index = s.int64(0);
    row.node.parent = s.int64(1);
    row.node.name = s.text(2);
    // A NULL password stays empty, which grant treats as unprotected.
    if (!s.isNull(3))
        row.node.password = s.text(3);
    row.values.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row.values << s.value(4 + c);
    return row;
}

} // namespace

ExportTree::ExportTree(Connection& db, int part, const PasswordGate& gate,
                       const ExportSelection& selection, const QStringList& folderColumns,
                       const QStringList& entryColumns)
    : db_(db), t_(PartTables::of(part)), gate_(gate) {
    // With nothing selected, no table is read and every list stays empty.
    if (selection.isEmpty())
        return;
    if (!selection.folders.isEmpty())
        readFolders(folderColumns);
    readEntries(selection, entryColumns);

    // grantEntry caches its answer, so an entry that is also found inside a selected folder is
    // asked only once.
    for (const ExportRow& entry : selectedEntries_)
        if (grantEntry(entry.node))
            entries_.push_back(entry);

    std::vector<const ExportRow*> roots;
    // Duplicate or unknown folder numbers in the selection are dropped, and the roots are then
    // asked in name order.
    for (const qint64 number : SortedUnique(selection.folders))
        if (const auto it = folders_.constFind(number); it != folders_.cend())
            roots.push_back(&it.value());
    sortByName(roots);
    for (const ExportRow* root : roots) {
        askFolder(root->node.index);
        if (folderGranted_.value(root->node.index))
            roots_.push_back(root->node.index);
    }
    // askFolder has moved the granted entries out of candidates_, and the rest is not needed after
    // construction.
    candidates_.clear();
}

void ExportTree::readFolders(const QStringList& columns) {
    std::vector<ExportRow> rows;
    Statement s(db_.handle(), selectSql(t_, true, columns));
    while (s.step())
        rows.push_back(rowAt(s, columns.size()));
    // Sorting before filling children_ leaves every child list in name order, which askFolder and
    // walk follow.
    sortByName(rows);
    folders_.reserve(qsizetype(rows.size()));
    for (ExportRow& row : rows) {
        children_[row.node.parent].push_back(row.node.index);
        const qint64 index = row.node.index;
        folders_.insert(index, std::move(row));
    }
}

// One pass over the entries serves the selected ones and those of every folder below
// a selected folder: Folder has no index.
void ExportTree::readEntries(const ExportSelection& selection, const QStringList& columns) {
    // Holds every folder below a selected root: root 7 with child 9 and grandchild 12 gives {7, 9,
    // 12}.
    QSet<qint64> inside;
    for (const qint64 root : selection.folders)
        if (folders_.contains(root))
            for (const qint64 folder : subtree(root))
                inside.insert(folder);
    const QSet<qint64> selected(selection.entries.cbegin(), selection.entries.cend());
    std::vector<ExportRow> top;
    std::vector<ExportRow> below;
    Statement s(db_.handle(), selectSql(t_, false, columns));
    while (s.step()) {
        const bool isSelected = selected.contains(s.int64(0));
        const bool isInside = inside.contains(s.int64(1));
        if (!isSelected && !isInside)
            continue;
        ExportRow row = rowAt(s, columns.size());
        // An entry that is both selected and inside is copied into top and moved into below, so it
        // appears at the top and also in its folder.
        if (isSelected)
            top.push_back(row);
        if (isInside)
            below.push_back(std::move(row));
    }
    sortByName(top);
    selectedEntries_ = std::move(top);
    sortByName(below);
    for (ExportRow& row : below)
        candidates_[row.node.parent].push_back(std::move(row));
}

// Walks depth first; seen stops a cycle of parents from looping, so each folder is listed once.
std::vector<qint64> ExportTree::subtree(qint64 root) const {
    std::vector<qint64> folders;
    QSet<qint64> seen{root};
    std::vector<qint64> stack{root};
    while (!stack.empty()) {
        const qint64 folder = stack.back();
        stack.pop_back();
        folders.push_back(folder);
        for (const qint64 child : childrenOf(folder))
            if (!seen.contains(child)) {
                seen.insert(child);
                stack.push_back(child);
            }
    }
    return folders;
}

bool ExportTree::grant(const NodeRow& row, int style) {
    // No question is asked when the part has no passwords or the row has none; otherwise the
    // gate's answer decides.
    return !t_.hasPasswords || row.password.isEmpty() || gate_(row.password, row.name, style);
}

bool ExportTree::grantEntry(const NodeRow& row) {
    const auto known = entryGranted_.constFind(row.index);
    if (known != entryGranted_.cend())
        return known.value();
    const bool granted = grant(row, kSiteQuestion);
    entryGranted_.insert(row.index, granted);
    return granted;
}

// The folder, its entries by name, its subfolders by name, depth first. A folder
// decided before keeps its decision and is not entered again.
void ExportTree::askFolder(qint64 root) {
    std::vector<qint64> stack{root};
    while (!stack.empty()) {
        const qint64 folder = stack.back();
        stack.pop_back();
        // Skips folders already decided, including those reached through another selected root or
        // through a cycle.
        if (folderGranted_.contains(folder))
            continue;
        const bool granted = grant(folders_.find(folder).value().node, kFolderQuestion);
        folderGranted_.insert(folder, granted);
        // A refused folder hides its entries and its whole subtree, since none of its children is
        // pushed.
        if (!granted)
            continue;
        std::vector<ExportRow>& mine = granted_[folder];
        for (ExportRow& entry : candidates_[folder])
            if (grantEntry(entry.node))
                mine.push_back(std::move(entry));
        const std::vector<qint64>& below = childrenOf(folder);
        // Children are pushed in reverse so the stack pops them in name order.
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            if (!folderGranted_.contains(*it))
                stack.push_back(*it);
    }
}

const std::vector<ExportRow>& ExportTree::entriesOf(qint64 folder) const {
    static const std::vector<ExportRow> none;
    const auto it = granted_.constFind(folder);
    return it == granted_.cend() ? none : it.value();
}

const std::vector<qint64>& ExportTree::childrenOf(qint64 folder) const {
    static const std::vector<qint64> none;
    const auto it = children_.constFind(folder);
    return it == children_.cend() ? none : it.value();
}

// Calls enter before a folder's children and leave after them, without recursion; next is the
// position in the child list. The root is entered unchecked, while children that are not granted
// or were already seen are skipped.
void ExportTree::walk(qint64 root, const Visit& enter, const Visit& leave) const {
    struct Frame {
        qint64 folder;
        size_t next;
    };
    QSet<qint64> seen{root};
    std::vector<Frame> stack{{root, 0}};
    enter(folder(root));
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::vector<qint64>& below = childrenOf(top.folder);
        while (top.next < below.size() &&
               (seen.contains(below[top.next]) || !folderGranted_.value(below[top.next])))
            ++top.next;
        if (top.next == below.size()) {
            leave(folder(top.folder));
            stack.pop_back();
            continue;
        }
        const qint64 child = below[top.next++];
        seen.insert(child);
        enter(folder(child));
        stack.push_back({child, 0});
    }
}

// Lists each granted folder reachable from any root once, even where roots overlap, sorted by
// number and then by name.
std::vector<const ExportRow*> ExportTree::flatFolders() const {
    QSet<qint64> seen;
    std::vector<qint64> numbers;
    const Visit collect = [&](const ExportRow& row) {
        if (!seen.contains(row.node.index)) {
            seen.insert(row.node.index);
            numbers.push_back(row.node.index);
        }
    };
    for (const qint64 root : roots_)
        walk(root, collect, [](const ExportRow&) {});
    std::sort(numbers.begin(), numbers.end());
    std::vector<const ExportRow*> rows;
    rows.reserve(numbers.size());
    for (const qint64 number : numbers)
        rows.push_back(&folder(number));
    sortByName(rows);
    return rows;
}

} // namespace mw
