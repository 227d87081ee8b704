// Delete, cut, copy and paste: the window's side of the paste engine. The engine
// changes the database in one transaction per command; the tree then follows what
// it reports, or is read again when the command failed.
#include "ItemList.h"
#include "TreeNodes.h"
#include "commands/CommandSurface.h"
#include "core/ErrorReporter.h"
#include "database/ProgramDatabase.h"
#include "frmMain.h"
#include "operations/EntryClipboard.h"
#include "operations/EntryDeletion.h"
#include "operations/EntryPaste.h"
#include "platform/Prompter.h"
#include "shell/window/WaitCursor.h"
#include "texts/Texts.h"

#include <QAction>
#include <QSet>
#include <QTreeWidget>

namespace mw {

namespace {

constexpr int kTextAskDelete = 7;
constexpr int kTextConfirmDelete = 8;
constexpr int kTextErrorMoving = 10;
constexpr int kTextWrongControl = 60;

QString nodeKey(int part, bool folder, qint64 index) {
    return keyOf(typOf(part, folder), index);
}

// Every node of a tree by key, for many lookups at once.
QHash<QString, QTreeWidgetItem*> nodesByKey(QTreeWidget* tv) {
    QHash<QString, QTreeWidgetItem*> nodes;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        pending.push_back(tv->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        nodes.insert(keyOf(node), node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return nodes;
}

QTreeWidgetItem* rootNode(QTreeWidget* tv) {
    return tv->topLevelItem(0);
}

} // namespace

qint64 frmMain::folderNumber(const QTreeWidgetItem* node) const {
    const QString key = keyOf(node);
    if (key == RecycleKey)
        return RecycleTarget;
    if (key.isEmpty() || key == RootKey)
        return 0;
    return KeyNumber(key);
}

// What a command takes from the tree (its selected node) or the list (its selected
// rows, in list order).
void frmMain::sourcesOf(int part, QWidget* control, QList<qint64>& folders,
                        QList<qint64>& entries) const {
    auto take = [&](const QString& key) {
        if (IsFolderKey(key))
            folders << KeyNumber(key);
        else if (IsEntryKey(key))
            entries << KeyNumber(key);
    };
    if (control == tree(part)) {
        const QTreeWidgetItem* node = tree(part)->currentItem();
        const NodeKind kind = nodeKind(node);
        if (kind == NodeKind::Folder || kind == NodeKind::Entry)
            take(keyOf(node));
    } else if (control == list(part)) {
        for (int row : list(part)->selectedRows())
            take(list(part)->rowKey(row));
    }
}

// ---- delete ---------------------------------------------------------------------------

void frmMain::EDIT_Delete(bool AskBeforeDelete) {
    const QAction* command = surface_->action(QStringLiteral("mnuEdit_4"));
    if (!command || !command->isEnabled())
        return;
    const int part = activePart();
    QWidget* focus = focusWidget();
    if (AskBeforeDelete &&
        s_.prompter.messageBox(s_.texts.ResString(kTextAskDelete),
                               s_.texts.ResString(kTextConfirmDelete), MsgIcon::Question,
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (focus && focus == tree(part))
        deleteFromTree(part);
    else if (focus && list(part)->isAncestorOf(focus))
        deleteFromList(part);
    else if (part == 1)
        ShowFiles();
}

void frmMain::deleteFromTree(int part) {
    QTreeWidget* tv = tree(part);
    QTreeWidgetItem* selected = tv->currentItem();
    const NodeKind kind = nodeKind(selected);
    if ((kind != NodeKind::Folder && kind != NodeKind::Entry) || !selected->parent())
        return;
    // Afterwards the previous sibling, or the parent when there is none.
    QTreeWidgetItem* parent = selected->parent();
    const int at = parent->indexOfChild(selected);
    const QString afterKey = keyOf(at > 0 ? parent->child(at - 1) : parent);

    EntryDeletion deletion(s_.db.connection(), part, s_.password);
    const qint64 number = KeyNumber(keyOf(selected));
    bool currentGone = false;
    const bool done = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Delete"), [&] {
        if (kind == NodeKind::Folder)
            deletion.addFolder(number);
        else
            deletion.addEntry(number);
    });
    if (!done || !runDeletion(part, QStringLiteral("frmMain.EDIT_Delete"), deletion, currentGone))
        return;

    QTreeWidgetItem* after = findNode(part, afterKey);
    if (currentGone) {
        // A protected neighbour would ask for its password: the root instead.
        if (!after || (part == 1 && imageOf(after) == imgProtectedFolder))
            after = rootNode(tv);
        selectNodeQuietly(part, after);
        NodeClick(part, after);
        return;
    }
    QTreeWidgetItem* current = currentFolder(part);
    const bool fits = after && (after == current ||
                                (nodeKind(after) == NodeKind::Entry && after->parent() == current));
    selectNodeQuietly(part, fits ? after : current);
    ShowFiles();
}

void frmMain::deleteFromList(int part) {
    ItemList* l = list(part);
    const QList<int> rows = l->selectedRows();
    if (rows.isEmpty())
        return;
    EntryDeletion deletion(s_.db.connection(), part, s_.password);
    bool currentGone = false;
    const bool done = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Delete"), [&] {
        for (int row : rows) {
            const QString key = l->rowKey(row);
            if (IsFolderKey(key))
                deletion.addFolder(KeyNumber(key));
            else if (IsEntryKey(key))
                deletion.addEntry(KeyNumber(key));
        }
    });
    if (done)
        runDeletion(part, QStringLiteral("frmMain.EDIT_Delete"), deletion, currentGone);
    ShowFiles();
    // The row that took the place of the first deleted one, as file managers do.
    if (l->rowCount() > 0)
        l->selectOnly(std::min(rows.first(), l->rowCount() - 1));
    Control_Tower();
}

// Returns false when nothing changed (all refused, or the engine failed and the
// window was read again).
bool frmMain::runDeletion(int part, const QString& procedure, EntryDeletion& deletion,
                          bool& currentGone) {
    currentGone = false;
    if (deletion.isEmpty())
        return false;
    WaitCursor wait;
    OperationResult result;
    if (!s_.reporter.guard(procedure, [&] { result = deletion.execute(); })) {
        recoverFromFailure(part);
        return false;
    }
    currentGone = removeNodes(part, result);
    reopenCursors(part);
    return true;
}

// ---- cut, copy, paste -----------------------------------------------------------------

void frmMain::EDIT_Copy_Cut(int mode) {
    const int part = activePart();
    QWidget* focus = focusWidget();
    QWidget* control = nullptr;
    if (focus && focus == tree(part))
        control = tree(part);
    else if (focus && list(part)->isAncestorOf(focus))
        control = list(part);
    if (!control) {
        s_.prompter.messageBox(QStringLiteral("Wrong Control !"),
                               s_.texts.ResString(kTextWrongControl), MsgIcon::Critical,
                               MsgButtons::OK);
        return;
    }
    QList<qint64> folders;
    QList<qint64> entries;
    sourcesOf(part, control, folders, entries);
    if (folders.isEmpty() && entries.isEmpty())
        return;
    clipboard_->set(part, std::move(folders), std::move(entries), mode);
    Control_Tower();
}

// Edit menu and toolbar paste into the current folder; the popups into the folder row
// they were opened on. The recycle bin as current folder deletes.
void frmMain::pasteCommand(bool fromPopup) {
    const int part = activePart();
    qint64 target = folderNumber(currentFolder(part));
    if (fromPopup && target != RecycleTarget) {
        ItemList* l = list(part);
        QWidget* focus = focusWidget();
        const QString key = l->rowKey(l->currentRow());
        if (focus && l->isAncestorOf(focus) && IsFolderKey(key))
            target = KeyNumber(key);
    }
    const EntryClipboard::Content content = clipboard_->content(part);
    EDIT_Paste(content.folders, content.entries, target, content.mode);
}

void frmMain::EDIT_Paste(const QList<qint64>& folders, const QList<qint64>& entries, qint64 target,
                         int mode) {
    const int part = activePart();
    if (folders.isEmpty() && entries.isEmpty())
        return;
    if (target != RecycleTarget) {
        pasteIntoFolder(part, folders, entries, target, mode);
        return;
    }
    if (s_.prompter.messageBox(s_.texts.ResString(kTextAskDelete),
                               s_.texts.ResString(kTextConfirmDelete), MsgIcon::Question,
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    EntryDeletion deletion(s_.db.connection(), part, s_.password);
    bool currentGone = false;
    const bool planned = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Paste"), [&] {
        deletion.addFolders(folders);
        deletion.addEntries(entries);
    });
    if (!planned || !runDeletion(part, QStringLiteral("frmMain.EDIT_Paste"), deletion, currentGone))
        return;
    // What the clipboard names stays there: a later paste finds no rows.
    if (currentGone || !currentFolder(part))
        setCurrentFolder(part, rootNode(tree(part)));
    selectNodeQuietly(part, currentFolder(part));
    ShowFiles();
}

void frmMain::pasteIntoFolder(int part, const QList<qint64>& folders, const QList<qint64>& entries,
                              qint64 target, int mode) {
    QTreeWidgetItem* destination =
        target == 0 ? rootNode(tree(part)) : findNode(part, nodeKey(part, true, target));
    if (!destination)
        return; // the folder went meanwhile
    OperationResult result;
    {
        WaitCursor wait;
        const bool done = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Paste"), [&] {
            EntryPaste paste(s_.db.connection(), part);
            result = paste.run(folders, entries, target, mode);
        });
        if (!done) {
            recoverFromFailure(part);
            return;
        }
        bool currentGone = false;
        if (mode == EntryPaste::Move) {
            currentGone = moveNodes(part, result, destination);
            clipboard_->clear(part); // a move uses the numbers up
        } else {
            addCreatedNodes(part, result, destination);
        }
        reopenCursors(part);
        if (currentGone)
            setCurrentFolder(part, rootNode(tree(part)));
        selectNodeQuietly(part, currentFolder(part));
        ShowFiles();
    }
    for (int textId : result.refusals)
        s_.prompter.messageBox(s_.texts.ResString(textId), s_.texts.ResString(kTextErrorMoving),
                               MsgIcon::Critical, MsgButtons::OK);
}

// ---- the tree follows -----------------------------------------------------------------

// Returns whether the current folder went with them.
bool frmMain::removeNodes(int part, const OperationResult& result) {
    const auto nodes = nodesByKey(tree(part));
    QSet<QTreeWidgetItem*> doomed;
    for (const NodeRef& ref : result.removed)
        if (QTreeWidgetItem* node = nodes.value(nodeKey(part, ref.folder, ref.index)))
            if (node->parent()) // never the root or the recycle bin
                doomed.insert(node);
    bool currentGone = false;
    const bool was = quietSelection_;
    quietSelection_ = true;
    for (QTreeWidgetItem* node : std::as_const(doomed)) {
        bool inside = false; // deleted with an ancestor already
        for (QTreeWidgetItem* up = node->parent(); up && !inside; up = up->parent())
            inside = doomed.contains(up);
        if (inside)
            continue;
        if (isInside(currentFolder(part), node)) {
            setCurrentFolder(part, nullptr);
            currentGone = true;
        }
        if (isInside(treeHighlight_, node))
            treeHighlight_ = nullptr;
        DeleteNodes(node);
    }
    quietSelection_ = was;
    return currentGone;
}

// Moved nodes keep their sub-nodes and go last under the destination. A destination
// whose entry nodes are still pending reads the moved entries when it shows them;
// one that has them gets a node also for an entry whose folder had none yet. Returns
// whether the current folder was among the moved (it then gives way to the root).
bool frmMain::moveNodes(int part, const OperationResult& result, QTreeWidgetItem* destination) {
    const auto nodes = nodesByKey(tree(part));
    const bool destinationPending = TreeNode::entriesPending(destination);
    bool currentGone = false;
    const bool was = quietSelection_;
    quietSelection_ = true;
    for (const NodeItem& item : result.moved) {
        QTreeWidgetItem* node = nodes.value(nodeKey(part, item.folder, item.index));
        if (!node) {
            if (!item.folder && !destinationPending) {
                const int typ = typOf(part, false);
                destination->addChild(
                    addNode(nullptr, typ, item.index, item.name, imageOf(typ, item.isProtected)));
            }
            continue;
        }
        if (!node->parent() || isInside(destination, node))
            continue;
        if (isInside(currentFolder(part), node))
            currentGone = true;
        if (!item.folder && destinationPending) {
            if (isInside(treeHighlight_, node))
                treeHighlight_ = nullptr;
            delete node;
            continue;
        }
        node->parent()->removeChild(node);
        destination->addChild(node);
    }
    quietSelection_ = was;
    return currentGone;
}

// The copies are built apart from the view and handed over at once. A destination
// whose entry nodes are still pending reads the new entries when it shows them.
void frmMain::addCreatedNodes(int part, const OperationResult& result,
                              QTreeWidgetItem* destination) {
    const bool destinationPending = TreeNode::entriesPending(destination);
    QHash<qint64, QTreeWidgetItem*> newFolders;
    QList<QTreeWidgetItem*> tops;
    for (const NodeItem& item : result.created) {
        const int typ = typOf(part, item.folder);
        QTreeWidgetItem* parent = newFolders.value(item.parent);
        if (!parent && !item.folder && destinationPending)
            continue;
        QTreeWidgetItem* node =
            addNode(parent, typ, item.index, item.name, imageOf(typ, item.isProtected));
        if (!parent)
            tops << node;
        if (item.folder)
            newFolders.insert(item.index, node);
    }
    destination->addChildren(tops);
}

// After a failed command the database is as before it; the tree is read again and
// keeps its current folder where that still exists.
void frmMain::recoverFromFailure(int part) {
    const QString currentKey = keyOf(currentFolder(part));
    ShowFolders(part);
    if (QTreeWidgetItem* node = findNode(part, currentKey)) {
        setCurrentFolder(part, node);
        selectNodeQuietly(part, node);
        ShowFiles();
    }
    reopenCursors(part);
}

// Entry dialogs and launchers read through the shared cursors: they must not see
// rows that are gone.
void frmMain::reopenCursors(int part) {
    s_.reporter.guard(QStringLiteral("frmMain.EDIT_Paste"), [&] {
        if (part == 1) {
            s_.db.rsSites().requery();
            s_.db.rsSiteFolders().requery();
        } else {
            s_.db.rsEmails().requery();
            s_.db.rsEmailFolders().requery();
        }
    });
}

} // namespace mw
