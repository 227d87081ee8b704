// The folder trees: building them and choosing the current folder.
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "NameEditDelegate.h"
#include "TreeNodes.h"
#include "commands/InfoBar.h"
#include "core/ErrorReporter.h"
#include "database/FieldAccess.h"
#include "database/FolderSnapshot.h"
#include "database/ProgramDatabase.h"
#include "frmMain.h"
#include "shell/window/WaitCursor.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>
#include <memory>

namespace mw {

namespace {

constexpr int kTextUnreachableRows = 2101; // "### entries ... cannot be reached ..."

bool isEntryNode(int part, const QTreeWidgetItem* node) {
    return part == 1 ? keyOf(node).startsWith(SitePrefix) : imageOf(node) == imgContact;
}

} // namespace

QTreeWidgetItem* frmMain::addNode(QTreeWidgetItem* parent, const QString& key, QString text,
                                  int image) {
    return adopt(parent, new TreeNode(key, std::move(text), image),
                 key != RootKey && key != RecycleKey);
}

QTreeWidgetItem* frmMain::addNode(QTreeWidgetItem* parent, int typ, qint64 index, QString text,
                                  int image) {
    return adopt(parent, new TreeNode(typ, index, std::move(text), image), true);
}

QTreeWidgetItem* frmMain::adopt(QTreeWidgetItem* parent, QTreeWidgetItem* node, bool renamable) {
    if (renamable)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (parent)
        parent->addChild(node);
    return node;
}

void frmMain::ShowFolders(int part) {
    WaitCursor wait;
    int unreachable = 0;
    s_.reporter.guard(QStringLiteral("frmMain.ShowFolders"),
                      [&] { unreachable = rebuildTrees(part); });
    if (!started_ && unreachable > 0)
        reportUnreachable(unreachable);
    ShowFiles();
}

// Rows of a damaged file that no folder path leads to stay in the file untouched;
// the user hears of them once, at start.
void frmMain::reportUnreachable(int count) {
    info_->addNotice(s_.texts.ResString(kTextUnreachableRows, QString::number(count)));
}

// Rebuilds the tree of one part, or of both for part 0. Returns how many rows the
// trees cannot reach.
int frmMain::rebuildTrees(int part) {
    const std::vector<int> parts = part == 0 ? std::vector<int>{1, 2} : std::vector<int>{part};
    const bool was = quietSelection_;
    quietSelection_ = true;
    const auto restore = qScopeGuard([&] { quietSelection_ = was; });

    // Built apart from the views and handed over at once: far fewer view updates.
    std::unique_ptr<QTreeWidgetItem> roots[3];
    for (int p : parts) {
        prepareTree(p);
        roots[p].reset(addNode(nullptr, RootKey,
                               p == 1 ? QStringLiteral("Internet Sites") : s_.texts.ResString(1001),
                               imgRoot));
    }
    int unreachable = 0;
    if (s_.db.isOpen()) {
        for (int p : parts) {
            FolderSnapshot data = FolderSnapshot::readFolders(s_.db.connection(), p);
            // What the expanded root shows now, and what its folders show when they
            // are opened, is made at once; every other folder's entries when it is.
            QSet<qint64> shown{0};
            for (const auto& folder : data.foldersByParent.value(0))
                shown.insert(folder.index);
            data.readEntries(s_.db.connection(), p, shown);
            if (p == 1)
                ShowTopics(data, 0, roots[1].get());
            else
                ShowGroups(data, 0, roots[2].get());
            unreachable += data.remaining();
        }
    }
    for (int p : parts) {
        QTreeWidget* tv = tree(p);
        QTreeWidgetItem* root = roots[p].release();
        tv->addTopLevelItems(
            {root, addNode(nullptr, RecycleKey, s_.texts.ResString(1104), imgRecycleBin)});
        setCurrentFolder(p, root);
        tv->setCurrentItem(root);
        root->setExpanded(true);
    }
    return unreachable;
}

void frmMain::prepareTree(int part) {
    QTreeWidget* tv = tree(part);
    // A renamed node is committed through the window, so an empty name or a failed
    // write leaves the old text.
    if (!dynamic_cast<NameEditDelegate*>(tv->itemDelegate()))
        tv->setItemDelegate(new NameEditDelegate(
            tv, [this, part, tv](const QModelIndex& index, const QString& name) {
                if (QTreeWidgetItem* node = tv->itemFromIndex(index))
                    onTreeRenamed(part, node, name);
            }));
    ClearTree(tv);
    setCurrentFolder(part, nullptr);
}

void frmMain::ShowTopics(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode) {
    showFolderTree(1, data, parent, parentNode);
}

void frmMain::ShowGroups(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode) {
    showFolderTree(2, data, parent, parentNode);
}

// Depth first on a stack of its own, since an imported chain of folders may be tens of
// thousands deep: a folder's subfolders by name, each with all it holds, then its
// entries. A folder is taken from data once, so a cycle of parents ends the walk.
void frmMain::showFolderTree(int part, FolderSnapshot& data, qint64 parent,
                             QTreeWidgetItem* parentNode) {
    struct Level {
        qint64 folder;
        QTreeWidgetItem* node;
        std::vector<FolderSnapshot::Item> folders;
        size_t next = 0;
    };
    const int typ = typOf(part, true);
    std::vector<Level> stack;
    stack.push_back({parent, parentNode, data.takeFolders(parent)});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.folders.size()) {
            if (part == 1)
                ShowSites(data, level.folder, level.node);
            else
                ShowMails(data, level.folder, level.node);
            stack.pop_back();
            continue;
        }
        FolderSnapshot::Item& folder = level.folders[level.next++];
        const qint64 index = folder.index;
        QTreeWidgetItem* node = addNode(level.node, typ, index, std::move(folder.name),
                                        imageOf(typ, folder.isProtected));
        stack.push_back({index, node, data.takeFolders(index)}); // level is gone from here
    }
}

void frmMain::ShowSites(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode) {
    addEntryNodes(data, 1, folder, parentNode);
}

void frmMain::ShowMails(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode) {
    addEntryNodes(data, 2, folder, parentNode);
}

// A folder whose entries were not read keeps them pending when it has any.
void frmMain::addEntryNodes(FolderSnapshot& data, int part, qint64 folder,
                            QTreeWidgetItem* parentNode) {
    if (!data.entriesByFolder.contains(folder)) {
        TreeNode::setEntriesPending(parentNode, data.entryCounts.value(folder) > 0);
        return;
    }
    TreeNode::setEntriesPending(parentNode, false);
    QList<QTreeWidgetItem*> nodes;
    for (auto& entry : data.takeEntries(folder))
        nodes << addNode(nullptr, typOf(part, false), entry.index, std::move(entry.name),
                         imageOf(typOf(part, false), entry.isProtected));
    parentNode->addChildren(nodes); // one insertion for the view
}

// Makes the entry nodes of node, and with childFolders those of its folders too, where
// they are still pending. The file is read at the time, so they show what it holds.
void frmMain::makeEntryNodes(int part, QTreeWidgetItem* node, bool childFolders) {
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
        data.entriesByFolder = FolderSnapshot::entriesOf(s_.db.connection(), part, folders);
        for (QTreeWidgetItem* folder : std::as_const(pending))
            addEntryNodes(data, part, folderNumber(folder), folder);
    });
}

QTreeWidgetItem* frmMain::findNode(int part, const QString& key) {
    if (QTreeWidgetItem* node = findMadeNode(part, key))
        return node;
    // An entry whose folder has not made its entry nodes yet.
    if (!IsEntryKey(key) || !s_.db.isOpen())
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    s_.reporter.guard(QStringLiteral("frmMain.FindNode"), [&] {
        const QVariant folder = s_.db.connection().scalar(
            part == 1 ? QStringLiteral("SELECT Folder FROM Sites WHERE \"Index\"=?")
                      : QStringLiteral("SELECT Folder FROM Emails WHERE \"Index\"=?"),
            {KeyNumber(key)});
        if (!folder.isValid() || folder.isNull())
            return;
        QTreeWidgetItem* folderNode =
            folder.toLongLong() == 0
                ? tree(part)->topLevelItem(0)
                : findMadeNode(part, keyOf(typOf(part, true), folder.toLongLong()));
        if (!TreeNode::entriesPending(folderNode))
            return;
        makeEntryNodes(part, folderNode, false);
        const TreeNode::Key wanted(key);
        for (int i = 0; i < folderNode->childCount() && !found; ++i)
            if (TreeNode::hasKey(folderNode->child(i), wanted))
                found = folderNode->child(i);
    });
    return found;
}

QTreeWidgetItem* frmMain::findMadeNode(int part, const QString& key) const {
    const TreeNode::Key wanted(key);
    QTreeWidget* tv = tree(part);
    std::vector<QTreeWidgetItem*> pending;
    for (int i = tv->topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(tv->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        if (TreeNode::hasKey(node, wanted))
            return node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
    return nullptr;
}

// What the list shows is in the tree too, and so are the entries of the folders below,
// as for an expanded node.
void frmMain::setCurrentFolder(int part, QTreeWidgetItem* node) {
    (part == 1 ? CurrentSiteFolder : CurrentMailFolder) = node;
    makeEntryNodes(part, node, true);
}

void frmMain::selectNodeQuietly(int part, QTreeWidgetItem* node) {
    const bool was = quietSelection_;
    quietSelection_ = true;
    tree(part)->setCurrentItem(node);
    quietSelection_ = was;
}

void frmMain::onTreeCurrentChanged(int part, QTreeWidgetItem* node) {
    if (quietSelection_ || !node || !started_)
        return;
    NodeClick(part, node);
}

bool frmMain::askFolderPassword(QTreeWidgetItem* node) {
    Recordset& rs = s_.db.rsSiteFolders();
    if (!rs.findFirst(QStringLiteral("Index"), KeyNumber(keyOf(node))))
        return true; // the row is gone; nothing left to guard
    return s_.password(GetField(rs, QStringLiteral("Password")),
                       GetField(rs, QStringLiteral("Name")), 1);
}

void frmMain::NodeClick(int part, QTreeWidgetItem* node) {
    if (!node || askingPassword_)
        return;
    s_.reporter.guard(part == 1 ? QStringLiteral("frmMain.tvTopics_NodeClick")
                                : QStringLiteral("frmMain.tvGroups_NodeClick"),
                      [&] {
                          QTreeWidgetItem* current = currentFolder(part);
                          const bool entry = isEntryNode(part, node);
                          if (!current) {
                              setCurrentFolder(part, entry ? node->parent() : node);
                              ShowFiles();
                              return;
                          }
                          if (node == current) {
                              Control_Tower();
                              return;
                          }
                          const int image = imageOf(node);
                          if (image == imgRoot || image == imgRecycleBin) {
                              setCurrentFolder(part, node);
                              ShowFiles();
                              return;
                          }
                          if (part == 1 && image == imgProtectedFolder && !node->isExpanded()) {
                              askingPassword_ = true;
                              const bool granted = askFolderPassword(node);
                              askingPassword_ = false;
                              if (!granted) {
                                  ExpandHandled = true;
                                  restoreCurrentFolder(part);
                                  return;
                              }
                          }
                          if (entry && node->parent() == current) {
                              Control_Tower();
                              return;
                          }
                          setCurrentFolder(part, entry ? node->parent() : node);
                          ShowFiles();
                      });
}

// After a refused password the previous folder is the tree's current and selected node
// again. A mouse press selects the pressed node after this handler returns, so the
// selection is put right once more when the press is done.
void frmMain::restoreCurrentFolder(int part) {
    selectNodeQuietly(part, currentFolder(part));
    Control_Tower();
    QMetaObject::invokeMethod(
        this,
        [this, part] {
            QTreeWidget* tv = tree(part);
            QTreeWidgetItem* current = currentFolder(part);
            if (!current)
                return;
            const auto selected = tv->selectedItems();
            if (tv->currentItem() != current || selected.size() != 1 ||
                selected.first() != current) {
                selectNodeQuietly(part, current);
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
    const QSignalBlocker block(tvTopics);
    node->setExpanded(false);
    const QTreeWidgetItem* selected = tvTopics->currentItem();
    if (selected && selected->text(0) != node->text(0)) {
        askingPassword_ = true;
        const bool granted = askFolderPassword(node);
        askingPassword_ = false;
        if (!granted)
            return;
    }
    node->setExpanded(true);
}

void frmMain::onNodeCollapsed(int part, QTreeWidgetItem* node) {
    if (started_)
        NodeClick(part, node);
}

void frmMain::onTreeActivated(int part, QTreeWidgetItem* node) {
    if (!node || !isEntryNode(part, node))
        return;
    if (part == 1)
        emit goRequested(keyOf(node));
    else
        emit mailToRequested(keyOf(node));
}

void frmMain::onTreeRenamed(int part, QTreeWidgetItem* node, const QString& newName) {
    if (newName.isEmpty() || newName == node->text(0))
        return; // the old text stays
    const QString key = keyOf(node);
    const bool folder = IsFolderKey(key);
    const int table =
        part == 1 ? (folder ? tblSiteFolders : tblSites) : (folder ? tblEmailFolders : tblEmails);
    const bool stored = s_.reporter.guard(
        QStringLiteral("frmMain.tv%1_AfterLabelEdit").arg(part == 1 ? "Topics" : "Groups"), [&] {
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
        if (node == currentFolder(part))
            (part == 1 ? lblSites : lbleMails)->setText(s_.texts.ResString(24, newName));
        // the list shows folder rows of the current folder
    }
    ItemList* l = list(part);
    const int row = l->model()->findKey(key);
    if (row >= 0)
        l->model()->setName(row, newName);
    if (node == currentFolder(part))
        setWindowTitle(MainTitle());
}

void frmMain::GoUp(int part) {
    QTreeWidget* tv = tree(part);
    QTreeWidgetItem* selected = tv->currentItem();
    if (!selected || keyOf(selected) == RootKey || !selected->parent())
        return;
    tv->setFocus();
    tv->setCurrentItem(selected->parent());
    list(part)->focusList();
}

} // namespace mw
