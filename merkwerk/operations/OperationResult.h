#pragma once

#include <QString>
#include <vector>

namespace mw {

// A folder or an entry (site or contact) of one part, as a tree node names it.
struct NodeRef {
    bool folder = false;
    qint64 index = 0;

    bool operator==(const NodeRef&) const = default;
};

// A row an operation created or moved, with what its tree node shows.
struct NodeItem {
    bool folder = false;
    qint64 index = 0;
    qint64 parent = 0; // its folder's number; 0 is the root
    QString name;
    bool isProtected = false;
};

// What one delete or paste did to the database, for the tree to follow it.
struct OperationResult {
    // Topmost rows that are gone; what lay inside them went with them.
    std::vector<NodeRef> removed;
    // Rows that now lie in another folder, in the order they were moved; a moved
    // folder keeps its content.
    std::vector<NodeItem> moved;
    // New rows of a copy, each parent before its content, in the order written.
    std::vector<NodeItem> created;
    // Text ids of the refusals (9, 11, 12), in the order they arose.
    std::vector<int> refusals;

    bool changedAnything() const { return !removed.empty() || !moved.empty() || !created.empty(); }
};

} // namespace mw
