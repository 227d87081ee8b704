// The folder trees: building them and choosing the current folder.
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "NameEditDelegate.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "core/ErrorReporter.h"
#include "database/FieldAccess.h"
#include "database/FolderSnapshot.h"
#include "database/ListQueries.h"
#include "database/ProgramDatabase.h"
#include "frmMain.h"
#include "shell/window/WaitCursor.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>
#include <array>
#include <memory>

namespace mw {

void frmMain::ShowFolders() {
    showFoldersOf({Part::Sites, Part::Mails});
}

void frmMain::ShowFolders(Part part) {
    showFoldersOf({part});
}

void frmMain::showFoldersOf(std::initializer_list<Part> parts) {
    WaitCursor wait;
    int unreachable = 0;
    s_.reporter.guard(QStringLiteral("frmMain.ShowFolders"),
                      [&] { unreachable = rebuildTrees(parts); });
    if (!started_ && unreachable > 0)
        reportUnreachable(unreachable);
    ShowFiles();
}

// Rows of a damaged file that no folder path leads to stay in the file untouched;
// the user hears of them once, in the notice of the start.
void frmMain::reportUnreachable(int count) {
    unreachableAtStart_ = count;
}

// Rebuilds the trees of the parts. Returns how many rows the trees cannot reach.
int frmMain::rebuildTrees(std::initializer_list<Part> parts) {
    const bool was = quietSelection_;
    quietSelection_ = true;
    const auto restore = qScopeGuard([&] { quietSelection_ = was; });

    // Built apart from the views and handed over at once: far fewer view updates.
    std::array<std::unique_ptr<QTreeWidgetItem>, AllParts.size()> roots;
    for (Part p : parts) {
        prepareTree(view(p));
        roots[size_t(p)].reset(PartView::addNode(nullptr, RootKey,
                                                 p == Part::Sites ? QStringLiteral("Internet Sites")
                                                                  : s_.texts.ResString(1001),
                                                 imgRoot));
    }
    int unreachable = 0;
    if (s_.db.isOpen()) {
        for (Part p : parts) {
            FolderSnapshot data = FolderSnapshot::readFolders(s_.db.connection(), p);
            // What the expanded root shows now, and what its folders show when they
            // are opened, is made at once; every other folder's entries when it is.
            QSet<qint64> shown{0};
            for (const auto& folder : data.foldersByParent.value(0))
                shown.insert(folder.index);
            data.readEntries(s_.db.connection(), p, shown);
            view(p).showFolderTree(data, 0, roots[size_t(p)].get());
            unreachable += data.remaining();
        }
    }
    for (Part p : parts) {
        QTreeWidget* tv = tree(p);
        QTreeWidgetItem* root = roots[size_t(p)].release();
        tv->addTopLevelItems({root, PartView::addNode(nullptr, RecycleKey, s_.texts.ResString(1104),
                                                      imgRecycleBin)});
        setCurrentFolder(view(p), root);
        tv->setCurrentItem(root);
        root->setExpanded(true);
    }
    return unreachable;
}

void frmMain::prepareTree(PartView& v) {
    QTreeWidget* tv = v.tree();
    // A renamed node is committed through the window, so an empty name or a failed
    // write leaves the old text.
    if (!dynamic_cast<NameEditDelegate*>(tv->itemDelegate()))
        tv->setItemDelegate(new NameEditDelegate(
            tv, [this, pv = &v, tv](const QModelIndex& index, const QString& name) {
                if (QTreeWidgetItem* node = tv->itemFromIndex(index))
                    onTreeRenamed(*pv, node, name);
            }));
    ClearTree(tv);
    setCurrentFolder(v, nullptr);
}

// Makes the entry nodes of node, and with childFolders those of its folders too, where
// they are still pending. The file is read at the time, so they show what it holds.
void frmMain::makeEntryNodes(const PartView& v, QTreeWidgetItem* node, bool childFolders) {
    if (!node || !s_.db.isOpen())
        return;
    QList<QTreeWidgetItem*> pending;
    if (TreeNode::entriesPending(node))
        pending << node;
    for (int i = 0; childFolders && i < node->childCount(); ++i)
        if (TreeNode::entriesPending(node->child(i)))
            pending << node->child(i);
    if (pending.isEmpty())
        return;
    QSet<qint64> folders;
    for (const QTreeWidgetItem* folder : std::as_const(pending))
        folders.insert(folderNumber(folder));
    s_.reporter.guard(QStringLiteral("frmMain.ShowFolders"), [&] {
        FolderSnapshot data;
        data.entriesByFolder = FolderSnapshot::entriesOf(s_.db.connection(), v.part(), folders);
        for (QTreeWidgetItem* folder : std::as_const(pending))
            v.addEntryNodes(data, folderNumber(folder), folder);
    });
}

QTreeWidgetItem* frmMain::findNode(Part part, const QString& key) {
    const PartView& v = view(part);
    if (QTreeWidgetItem* node = v.findMadeNode(key))
        return node;
    // An entry whose folder has not made its entry nodes yet.
    if (!IsEntryKey(key) || !s_.db.isOpen())
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    s_.reporter.guard(QStringLiteral("frmMain.FindNode"), [&] {
        const std::optional<qint64> folder =
            ListQueries(s_.db.connection()).folderOfEntry(part, KeyNumber(key));
        if (!folder)
            return;
        QTreeWidgetItem* folderNode =
            *folder == 0 ? v.root() : v.findMadeNode(v.nodeKey(true, *folder));
        if (!TreeNode::entriesPending(folderNode))
            return;
        makeEntryNodes(v, folderNode, false);
        const TreeNode::Key wanted(key);
        for (int i = 0; i < folderNode->childCount() && !found; ++i)
            if (TreeNode::hasKey(folderNode->child(i), wanted))
                found = folderNode->child(i);
    });
    return found;
}

// What the list shows is in the tree too, and so are the entries of the folders below,
// as for an expanded node.
void frmMain::setCurrentFolder(PartView& v, QTreeWidgetItem* node) {
    v.setCurrentFolder(node);
    makeEntryNodes(v, node, true);
}

void frmMain::selectNodeQuietly(PartView& v, QTreeWidgetItem* node) {
    const bool was = quietSelection_;
    quietSelection_ = true;
    v.tree()->setCurrentItem(node);
    quietSelection_ = was;
}

void frmMain::onTreeCurrentChanged(PartView& v, QTreeWidgetItem* node) {
    if (quietSelection_ || !node || !started_)
        return;
    NodeClick(v.part(), node);
}

bool frmMain::askFolderPassword(QTreeWidgetItem* node) {
    Recordset& rs = s_.db.rsSiteFolders();
    if (!rs.findFirst(QStringLiteral("Index"), KeyNumber(keyOf(node))))
        return true; // the row is gone; nothing left to guard
    return s_.password(GetField(rs, QStringLiteral("Password")),
                       GetField(rs, QStringLiteral("Name")), 1);
}

void frmMain::NodeClick(Part part, QTreeWidgetItem* node) {
    if (!node || askingPassword_)
        return;
    PartView& v = view(part);
    s_.reporter.guard(QStringLiteral("frmMain.%1_NodeClick").arg(v.tree()->objectName()), [&] {
        QTreeWidgetItem* current = v.currentFolder();
        const bool entry = v.isEntryNode(node);
        if (!current) {
            setCurrentFolder(v, entry ? node->parent() : node);
            ShowFiles();
            return;
        }
        if (node == current) {
            Control_Tower();
            return;
        }
        const int image = imageOf(node);
        if (image == imgRoot || image == imgRecycleBin) {
            setCurrentFolder(v, node);
            ShowFiles();
            return;
        }
        if (v.hasPasswords() && image == imgProtectedFolder && !node->isExpanded()) {
            askingPassword_ = true;
            const bool granted = askFolderPassword(node);
            askingPassword_ = false;
            if (!granted) {
                ExpandHandled = true;
                restoreCurrentFolder(v);
                return;
            }
        }
        if (entry && node->parent() == current) {
            Control_Tower();
            return;
        }
        setCurrentFolder(v, entry ? node->parent() : node);
        ShowFiles();
    });
}

// After a refused password the previous folder is the tree's current and selected node
// again. A mouse press selects the pressed node after this handler returns, so the
// selection is put right once more when the press is done.
void frmMain::restoreCurrentFolder(PartView& v) {
    selectNodeQuietly(v, v.currentFolder());
    Control_Tower();
    QMetaObject::invokeMethod(
        this,
        [this, pv = &v] {
            QTreeWidget* tv = pv->tree();
            QTreeWidgetItem* current = pv->currentFolder();
            if (!current)
                return;
            const auto selected = tv->selectedItems();
            if (tv->currentItem() != current || selected.size() != 1 ||
                selected.first() != current) {
                selectNodeQuietly(*pv, current);
                tv->clearSelection();
                current->setSelected(true);
            }
            Control_Tower();
        },
        Qt::QueuedConnection);
}

void frmMain::onTopicExpanded(QTreeWidgetItem* node) {
    if (ExpandHandled) {
        ExpandHandled = false;
        return;
    }
    if (imageOf(node) != imgProtectedFolder)
        return;
    QTreeWidget* topics = node->treeWidget();
    const QSignalBlocker block(topics);
    node->setExpanded(false);
    const QTreeWidgetItem* selected = topics->currentItem();
    if (selected && selected->text(0) != node->text(0)) {
        askingPassword_ = true;
        const bool granted = askFolderPassword(node);
        askingPassword_ = false;
        if (!granted)
            return;
    }
    node->setExpanded(true);
}

void frmMain::onTreeActivated(const PartView& v, QTreeWidgetItem* node) {
    if (!node || !v.isEntryNode(node))
        return;
    openEntry(keyOf(node));
}

void frmMain::onTreeRenamed(PartView& v, QTreeWidgetItem* node, const QString& newName) {
    if (newName.isEmpty() || newName == node->text(0))
        return; // the old text stays
    const QString key = keyOf(node);
    const bool folder = IsFolderKey(key);
    const int table = v.table(folder);
    const bool stored = s_.reporter.guard(
        QStringLiteral("frmMain.%1_AfterLabelEdit").arg(v.tree()->objectName()), [&] {
            Recordset& rs = s_.db.cursor(table);
            if (!rs.findFirst(QStringLiteral("Index"), KeyNumber(key)))
                return;
            rs.edit();
            rs.setValue(QStringLiteral("Name"), newName); // as typed, not trimmed
            rs.update();
            node->setText(0, newName);
        });
    if (!stored)
        return;
    if (folder) {
        if (node == v.currentFolder())
            v.listLabel()->setText(s_.texts.ResString(24, newName));
        // the list shows folder rows of the current folder
    }
    ItemList* l = v.list();
    const int row = l->model()->findKey(key);
    if (row >= 0)
        l->model()->setName(row, newName);
    if (node == v.currentFolder())
        setWindowTitle(MainTitle());
}

void frmMain::GoUp(Part part) {
    view(part).goUp();
}

} // namespace mw
