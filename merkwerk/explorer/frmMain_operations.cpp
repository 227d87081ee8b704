// Delete, cut, copy and paste: the window's side of the paste engine. The engine
// changes the database in one transaction per command; the tree then follows what
// it reports, or is read again when the command failed.
#include "ItemList.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "commands/CommandNames.h"
#include "commands/CommandSurface.h"
#include "core/ErrorReporter.h"
#include "core/TextIds.h"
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

qint64 frmMain::folderNumber(const QTreeWidgetItem* node) const {
    const QString key = keyOf(node);
    if (key == RecycleKey)
        return RecycleTarget;
    if (key.isEmpty() || key == RootKey)
        return 0;
    return KeyNumber(key);
}

// ---- delete ---------------------------------------------------------------------------

void frmMain::EDIT_Delete(bool AskBeforeDelete) {
    const QAction* command = surface_->action(cmd::mnuEdit_4);
    if (!command || !command->isEnabled())
        return;
    PartView& v = activeView();
    QWidget* control = v.controlWith(focusWidget());
    if (AskBeforeDelete &&
        s_.prompter.messageBox(s_.texts.ResString(kTextAskDelete),
                               s_.texts.ResString(kTextConfirmDelete), MsgIcon::Question,
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (control == v.tree())
        deleteFromTree(v);
    else if (control == v.list())
        deleteFromList(v);
    else if (v.part() == Part::Sites)
        ShowFiles();
}

void frmMain::deleteFromTree(PartView& v) {
    QTreeWidgetItem* selected = v.tree()->currentItem();
    const NodeKind kind = PartView::nodeKind(selected);
    if ((kind != NodeKind::Folder && kind != NodeKind::Entry) || !selected->parent())
        return;
    // Afterwards the previous sibling, or the parent when there is none.
    QTreeWidgetItem* parent = selected->parent();
    const int at = parent->indexOfChild(selected);
    const QString afterKey = keyOf(at > 0 ? parent->child(at - 1) : parent);

    EntryDeletion deletion(s_.db.connection(), partNumber(v.part()), s_.password);
    const qint64 number = KeyNumber(keyOf(selected));
    bool currentGone = false;
    const bool done = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Delete"), [&] {
        if (kind == NodeKind::Folder)
            deletion.addFolder(number);
        else
            deletion.addEntry(number);
    });
    if (!done || !runDeletion(v, QStringLiteral("frmMain.EDIT_Delete"), deletion, currentGone))
        return;

    QTreeWidgetItem* after = findNode(v.part(), afterKey);
    if (currentGone) {
        // A protected neighbour would ask for its password: the root instead.
        if (!after || (v.hasPasswords() && imageOf(after) == imgProtectedFolder))
            after = v.root();
        selectNodeQuietly(v, after);
        NodeClick(v.part(), after);
        return;
    }
    QTreeWidgetItem* current = v.currentFolder();
    const bool fits = after && (after == current || (PartView::nodeKind(after) == NodeKind::Entry &&
                                                     after->parent() == current));
    selectNodeQuietly(v, fits ? after : current);
    ShowFiles();
}

void frmMain::deleteFromList(PartView& v) {
    ItemList* l = v.list();
    const QList<int> rows = l->selectedRows();
    if (rows.isEmpty())
        return;
    EntryDeletion deletion(s_.db.connection(), partNumber(v.part()), s_.password);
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
        runDeletion(v, QStringLiteral("frmMain.EDIT_Delete"), deletion, currentGone);
    ShowFiles();
    // The row that took the place of the first deleted one, as file managers do.
    if (l->rowCount() > 0)
        l->selectOnly(std::min(rows.first(), l->rowCount() - 1));
    Control_Tower();
}

// Returns false when nothing changed (all refused, or the engine failed and the
// window was read again).
bool frmMain::runDeletion(PartView& v, const QString& procedure, EntryDeletion& deletion,
                          bool& currentGone) {
    currentGone = false;
    if (deletion.isEmpty())
        return false;
    WaitCursor wait;
    OperationResult result;
    if (!s_.reporter.guard(procedure, [&] { result = deletion.execute(); })) {
        recoverFromFailure(v);
        return false;
    }
    currentGone = removeNodes(v, result);
    reopenCursors(v.part());
    return true;
}

// ---- cut, copy, paste -----------------------------------------------------------------

void frmMain::EDIT_Copy_Cut(int mode) {
    const PartView& v = activeView();
    QWidget* control = v.controlWith(focusWidget());
    if (!control) {
        s_.prompter.messageBox(QStringLiteral("Wrong Control !"), s_.texts.ResString(kTextError),
                               MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    QList<qint64> folders;
    QList<qint64> entries;
    v.sourcesOf(control, folders, entries);
    if (folders.isEmpty() && entries.isEmpty())
        return;
    clipboard_->set(partNumber(v.part()), std::move(folders), std::move(entries), mode);
    Control_Tower();
}

// Edit menu and toolbar paste into the current folder; the popups into the folder row
// they were opened on. The recycle bin as current folder deletes.
void frmMain::pasteCommand(bool fromPopup) {
    const PartView& v = activeView();
    qint64 target = folderNumber(v.currentFolder());
    if (fromPopup && target != RecycleTarget) {
        ItemList* l = v.list();
        QWidget* focus = focusWidget();
        const QString key = l->rowKey(l->currentRow());
        if (focus && l->isAncestorOf(focus) && IsFolderKey(key))
            target = KeyNumber(key);
    }
    const EntryClipboard::Content content = clipboard_->content(partNumber(v.part()));
    EDIT_Paste(content.folders, content.entries, target, content.mode);
}

void frmMain::EDIT_Paste(const QList<qint64>& folders, const QList<qint64>& entries, qint64 target,
                         int mode) {
    PartView& v = activeView();
    if (folders.isEmpty() && entries.isEmpty())
        return;
    if (target != RecycleTarget) {
        pasteIntoFolder(v, folders, entries, target, mode);
        return;
    }
    if (s_.prompter.messageBox(s_.texts.ResString(kTextAskDelete),
                               s_.texts.ResString(kTextConfirmDelete), MsgIcon::Question,
                               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    EntryDeletion deletion(s_.db.connection(), partNumber(v.part()), s_.password);
    bool currentGone = false;
    const bool planned = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Paste"), [&] {
        deletion.addFolders(folders);
        deletion.addEntries(entries);
    });
    if (!planned || !runDeletion(v, QStringLiteral("frmMain.EDIT_Paste"), deletion, currentGone))
        return;
    // What the clipboard names stays there: a later paste finds no rows.
    if (currentGone || !v.currentFolder())
        setCurrentFolder(v, v.root());
    selectNodeQuietly(v, v.currentFolder());
    ShowFiles();
}

void frmMain::pasteIntoFolder(PartView& v, const QList<qint64>& folders,
                              const QList<qint64>& entries, qint64 target, int mode) {
    QTreeWidgetItem* destination =
        target == 0 ? v.root() : findNode(v.part(), v.nodeKey(true, target));
    if (!destination)
        return; // the folder went meanwhile
    OperationResult result;
    {
        WaitCursor wait;
        const bool done = s_.reporter.guard(QStringLiteral("frmMain.EDIT_Paste"), [&] {
            EntryPaste paste(s_.db.connection(), partNumber(v.part()));
            result = paste.run(folders, entries, target, mode);
        });
        if (!done) {
            recoverFromFailure(v);
            return;
        }
        bool currentGone = false;
        if (mode == EntryPaste::Move) {
            currentGone = moveNodes(v, result, destination);
            clipboard_->clear(partNumber(v.part())); // a move uses the numbers up
        } else {
            addCreatedNodes(v, result, destination);
        }
        reopenCursors(v.part());
        if (currentGone)
            setCurrentFolder(v, v.root());
        selectNodeQuietly(v, v.currentFolder());
        ShowFiles();
    }
    for (int textId : result.refusals)
        s_.prompter.messageBox(s_.texts.ResString(textId), s_.texts.ResString(kTextErrorMoving),
                               MsgIcon::Critical, MsgButtons::OK);
}

// ---- the tree follows -----------------------------------------------------------------

// Returns whether the current folder went with them.
bool frmMain::removeNodes(PartView& v, const OperationResult& result) {
    const auto nodes = v.nodesByKey();
    QSet<QTreeWidgetItem*> doomed;
    for (const NodeRef& ref : result.removed)
        if (QTreeWidgetItem* node = nodes.value(v.nodeKey(ref.folder, ref.index)))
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
        if (isInside(v.currentFolder(), node)) {
            setCurrentFolder(v, nullptr);
            currentGone = true;
        }
        v.forgetHighlightInside(node);
        DeleteNodes(node);
    }
    quietSelection_ = was;
    return currentGone;
}

// Moved nodes keep their sub-nodes and go last under the destination. A destination
// whose entry nodes are still pending reads the moved entries when it shows them;
// one that has them gets a node also for an entry whose folder had none yet. Returns
// whether the current folder was among the moved (it then gives way to the root).
bool frmMain::moveNodes(PartView& v, const OperationResult& result, QTreeWidgetItem* destination) {
    const auto nodes = v.nodesByKey();
    const bool destinationPending = TreeNode::entriesPending(destination);
    bool currentGone = false;
    const bool was = quietSelection_;
    quietSelection_ = true;
    for (const NodeItem& item : result.moved) {
        QTreeWidgetItem* node = nodes.value(v.nodeKey(item.folder, item.index));
        if (!node) {
            if (!item.folder && !destinationPending)
                destination->addChild(
                    v.addNode(nullptr, false, item.index, item.name, item.isProtected));
            continue;
        }
        if (!node->parent() || isInside(destination, node))
            continue;
        if (isInside(v.currentFolder(), node))
            currentGone = true;
        if (!item.folder && destinationPending) {
            v.forgetHighlightInside(node);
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
void frmMain::addCreatedNodes(PartView& v, const OperationResult& result,
                              QTreeWidgetItem* destination) {
    const bool destinationPending = TreeNode::entriesPending(destination);
    QHash<qint64, QTreeWidgetItem*> newFolders;
    QList<QTreeWidgetItem*> tops;
    for (const NodeItem& item : result.created) {
        QTreeWidgetItem* parent = newFolders.value(item.parent);
        if (!parent && !item.folder && destinationPending)
            continue;
        QTreeWidgetItem* node =
            v.addNode(parent, item.folder, item.index, item.name, item.isProtected);
        if (!parent)
            tops << node;
        if (item.folder)
            newFolders.insert(item.index, node);
    }
    destination->addChildren(tops);
}

// After a failed command the database is as before it; the tree is read again and
// keeps its current folder where that still exists.
void frmMain::recoverFromFailure(PartView& v) {
    const QString currentKey = keyOf(v.currentFolder());
    ShowFolders(v.part());
    if (QTreeWidgetItem* node = findNode(v.part(), currentKey)) {
        setCurrentFolder(v, node);
        selectNodeQuietly(v, node);
        ShowFiles();
    }
    reopenCursors(v.part());
}

// Entry dialogs and launchers read through the shared cursors: they must not see
// rows that are gone.
void frmMain::reopenCursors(Part part) {
    s_.reporter.guard(QStringLiteral("frmMain.EDIT_Paste"), [&] {
        if (part == Part::Sites) {
            s_.db.rsSites().requery();
            s_.db.rsSiteFolders().requery();
        } else {
            s_.db.rsEmails().requery();
            s_.db.rsEmailFolders().requery();
        }
    });
}

} // namespace mw
