/*
 * Plans and then carries out the deletion of folders and entries of one part. Each add call runs
 * through the chosen folders depth first and puts each folder and entry to the password gate at
 * most once, and each answer is kept across calls. settle then marks a folder as going only when
 * it and everything in it were granted. execute runs a single time: it picks the rows whose parent
 * stays and deletes them inside one transaction, with contents before their folder, and reports a
 * running count to the hook. EntryDeletion only forwards its calls to a Plan that it owns.
 */
#include "EntryDeletion.h"

#include "PartTables.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/Transaction.h"

#include <optional>

namespace mw {

namespace {
constexpr int kFolderQuestion = 3;
constexpr int kEntryQuestion = 4;
} // namespace

// What was asked and decided so far. Nothing is written until execute().
struct EntryDeletion::Plan {
    // The folder tree is not read here; it is read on the first call to tree().
    Plan(Connection& db, int part, const PasswordGate& gate)
        : db_(db), t_(PartTables::of(part)), gate_(gate) {}

    void addFolders(const QList<qint64>& numbers);
    void addEntries(const QList<qint64>& numbers);
    bool isEmpty() const { return goneEntries_.empty() && goneFolders_.isEmpty(); }
    OperationResult execute(const std::function<void(int)>& hook);

private:
    const FolderTree& tree();
    const std::vector<NodeRow>& entriesIn(qint64 folder) const;
    bool ask(const NodeRow& row, int style) const;
    void loadEntries(const std::vector<NodeRow>& roots);
    void walk(qint64 root);
    bool decideEntry(const NodeRow& entry);
    void settle(const std::vector<qint64>& walked, qint64 root);
    std::vector<NodeRef> topmost() const;
    using RowRemover = std::function<void(bool folder, qint64 index)>;
    void deleteRows(const std::vector<NodeRef>& top, const std::function<void(int)>& hook);
    void deleteTree(qint64 top, const RowRemover& remove) const;

    Connection& db_;
    const PartTables& t_;
    const PasswordGate& gate_;
    std::optional<FolderTree> tree_;
    // Entries of the folders walked or about to be, per folder by name.
    QHash<qint64, std::vector<NodeRow>> entriesOf_;
    // Folders whose entries were already queried, including folders that have none, so that no
    // folder is queried twice.
    QSet<qint64> loaded_;
    // Answers are cached by row number, so a row reached again by a later add call is never asked
    // a second time.
    QHash<qint64, bool> folderGranted_;
    QHash<qint64, bool> entryGranted_;
    // Granted entries with their folder, and folders that go whole, as decided.
    std::vector<NodeRow> goneEntries_;
    QSet<qint64> goneFolders_;
    // Gone folders with each walk's parents ahead of their children, which topmost relies on.
    std::vector<qint64> goneFolderOrder_;
    // Folders a walk came back to over a cycle of Parent links: none of the cycle
    // lies below another folder, so they head what goes.
    QSet<qint64> cycleRoots_;
    bool done_ = false;
};

// The tree is read once and then reused, so every later lookup sees that same snapshot.
const FolderTree& EntryDeletion::Plan::tree() {
    if (!tree_)
        tree_ = FolderTree::read(db_, t_);
    return *tree_;
}

const std::vector<NodeRow>& EntryDeletion::Plan::entriesIn(qint64 folder) const {
    // Folders that have no entries, or whose entries were never loaded, get this shared empty
    // list.
    static const std::vector<NodeRow> none;
    const auto it = entriesOf_.constFind(folder);
    return it == entriesOf_.cend() ? none : it.value();
}

// When the part has no passwords, every row is granted without asking the gate.
bool EntryDeletion::Plan::ask(const NodeRow& row, int style) const {
    return !t_.hasPasswords || gate_(row.password, row.name, style);
}

// Duplicate numbers are dropped and numbers not in the tree are skipped. The roots are then walked
// in name order, after one query has loaded the entries for all of them.
void EntryDeletion::Plan::addFolders(const QList<qint64>& numbers) {
    std::vector<NodeRow> roots;
    for (const qint64 number : SortedUnique(numbers))
        if (const NodeRow* row = tree().find(number))
            roots.push_back(*row);
    SortByName(roots);
    loadEntries(roots);
    for (const NodeRow& root : roots)
        walk(root.index);
}

void EntryDeletion::Plan::addEntries(const QList<qint64>& numbers) {
    for (const NodeRow& entry : ReadEntries(db_, t_, numbers))
        decideEntry(entry);
}

// One pass over the entries for all the subtrees about to be walked.
void EntryDeletion::Plan::loadEntries(const std::vector<NodeRow>& roots) {
    QSet<qint64> wanted;
    for (const NodeRow& root : roots) {
        // A root that is already decided will make walk return at once, so its subtree is not
        // loaded.
        if (folderGranted_.contains(root.index))
            continue;
        for (const qint64 folder : tree().subtree(root.index))
            if (!loaded_.contains(folder))
                wanted.insert(folder);
    }
    if (wanted.isEmpty())
        return;
    QHash<qint64, std::vector<NodeRow>> groups = ReadEntriesOf(db_, t_, wanted);
    for (auto it = groups.begin(); it != groups.end(); ++it)
        entriesOf_.insert(it.key(), std::move(it.value()));
    loaded_.unite(wanted);
}

// Depth first: the folder, its entries by name, then its subfolders by name. A
// folder decided before keeps its decision and is not entered again.
void EntryDeletion::Plan::walk(qint64 root) {
    // A folder that was decided earlier keeps its decision and is not walked again.
    if (folderGranted_.contains(root))
        return;
    std::vector<qint64> walked;
    std::vector<qint64> stack{root};
    while (!stack.empty()) {
        const qint64 folder = stack.back();
        stack.pop_back();
        const bool granted = ask(*tree().find(folder), kFolderQuestion);
        folderGranted_.insert(folder, granted);
        walked.push_back(folder);
        // For a refused folder, its entries and subfolders are never asked about, and settle keeps
        // the folder.
        if (!granted)
            continue;
        for (const NodeRow& entry : entriesIn(folder))
            decideEntry(entry);
        const std::vector<qint64>& below = tree().children(folder);
        // Children are pushed in reverse so they pop in tree order: for children [a, b, c], c, b
        // and a are pushed, and a is walked first.
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            // A child that is the root closes a cycle, so it is not pushed again; the root is
            // marked so that topmost treats it as a head.
            if (*it == root)
                cycleRoots_.insert(root);
            else if (!folderGranted_.contains(*it))
                stack.push_back(*it);
        }
    }
    settle(walked, root);
}

bool EntryDeletion::Plan::decideEntry(const NodeRow& entry) {
    // If the entry was decided before, the earlier answer is returned without asking again.
    const auto known = entryGranted_.constFind(entry.index);
    if (known != entryGranted_.cend())
        return known.value();
    const bool granted = ask(entry, kEntryQuestion);
    entryGranted_.insert(entry.index, granted);
    if (granted)
        goneEntries_.push_back(entry);
    return granted;
}

// A folder goes when it was granted and all it holds goes; the walked folders are
// settled from the bottom up.
void EntryDeletion::Plan::settle(const std::vector<qint64>& walked, qint64 root) {
    std::vector<qint64> gone;
    for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
        const qint64 folder = *it;
        // value() gives false for any folder that was not decided.
        bool whole = folderGranted_.value(folder);
        for (const NodeRow& entry : entriesIn(folder))
            whole = whole && entryGranted_.value(entry.index);
        for (const qint64 below : tree().children(folder))
            whole = whole && (below == root || goneFolders_.contains(below));
        if (whole) {
            goneFolders_.insert(folder);
            gone.push_back(folder);
        }
    }
    // gone was collected from the bottom up; appending it reversed puts parents ahead of children.
    goneFolderOrder_.insert(goneFolderOrder_.end(), gone.rbegin(), gone.rend());
}

// Rows that go while their folder stays: folders, then entries, each as decided.
std::vector<NodeRef> EntryDeletion::Plan::topmost() const {
    std::vector<NodeRef> top;
    // A folder heads a deletion when its parent stays, or when it is a cycle root whose parent is
    // itself going. tree_ is already set here, because settle read the tree.
    for (const qint64 folder : goneFolderOrder_)
        if (cycleRoots_.contains(folder) || !goneFolders_.contains(tree_->find(folder)->parent))
            top.push_back({true, folder});
    for (const NodeRow& entry : goneEntries_)
        if (!goneFolders_.contains(entry.parent))
            top.push_back({false, entry.index});
    return top;
}

OperationResult EntryDeletion::Plan::execute(const std::function<void(int)>& hook) {
    // Only the first call deletes anything; every later call returns an empty result.
    if (done_)
        return {};
    done_ = true;
    if (isEmpty())
        return {};
    OperationResult result;
    result.removed = topmost();
    // All deletions run in one transaction, which is committed after the last row.
    Transaction transaction(db_);
    deleteRows(result.removed, hook);
    transaction.commit();
    return result;
}

void EntryDeletion::Plan::deleteRows(const std::vector<NodeRef>& top,
                                     const std::function<void(int)>& hook) {
    // Both statements are prepared once and then reused for each row through reset and bind.
    Statement deleteEntry(db_.handle(), QStringLiteral("DELETE FROM ") + t_.entries +
                                            QStringLiteral(" WHERE \"Index\" = ?"));
    Statement deleteFolder(db_.handle(), QStringLiteral("DELETE FROM ") + t_.folders +
                                             QStringLiteral(" WHERE \"Index\" = ?"));
    int count = 0;
    const RowRemover remove = [&](bool folder, qint64 index) {
        Statement& s = folder ? deleteFolder : deleteEntry;
        s.reset();
        s.bind(1, QVariant::fromValue(index));
        s.step();
        // The hook receives the running count of rows deleted: 1, 2, 3, and so on.
        if (hook)
            hook(++count);
    };
    for (const NodeRef& node : top) {
        if (node.folder)
            deleteTree(node.index, remove);
        else
            remove(false, node.index);
    }
}

// Within a folder its entries and subfolders go before the folder row itself, so no
// row is ever left pointing at a folder that is gone.
void EntryDeletion::Plan::deleteTree(qint64 top, const RowRemover& remove) const {
    struct Step {
        qint64 folder;
        bool emptied;
    };
    // seen makes sure each folder is pushed only once, even where Parent links form a cycle.
    QSet<qint64> seen{top};
    std::vector<Step> stack{{top, false}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (step.emptied) {
            remove(true, step.folder);
            continue;
        }
        for (const NodeRow& entry : entriesIn(step.folder))
            remove(false, entry.index);
        // The folder is pushed again marked as emptied. It is pushed below its subfolders, so its
        // own row is removed only after theirs.
        stack.push_back({step.folder, true});
        for (const qint64 below : tree_->children(step.folder))
            if (goneFolders_.contains(below) && !seen.contains(below)) {
                seen.insert(below);
                stack.push_back({below, false});
            }
    }
}

// The Plan holds references to this object's db_ and gate_, so those references are valid only
// while this object lives.
EntryDeletion::EntryDeletion(Connection& db, int part, PasswordGate gate)
    : db_(db), part_(part), gate_(std::move(gate)),
      plan_(std::make_unique<Plan>(db_, part_, gate_)) {}

EntryDeletion::~EntryDeletion() = default;

void EntryDeletion::addFolder(qint64 folder) {
    plan_->addFolders({folder});
}

void EntryDeletion::addEntry(qint64 entry) {
    plan_->addEntries({entry});
}

void EntryDeletion::addFolders(const QList<qint64>& folders) {
    plan_->addFolders(folders);
}

void EntryDeletion::addEntries(const QList<qint64>& entries) {
    plan_->addEntries(entries);
}

bool EntryDeletion::isEmpty() const {
    return plan_->isEmpty();
}

// The hook member is passed to the plan, and only the first call deletes rows.
OperationResult EntryDeletion::execute() {
    return plan_->execute(hook_);
}

} // namespace mw
