/*
 * Builds and serves one part of the explorer, sites or e-mail contacts: a splitter with the folder
 * tree on the left and, on the right, a go-up button and a label above an ItemList of that part's
 * rows. The tree is filled from a FolderSnapshot whose folders and entries are taken out as they
 * are placed, and lookups by key walk the tree with stacks of their own. Selection helpers turn
 * the tree's current node or the list's selected rows into folder and entry numbers, or into a
 * search path. Drag helpers find the control under a point and keep one drop highlight in the tree
 * and one in the list. The splitter's position is kept as a fraction of its width.
 */
#include "PartView.h"

#include "ElidedLabel.h"
#include "ExplorerKeys.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "TreeNodes.h"
#include "database/TableDefinition.h"
#include "explorer/commands/logic/TowerInput.h"
#include "texts/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace mw {

namespace {

// Neither side of a splitter gets narrower than this.
constexpr int kMinimumPane = 30;

// The highlight colour at alpha 96 of 255 lets the row's text show through while a drag hovers it.
QBrush dropBrush(const QWidget* view) {
    QColor color = view->palette().color(QPalette::Highlight);
    color.setAlpha(96);
    return color;
}

// The node is made editable only when asked, and is hung under parent only when one is given; with
// a null parent the caller adds it, as addEntryNodes does in one batch.
QTreeWidgetItem* adopt(QTreeWidgetItem* parent, QTreeWidgetItem* node, bool renamable) {
    if (renamable)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (parent)
        parent->addChild(node);
    return node;
}

} // namespace

PartView::PartView(Part part, const Texts& texts, QWidget* parent) : part_(part) {
    const bool sites = part == Part::Sites;
    const int number = partNumber(part); // the controls' names count the parts from 1
    container_ = new QWidget(parent);
    container_->setObjectName(QStringLiteral("picContainer_%1").arg(number));
    auto* layout = new QHBoxLayout(container_);
    layout->setContentsMargins(0, 0, 0, 0);

    splitter_ = new QSplitter(Qt::Horizontal, container_);
    splitter_->setObjectName(QStringLiteral("picSplitter_%1").arg(number));
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);

    // Left: label and tree.
    auto* left = new QWidget(splitter_);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    treeLabel_ = new QLabel(left);
    treeLabel_->setObjectName(sites ? QStringLiteral("lblTopics") : QStringLiteral("lblGroups"));
    treeLabel_->setText(texts.ResString(sites ? 461 : 462));
    treeLabel_->setMargin(3);
    tree_ = new QTreeWidget(left);
    tree_->setObjectName(sites ? QStringLiteral("tvTopics") : QStringLiteral("tvGroups"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setUniformRowHeights(true);
    // The tree opens its editor on the edit key or on a click on the node that is already
    // selected, while the list handles its second click itself.
    tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setMinimumWidth(30);
    leftLayout->addWidget(treeLabel_);
    leftLayout->addWidget(tree_, 1);

    // Right: go-up button, label and list.
    auto* right = new QWidget(splitter_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    auto* head = new QHBoxLayout;
    previous_ = new QToolButton(right);
    previous_->setObjectName(QStringLiteral("picPrevious_%1").arg(number));
    previous_->setArrowType(Qt::UpArrow);
    previous_->setAutoRaise(true);
    // Clicking the button leaves the keyboard focus where it was.
    previous_->setFocusPolicy(Qt::NoFocus);
    listLabel_ = new ElidedLabel(right);
    listLabel_->setObjectName(sites ? QStringLiteral("lblSites") : QStringLiteral("lbleMails"));
    head->addWidget(previous_);
    head->addWidget(listLabel_, 1);
    rightLayout->addLayout(head);

    // Sites get three columns and contacts six; the name comes first in both, since the model
    // gives icons and editing only to column 0.
    QStringList headers =
        sites ? QStringList{QStringLiteral("Name"), QStringLiteral("URL"), texts.ResString(1096)}
              : QStringList{QStringLiteral("Name"), QStringLiteral("eMail"),
                            texts.ResString(1093),  QStringLiteral("Homepage"),
                            texts.ResString(1094),  texts.ResString(1095)};
    list_ =
        new ItemList(sites ? QStringLiteral("lvSites") : QStringLiteral("lvMails"), headers, right);
    rightLayout->addWidget(list_, 1);
    // With collapsing off and both sides at least 30 pixels wide, neither side can be dragged out
    // of sight.
    right->setMinimumWidth(30);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    // When the window widens, only the list side grows.
    splitter_->setStretchFactor(1, 1);
}

QTreeWidgetItem* PartView::root() const {
    // The root is the first top-level node; this is null while the tree is empty.
    return tree_->topLevelItem(0);
}

int PartView::typ(bool folder) const {
    return typOf(part_, folder);
}

int PartView::table(bool folder) const {
    if (part_ == Part::Sites)
        return folder ? tblSiteFolders : tblSites;
    return folder ? tblEmailFolders : tblEmails;
}

QString PartView::nodeKey(bool folder, qint64 index) const {
    return keyOf(typ(folder), index);
}

bool PartView::isEntryNode(const QTreeWidgetItem* node) const {
    // Sites tell entries by the key's prefix, contacts by the node's image.
    return part_ == Part::Sites ? keyOf(node).startsWith(SitePrefix) : imageOf(node) == imgContact;
}

NodeKind PartView::nodeKind(const QTreeWidgetItem* node) {
    if (!node)
        return NodeKind::None;
    // The kind comes from the image stored on the node; any image not listed here counts as an
    // entry.
    switch (node->data(0, ImageRole).toInt()) {
    case imgRoot:
        return NodeKind::Root;
    case imgRecycleBin:
        return NodeKind::RecycleBin;
    case imgFolder:
    case imgFolderOpen:
    case imgProtectedFolder:
    case imgProtectedFolderOpen:
        return NodeKind::Folder;
    default:
        return NodeKind::Entry;
    }
}

NodeKind PartView::rowKind(int row) const {
    const QString key = list_->rowKey(row);
    // rowKey gives an empty key for a row out of range, -1 included, so "no row" comes out as
    // None; any key that is not a folder key counts as an entry.
    if (key.isEmpty())
        return NodeKind::None;
    return IsFolderKey(key) ? NodeKind::Folder : NodeKind::Entry;
}

QWidget* PartView::controlWith(const QWidget* focus) const {
    if (!focus)
        return nullptr;
    // A rename editor stands for its view, the tree's as the list's.
    if (tree_->isAncestorOf(focus))
        return tree_;
    if (list_->isAncestorOf(focus))
        return list_;
    return nullptr;
}

QWidget* PartView::controlOfViewport(const QObject* watched) const {
    if (watched == tree_->viewport())
        return tree_;
    // Both list views map to the same ItemList, whichever mode is showing.
    if (watched == list_->iconView()->viewport() || watched == list_->detailsView()->viewport())
        return list_;
    return nullptr;
}

// The filter watches the tree's viewport and both list views together with their viewports, so
// drags are seen in any view mode.
void PartView::watchForDrags(QObject* filter) {
    tree_->viewport()->installEventFilter(filter);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list_->iconView()),
                                    static_cast<QAbstractItemView*>(list_->detailsView())}) {
        view->setDragEnabled(false); // the drags are ours
        view->installEventFilter(filter);
        view->viewport()->installEventFilter(filter);
    }
}

// ---- nodes ----------------------------------------------------------------------------

QTreeWidgetItem* PartView::addNode(QTreeWidgetItem* parent, const QString& key, QString text,
                                   int image) {
    // Only the root and the recycle bin keep their names; every other node made this way can be
    // renamed.
    return adopt(parent, new TreeNode(key, std::move(text), image),
                 key != RootKey && key != RecycleKey);
}

QTreeWidgetItem* PartView::addNode(QTreeWidgetItem* parent, bool folder, qint64 index, QString text,
                                   bool isProtected) const {
    const int kind = typ(folder);
    // The image follows the kind and whether the node is protected.
    return adopt(parent, new TreeNode(kind, index, std::move(text), imageOf(kind, isProtected)),
                 true);
}

// Depth first on a stack of its own, since an imported chain of folders may be tens of
// thousands deep: a folder's subfolders by name, each with all it holds, then its
// entries. A folder is taken from data once, so a cycle of parents ends the walk.
void PartView::showFolderTree(FolderSnapshot& data, qint64 parent,
                              QTreeWidgetItem* parentNode) const {
    struct Level {
        qint64 folder;
        QTreeWidgetItem* node;
        std::vector<FolderSnapshot::Item> folders;
        size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({parent, parentNode, data.takeFolders(parent)});
    // Example: folder A holding B and C, where B holds D, yields B, D, D's entries, B's entries,
    // C, C's entries, then A's entries.
    while (!stack.empty()) {
        Level& level = stack.back();
        // Once all subfolders of a level are placed, its entries follow and the level is popped,
        // so entries always come after subfolders.
        if (level.next == level.folders.size()) {
            addEntryNodes(data, level.folder, level.node);
            stack.pop_back();
            continue;
        }
        // next advances before the push, so when the child level is done the walk moves on to the
        // next sibling.
        FolderSnapshot::Item& folder = level.folders[level.next++];
        const qint64 index = folder.index;
        QTreeWidgetItem* node =
            addNode(level.node, true, index, std::move(folder.name), folder.isProtected);
        stack.push_back({index, node, data.takeFolders(index)}); // level is gone from here
    }
}

// A folder whose entries were not read keeps them pending when it has any.
void PartView::addEntryNodes(FolderSnapshot& data, qint64 folder,
                             QTreeWidgetItem* parentNode) const {
    // A folder missing from entriesByFolder had its entries left unread; it is marked pending only
    // if entryCounts gives it more than zero, and a folder missing there counts as zero.
    if (!data.entriesByFolder.contains(folder)) {
        TreeNode::setEntriesPending(parentNode, data.entryCounts.value(folder) > 0);
        return;
    }
    TreeNode::setEntriesPending(parentNode, false);
    QList<QTreeWidgetItem*> nodes;
    for (auto& entry : data.takeEntries(folder))
        nodes << addNode(nullptr, false, entry.index, std::move(entry.name), entry.isProtected);
    parentNode->addChildren(nodes); // one insertion for the view
}

QTreeWidgetItem* PartView::findMadeNode(const QString& key) const {
    // The key is parsed once and then compared against each node.
    const TreeNode::Key wanted(key);
    std::vector<QTreeWidgetItem*> pending;
    // Roots and children are pushed in reverse, so the nodes are popped in tree order and the
    // first match in that order wins.
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(tree_->topLevelItem(i));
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

// Every node of the tree by key, for many lookups at once.
QHash<QString, QTreeWidgetItem*> PartView::nodesByKey() const {
    QHash<QString, QTreeWidgetItem*> nodes;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        pending.push_back(tree_->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        // If two nodes share a key, the hash keeps the one visited last.
        nodes.insert(keyOf(node), node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return nodes;
}

// ---- selection ------------------------------------------------------------------------

void PartView::sourcesOf(const QWidget* control, QList<qint64>& folders,
                         QList<qint64>& entries) const {
    // Keys that are neither folder nor entry keys, such as the root's, add nothing.
    auto take = [&](const QString& key) {
        if (IsFolderKey(key))
            folders << KeyNumber(key);
        else if (IsEntryKey(key))
            entries << KeyNumber(key);
    };
    if (control == tree_) {
        const QTreeWidgetItem* node = tree_->currentItem();
        const NodeKind kind = nodeKind(node);
        if (kind == NodeKind::Folder || kind == NodeKind::Entry)
            take(keyOf(node));
    } else if (control == list_) {
        for (int row : list_->selectedRows())
            take(list_->rowKey(row));
    }
}

// fits sees each selected row's key and image; the numbers come in row order, since selectedRows
// is sorted.
QList<qint64> PartView::selectedNumbers(bool (*fits)(const QString& key, int image)) const {
    QList<qint64> numbers;
    for (int r : list_->selectedRows()) {
        const ItemListModel::Row& row = list_->model()->row(r);
        if (fits(row.key, row.image))
            numbers << KeyNumber(row.key);
    }
    return numbers;
}

// The tree's selected folder, or the folder row picked in the list. A selected entry
// stands for its folder and the recycle bin for the whole part.
QString PartView::searchPath(bool listFocused) const {
    auto pathOf = [](const QTreeWidgetItem* node) {
        QStringList names;
        // The loop stops at the top node, so the root's own text never enters: Root > Work > Mail
        // gives "Work\Mail", and the root alone gives an empty path.
        for (; node && node->parent(); node = node->parent())
            names.prepend(node->text(0));
        return names.join(QLatin1Char('\\'));
    };
    const QTreeWidgetItem* node = tree_->currentItem();
    if (nodeKind(node) == NodeKind::Entry)
        node = node->parent();
    if (nodeKind(node) == NodeKind::RecycleBin)
        node = nullptr;
    const QString nodePath = pathOf(node);
    if (!listFocused)
        return nodePath;
    const int row = list_->currentRow();
    // Only a folder row adds its name: a tree path "Work" and a row "Old" give "Work\Old".
    if (row < 0 || !IsFolderKey(list_->rowKey(row)))
        return nodePath;
    const QString rowText = list_->model()->row(row).texts.value(0);
    return nodePath.isEmpty() ? rowText : nodePath + QLatin1Char('\\') + rowText;
}

void PartView::relabelFolderRows(const QString& folderText) {
    ItemListModel* model = list_->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (IsFolderKey(model->row(r).key))
            model->setText(r, 1, folderText);
}

// ---- dragging -------------------------------------------------------------------------

QWidget* PartView::dropControlAt(const QPoint& globalPos) const {
    QWidget* treeArea = tree_->viewport();
    QWidget* listArea = list_->currentView()->viewport();
    // The tree is tried first, and hidden areas are skipped, so only the list view showing now can
    // be hit.
    if (treeArea->isVisible() && treeArea->rect().contains(treeArea->mapFromGlobal(globalPos)))
        return tree_;
    if (listArea->isVisible() && listArea->rect().contains(listArea->mapFromGlobal(globalPos)))
        return list_;
    return nullptr;
}

void PartView::setTreeHighlight(QTreeWidgetItem* node) {
    // The old node's highlight data is cleared before the new one's is set, so at most one tree
    // node is highlighted.
    if (node == treeHighlight_)
        return;
    if (treeHighlight_) {
        treeHighlight_->setData(0, DropHighlightRole, QVariant());
        treeHighlight_->setData(0, Qt::BackgroundRole, QVariant());
    }
    treeHighlight_ = node;
    if (node) {
        node->setData(0, DropHighlightRole, true);
        node->setBackground(0, dropBrush(node->treeWidget()));
    }
}

void PartView::forgetHighlightInside(const QTreeWidgetItem* node) {
    // When isInside places the highlighted node within node, the pointer is dropped without
    // touching that item, so later calls do not write to it.
    if (isInside(treeHighlight_, node))
        treeHighlight_ = nullptr;
}

void PartView::setListHighlight(int row) {
    list_->model()->setDropHighlight(row, dropBrush(list_));
}

// ---- frame ----------------------------------------------------------------------------

void PartView::applySplitFactor(double factor) {
    const int total = splitter_->width() - splitter_->handleWidth();
    // Too narrow to give both panes their minimum width: the sizes stay as they are.
    if (total <= 2 * kMinimumPane)
        return;
    // The factor is the handle's place in the whole width, as it is stored.
    const int left =
        std::clamp(qRound(splitter_->width() * factor), kMinimumPane, total - kMinimumPane);
    // Blocking the splitter's signals keeps this move from being reported as one made by the user.
    const QSignalBlocker block(splitter_);
    splitter_->setSizes({left, total - left});
}

bool PartView::splitFactor(double& factor) const {
    const int width = splitter_->width();
    if (width <= 0)
        return false;
    // The left pane is measured against the whole width, handle included, just as applySplitFactor
    // reads the factor.
    factor = double(splitter_->sizes().value(0)) / width;
    return true;
}

void PartView::goUp() {
    QTreeWidgetItem* selected = tree_->currentItem();
    // The root, and any node with no parent, has no parent to go up to.
    if (!selected || keyOf(selected) == RootKey || !selected->parent())
        return;
    tree_->setFocus();
    tree_->setCurrentItem(selected->parent());
    list_->focusList();
}

} // namespace mw
