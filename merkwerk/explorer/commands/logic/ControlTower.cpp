/*
 * Works out which command groups turn on, turn off or stay as they are after focus or selection
 * changes. compute picks a helper by focus (tree node, selected list row or empty list), each
 * writing into a fresh CommandState, and then sets Paste from the clipboard for every focus except
 * NoActiveControl. That case returns with all groups unset, so nothing is switched.
 */
#include "ControlTower.h"

namespace mw {

namespace {

using G = CommandGroup;

// Sets seven groups in enum order but never Paste, which compute always sets after the
// focus-specific step.
void setAll(CommandState& state, bool rename, bool properties, bool cutCopyDelete, bool exp,
            bool imp, bool newEntry, bool open) {
    state.set(G::Rename, rename);
    state.set(G::Properties, properties);
    state.set(G::CutCopyDelete, cutCopyDelete);
    state.set(G::Export, exp);
    state.set(G::Import, imp);
    state.set(G::New, newEntry);
    state.set(G::Open, open);
}

} // namespace

CommandState ControlTower::compute(const TowerInput& in) {
    CommandState state;
    switch (in.focus) {
    case TowerFocus::NoActiveControl:
        return state;
    case TowerFocus::Tree:
        byTreeNode(in.treeNode, state);
        break;
    // A row drives the state only when the list has rows and one is selected; listRows 3 with
    // listRow None goes to byEmptyList.
    case TowerFocus::List:
        // A list whose rows are all deselected acts on its folder like an empty one.
        if (in.listRows > 0 && in.listRow != NodeKind::None)
            bySelectedRow(in, state);
        else
            byEmptyList(in, state);
        break;
    // Only Paste gets set below; the other seven groups stay unset.
    case TowerFocus::Elsewhere:
        break;
    }
    // Placed after the switch so tree, list and other focus all get Paste from the same clipboard
    // flag.
    state.set(G::Paste, in.clipboardFilled);
    return state;
}

void ControlTower::byTreeNode(NodeKind node, CommandState& state) {
    switch (node) {
    case NodeKind::Entry:
        // An entry turns on all seven groups; a folder below differs only by Open off.
        setAll(state, true, true, true, true, true, true, true);
        break;
    case NodeKind::Folder:
        setAll(state, true, true, true, true, true, true, false);
        break;
    case NodeKind::Root:
        // The root keeps only Export, Import and New; the recycle bin turns all seven off.
        setAll(state, false, false, false, true, true, true, false);
        break;
    case NodeKind::RecycleBin:
        setAll(state, false, false, false, false, false, false, false);
        break;
    case NodeKind::None:
        // A tree always has its root selected; without a node nothing is known.
        break;
    }
}

void ControlTower::bySelectedRow(const TowerInput& in, CommandState& state) {
    const bool entry = in.listRow == NodeKind::Entry;
    // For example, a Folder row inside the recycle bin gives Import off and Open off, with the
    // other five groups on.
    const bool import = in.currentFolder != NodeKind::RecycleBin;
    setAll(state, true, true, true, true, import, true, entry);
}

void ControlTower::byEmptyList(const TowerInput& in, CommandState& state) {
    // Properties then edits the list's own folder; New and Open keep their state.
    state.set(G::Rename, false);
    state.set(G::CutCopyDelete, false);
    state.set(G::Export, false);
    state.set(G::Properties,
              in.currentFolder != NodeKind::Root && in.currentFolder != NodeKind::RecycleBin);
    state.set(G::Import, in.currentFolder != NodeKind::RecycleBin);
}

} // namespace mw
