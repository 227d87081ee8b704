/*
 * Pastes folders and entries of one part into a target folder, either by relinking them (Mover) or
 * by inserting copies (Copier). run checks the mode, opens a transaction, confirms the target
 * still exists, runs one of the two classes and commits. Both classes read their sources through
 * the PartTables helpers, reuse one prepared statement per table, fill an OperationResult and tell
 * a shared Progress of each row written; folders are handled before entries.
 */
#include "EntryPaste.h"

#include "PartTables.h"
#include "core/TextIds.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/Transaction.h"

#include <optional>

namespace mw {

namespace {

const QString kCopyPrefix = QStringLiteral("Kopie von ");

// Counts rows across the whole paste and passes the running total to the hook, which it holds by
// reference to EntryPaste's member.
class Progress {
public:
    explicit Progress(const std::function<void(int)>& hook) : hook_(hook) {}
    void rowWritten() {
        ++count_;
        if (hook_)
            hook_(count_);
    }

private:
    const std::function<void(int)>& hook_;
    int count_ = 0;
};

NodeItem itemOf(bool folder, qint64 index, qint64 parent, const NodeRow& source,
                const QString& name) {
    return NodeItem{folder, index, parent, name, source.isProtected()};
}

// Folder 0 is the root and has no row, so it exists without a query.
bool folderExists(Connection& db, const PartTables& t, qint64 folder) {
    return folder == 0 || db.scalar(QStringLiteral("SELECT 1 FROM ") + t.folders +
                                        QStringLiteral(" WHERE \"Index\" = ?"),
                                    {folder})
                              .isValid();
}

// The target and every folder above it: a folder among them cannot move into it.
QSet<qint64> targetAndAbove(Connection& db, const PartTables& t, qint64 target) {
    Statement parentOf(db.handle(), QStringLiteral("SELECT \"Parent\" FROM ") + t.folders +
                                        QStringLiteral(" WHERE \"Index\" = ?"));
    QSet<qint64> chain;
    // Walks Parent links upward, target included, and stops at the root, at a folder already in
    // the set (a cycle) or at a missing row; target 7 with Parent 3, whose Parent is 0, gives {7,
    // 3}.
    for (qint64 folder = target; folder != 0 && !chain.contains(folder);) {
        chain.insert(folder);
        parentOf.reset();
        parentOf.bind(1, QVariant::fromValue(folder));
        if (!parentOf.step())
            break;
        folder = parentOf.int64(0);
    }
    return chain;
}

class Mover {
public:
    Mover(Connection& db, const PartTables& t, int part, Progress& progress)
        : db_(db), t_(t),
          entryRefusal_(part == 2 ? kTextContactAlreadyThere : kTextSiteAlreadyThere),
          progress_(progress) {}

    OperationResult run(const QList<qint64>& folders, const QList<qint64>& entries, qint64 target) {
        moveFolders(ReadFolders(db_, t_, folders), target);
        moveEntries(ReadEntries(db_, t_, entries), target);
        return std::move(result_);
    }

private:
    void moveFolders(const std::vector<NodeRow>& rows, qint64 target) {
        if (rows.empty())
            return;
        const QSet<qint64> above = targetAndAbove(db_, t_, target);
        Statement relink(db_.handle(),
                         QStringLiteral("UPDATE ") + t_.folders +
                             QStringLiteral(" SET \"Parent\" = ? WHERE \"Index\" = ?"));
        for (const NodeRow& row : rows) {
            // Tested before the ancestor check, so a folder already in the target is skipped with
            // no refusal.
            if (row.parent == target)
                continue;
            // Moving the target or a folder above it would put that folder inside itself, so it
            // stays where it is.
            if (above.contains(row.index)) {
                result_.refusals.push_back(kTextIntoItself);
                continue;
            }
            move(relink, true, row, target);
        }
    }

    void moveEntries(const std::vector<NodeRow>& rows, qint64 target) {
        if (rows.empty())
            return;
        Statement relink(db_.handle(),
                         QStringLiteral("UPDATE ") + t_.entries +
                             QStringLiteral(" SET \"Folder\" = ? WHERE \"Index\" = ?"));
        for (const NodeRow& row : rows) {
            if (row.parent == target)
                result_.refusals.push_back(entryRefusal_);
            else
                move(relink, false, row, target);
        }
    }

    void move(Statement& relink, bool folder, const NodeRow& row, qint64 target) {
        // The one UPDATE is reset and rebound for each row, with 1 the new parent and 2 the row.
        relink.reset();
        relink.bind(1, QVariant::fromValue(target));
        relink.bind(2, QVariant::fromValue(row.index));
        relink.step();
        result_.moved.push_back(itemOf(folder, row.index, target, row, row.name));
        progress_.rowWritten();
    }

    Connection& db_;
    const PartTables& t_;
    int entryRefusal_;
    Progress& progress_;
    OperationResult result_;
};

// Reads every source first, then writes: what the copy itself adds is never a
// source, also when a folder is copied into its own subfolder.
class Copier {
public:
    Copier(Connection& db, const PartTables& t, Progress& progress)
        : db_(db), t_(t), progress_(progress) {}

    // All sources are read before prepare and the first insert, so nothing the copy writes becomes
    // a source.
    OperationResult run(const QList<qint64>& folders, const QList<qint64>& entries, qint64 target) {
        readFolders(folders);
        const std::vector<NodeRow> entryRows = ReadEntries(db_, t_, entries);
        prepare();
        for (const NodeRow& folder : folderRows_)
            copyFolder(folder, target);
        for (const NodeRow& entry : entryRows)
            write(*insertEntry_, false, entry, target, topName(entry, target, t_.entryNameSize));
        return std::move(result_);
    }

private:
    // A folder task copies source under copy, which is the new parent; an entries task copies
    // source's entries into copy, which is that folder's own copy.
    struct Task {
        qint64 source;
        qint64 copy;
        bool entries; // the source folder's entries, else the folder itself
    };

    void readFolders(const QList<qint64>& numbers) {
        if (numbers.isEmpty())
            return;
        // One snapshot of the tree is taken before any insert, so the copies never appear as
        // children.
        tree_ = FolderTree::read(db_, t_);
        QSet<qint64> inside;
        // inside gathers every folder of every chosen subtree, so one scan fetches all of their
        // entries.
        for (const qint64 number : SortedUnique(numbers)) {
            if (const NodeRow* row = tree_->find(number)) {
                folderRows_.push_back(*row);
                for (const qint64 folder : tree_->subtree(number))
                    inside.insert(folder);
            }
        }
        SortByName(folderRows_);
        entriesOf_ = ReadEntriesOf(db_, t_, inside);
    }

    void prepare() {
        insertFolder_.emplace(db_.handle(), insertSql(t_.folders, QStringLiteral("\"Parent\""),
                                                      t_.folderCopyColumns));
        insertEntry_.emplace(
            db_.handle(), insertSql(t_.entries, QStringLiteral("\"Folder\""), t_.entryCopyColumns));
    }

    // Link and name are bound; every other column is taken over from the source row
    // as stored, Null included.
    static QString insertSql(const QString& table, const QString& link, const QString& columns) {
        // Placeholders are 1 the link, 2 the name and 3 the source Index. With one copy column A
        // it reads INSERT INTO T (link, "Name", "A") SELECT ?, ?, "A" FROM T WHERE "Index" = ?.
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + link +
               QStringLiteral(", \"Name\"") + columns + QStringLiteral(") SELECT ?, ?") + columns +
               QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE \"Index\" = ?");
    }

    static QString topName(const NodeRow& source, qint64 target, int size) {
        // An entry Bank in folder 5 pasted into 5 becomes Kopie von Bank, while one pasted into 6
        // stays Bank; either name is cut to the column size.
        return FitName(source.parent == target ? kCopyPrefix + source.name : source.name, size);
    }

    // The folder, then its subfolders depth first by name, then its entries by name.
    void copyFolder(const NodeRow& source, qint64 target) {
        // Holding the source from the start keeps a damaged tree that loops back to it from
        // copying it again.
        QSet<qint64> seen{source.index};
        std::vector<Task> stack;
        const qint64 top =
            write(*insertFolder_, true, source, target, topName(source, target, t_.folderNameSize));
        schedule(source.index, top, seen, stack);
        // A folder A with subfolders B and C leaves entries(A), C, B on the stack, so B's whole
        // branch is copied first, then C's, then A's entries.
        while (!stack.empty()) {
            const Task task = stack.back();
            stack.pop_back();
            if (task.entries) {
                copyEntries(task.source, task.copy);
                continue;
            }
            const NodeRow& folder = *tree_->find(task.source);
            const qint64 copy = write(*insertFolder_, true, folder, task.copy, folder.name);
            schedule(task.source, copy, seen, stack);
        }
    }

    void schedule(qint64 source, qint64 copy, QSet<qint64>& seen, std::vector<Task>& stack) const {
        // The entries task goes in first so it pops last; children go in reversed so the first
        // name pops first.
        stack.push_back({source, copy, true});
        const std::vector<qint64>& below = tree_->children(source);
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            if (!seen.contains(*it)) {
                seen.insert(*it);
                stack.push_back({*it, copy, false});
            }
    }

    void copyEntries(qint64 source, qint64 copy) {
        const auto group = entriesOf_.constFind(source);
        if (group == entriesOf_.cend())
            return;
        for (const NodeRow& entry : group.value())
            write(*insertEntry_, false, entry, copy, entry.name);
    }

    qint64 write(Statement& insert, bool folder, const NodeRow& source, qint64 parent,
                 const QString& name) {
        insert.reset();
        insert.bind(1, QVariant::fromValue(parent));
        insert.bind(2, name);
        insert.bind(3, QVariant::fromValue(source.index));
        insert.step();
        // The new number becomes the parent for whatever is copied into it, so created lists each
        // parent before its content.
        const qint64 index = db_.lastInsertId();
        result_.created.push_back(itemOf(folder, index, parent, source, name));
        progress_.rowWritten();
        return index;
    }

    Connection& db_;
    const PartTables& t_;
    Progress& progress_;
    std::optional<FolderTree> tree_;
    std::vector<NodeRow> folderRows_;
    QHash<qint64, std::vector<NodeRow>> entriesOf_;
    std::optional<Statement> insertFolder_;
    std::optional<Statement> insertEntry_;
    OperationResult result_;
};

} // namespace

EntryPaste::EntryPaste(Connection& db, int part) : db_(db), part_(part) {}

OperationResult EntryPaste::run(const QList<qint64>& folders, const QList<qint64>& entries,
                                qint64 target, int mode) {
    // With nothing to do, an empty result comes back and no transaction is opened.
    if ((mode != Move && mode != Copy) || (folders.isEmpty() && entries.isEmpty()))
        return {};
    const PartTables& t = PartTables::of(part_);
    // Opened before the target check so that the check and the writes see one state; an engine
    // exception skips commit.
    Transaction transaction(db_);
    if (!folderExists(db_, t, target))
        return {}; // the target went away since it was chosen
    Progress progress(hook_);
    OperationResult result = mode == Move
                                 ? Mover(db_, t, part_, progress).run(folders, entries, target)
                                 : Copier(db_, t, progress).run(folders, entries, target);
    transaction.commit();
    return result;
}

} // namespace mw
