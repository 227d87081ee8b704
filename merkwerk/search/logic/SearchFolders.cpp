/*
 * Reads all folder rows of a part with one query into a vector, a hash from Index to position and
 * a hash from Parent to child Indexes. Scope, name lookup, protection and path text are then
 * answered from memory. Every walk along Parent links keeps a set of folders already seen, so a
 * cycle or a link to a missing row ends it instead of looping. isProtected and path store their
 * answers in hashes, which is why they are not const; answers reflect the rows as they were at
 * read time.
 */
#include "SearchFolders.h"

#include "database/Connection.h"
#include "database/NameOrder.h"
#include "database/Statement.h"
#include "operations/PartTables.h"

namespace mw {

namespace {
// Characters of a path shown whole. Every found row carries its path, so in a chain of
// folders thousands deep whole paths would grow with the square of the depth.
constexpr qsizetype kShownPath = 512;
} // namespace

SearchFolders SearchFolders::read(Connection& db, int part, bool withComments) {
    const PartTables& t = PartTables::of(part);
    SearchFolders folders;
    folders.collator_ = NameCollator();
    // The password column is read only to test it for emptiness, and "NULL" stands in for Comment
    // when comments are not wanted, so column 4 reads as empty text. Ordering by Index keeps rows_
    // and every children list in ascending number.
    Statement s(db.handle(),
                QStringLiteral("SELECT \"Index\", \"Parent\", \"Name\", ") + t.password +
                    QStringLiteral(", ") +
                    (withComments ? QStringLiteral("\"Comment\"") : QStringLiteral("NULL")) +
                    QStringLiteral(" FROM ") + t.folders + QStringLiteral(" ORDER BY \"Index\""));
    while (s.step()) {
        Row row;
        row.index = s.int64(0);
        row.parent = s.int64(1);
        row.name = s.text(2);
        row.locked = !s.text(3).isEmpty();
        row.comment = s.text(4);
        // With a duplicate Index the later row replaces the earlier one here, so find returns the
        // last row read under that number.
        folders.positions_.insert(row.index, qsizetype(folders.rows_.size()));
        // Keyed by Parent whether or not that folder exists; top-level folders collect under key
        // 0.
        folders.children_[row.parent].push_back(row.index);
        folders.rows_.push_back(std::move(row));
    }
    return folders;
}

const SearchFolders::Row* SearchFolders::find(qint64 folder) const {
    const auto it = positions_.constFind(folder);
    return it == positions_.cend() ? nullptr : &rows_[size_t(it.value())];
}

const std::vector<qint64>& SearchFolders::children(qint64 folder) const {
    // A static empty list lets a folder without children be answered with a reference too.
    static const std::vector<qint64> none;
    const auto it = children_.constFind(folder);
    return it == children_.cend() ? none : it.value();
}

void SearchFolders::collectBelow(qint64 root, QSet<qint64>& folders) const {
    // Root is marked seen from the start, so a cycle leading back to it never adds root itself to
    // folders.
    QSet<qint64> seen{root};
    std::vector<qint64> stack{root};
    while (!stack.empty()) {
        const qint64 folder = stack.back();
        stack.pop_back();
        for (const qint64 child : children(folder)) {
            if (seen.contains(child))
                continue;
            seen.insert(child);
            folders.insert(child);
            stack.push_back(child);
        }
    }
}

QList<qint64> SearchFolders::resolve(const QStringList& components) const {
    QList<qint64> found;
    if (components.isEmpty())
        return found;
    // A linear scan of every row; the last component is compared first, and only rows whose name
    // equals it are walked upwards.
    for (const Row& row : rows_)
        if (collator_.compare(row.name, components.last()) == 0 && matchesUpwards(row, components))
            found << row.index;
    return found;
}

bool SearchFolders::matchesUpwards(const Row& candidate, const QStringList& components) const {
    // The root stands for the empty text before a leading "\": a top-level folder is
    // named by its name alone or after that.
    if (candidate.parent == 0)
        return components.size() == 1 || components.at(components.size() - 2).isEmpty();
    QSet<qint64> seen{candidate.index};
    const Row* row = &candidate;
    // Walks from the second-to-last component down to the first. A single component with a folder
    // that is not top-level skips the loop and fails, so a name alone names only top-level
    // folders.
    for (qsizetype level = components.size() - 2; level >= 0; --level) {
        const Row* parent = find(row->parent);
        if (!parent || seen.contains(parent->index) ||
            collator_.compare(parent->name, components.at(level)) != 0)
            return false;
        if (parent->parent == 0)
            return true; // components above the first top-level folder are not compared
        seen.insert(parent->index);
        row = parent;
    }
    return false; // the components ran out below the top level
}

bool SearchFolders::isProtected(qint64 folder) {
    std::vector<qint64> chain;
    QSet<qint64> seen;
    bool locked = false;
    // The walk ends at the root (0), on a cycle, at a folder already answered, at a missing row,
    // or at the first folder that carries a password.
    for (qint64 at = folder; at != 0 && !seen.contains(at);) {
        const auto known = protected_.constFind(at);
        if (known != protected_.cend()) {
            // An ancestor's stored answer holds for every folder walked below it.
            locked = known.value();
            break;
        }
        const Row* row = find(at);
        // A Parent that points to a missing row ends the chain as not protected.
        if (!row)
            break;
        seen.insert(at);
        chain.push_back(at);
        if (row->locked) {
            locked = true;
            break;
        }
        at = row->parent;
    }
    // Every folder on the walk stores the result, so later calls for folders beneath them stop at
    // the first stored ancestor. Folders on a cycle are stored as not protected.
    for (const qint64 walked : chain)
        protected_.insert(walked, locked);
    return locked;
}

const QString& SearchFolders::path(qint64 folder) {
    auto known = paths_.find(folder);
    if (known != paths_.end())
        return known.value();
    QStringList names;
    qsizetype length = 0;
    QSet<qint64> seen;
    // Seen stops a cycle, Parent 0 ends at the top level, and a missing row leaves the path walked
    // so far.
    for (const Row* row = find(folder); row && !seen.contains(row->index);
         row = row->parent ? find(row->parent) : nullptr) {
        // The folder's own name is always kept. Length counts each name plus one separator, so an
        // own name of 10 characters under a parent of 600 gives 11 + 600 > 512, and the result is
        // "…\" followed by the own name.
        if (!names.isEmpty() && length + row->name.size() > kShownPath) {
            names.prepend(QStringLiteral("…"));
            break;
        }
        seen.insert(row->index);
        names.prepend(row->name);
        length += row->name.size() + 1;
    }
    // An unknown folder gives an empty list and so an empty path, which is stored like any other.
    return paths_.insert(folder, names.join(QLatin1Char('\\'))).value();
}

} // namespace mw
