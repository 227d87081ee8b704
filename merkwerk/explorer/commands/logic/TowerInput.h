#pragma once

namespace mw {

// What a tree node or list row stands for (trees: image 8 root, 7 recycle bin, 2/4
// folder, 1/6/9 entry; list rows are folders or entries).
enum class NodeKind { None, Entry, Folder, Root, RecycleBin };

// Which control of the window has the focus, as far as the command state cares.
enum class TowerFocus {
    NoActiveControl, // the window has no active control yet: nothing changes
    Tree,            // the active part's tree
    List,            // the active part's item list
    Elsewhere        // tab strip, toolbar, anything else
};

// Everything Control_Tower reads, gathered by the window.
struct TowerInput {
    TowerFocus focus = TowerFocus::NoActiveControl;
    NodeKind treeNode = NodeKind::None;      // the tree's selected node
    int listRows = 0;                        // rows in the active part's list
    NodeKind listRow = NodeKind::None;       // kind of the selected row, None when none is selected
    NodeKind currentFolder = NodeKind::Root; // Root, RecycleBin or Folder
    bool clipboardFilled = false;            // the active part's clipboard lists are not both empty
};

} // namespace mw
