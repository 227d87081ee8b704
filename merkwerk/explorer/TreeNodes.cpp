/*
 * Gives tree items a compact store: the key is held as a kind plus a number, and the name and
 * picture number sit in plain fields. data and setData answer column 0 from these fields and hand
 * every other role to the base item. kindOf turns key text into that form, and key() rebuilds the
 * text from it; keys with no exact round trip are kept as text in the item's own KeyRole value.
 * hasKey compares a Key parsed once with nodes of either item type. DeleteNodes and ClearTree take
 * subtrees apart without recursion.
 */
#include "TreeNodes.h"

#include "IconSet.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <vector>

namespace mw {

// Topic + typ - 1 maps typ 1 to Topic, 2 to Site, 3 to Group and 4 to Email, the same order as
// keyOf's prefix table.
TreeNode::TreeNode(int typ, qint64 index, QString name, int image)
    : QTreeWidgetItem(UserType), name_(std::move(name)), index_(index), image_(image),
      kind_(Kind(Topic + typ - 1)) {}

// index_ is declared before kind_, so its default 0 is set first and the number kindOf writes into
// it survives; reordering the fields would lose it.
TreeNode::TreeNode(const QString& key, QString name, int image)
    : QTreeWidgetItem(UserType), name_(std::move(name)), image_(image), kind_(kindOf(key, index_)) {
    // An Other key has no compact form, so its text goes into the base item's KeyRole value, where
    // key() reads it back.
    if (kind_ == Other)
        QTreeWidgetItem::setData(0, KeyRole, key);
}

// Only keys that read back exactly get a kind; anything else is kept as text.
TreeNode::Kind TreeNode::kindOf(const QString& key, qint64& index) {
    // Root, RecycleBin and Other all leave index at 0.
    index = 0;
    if (key == RootKey)
        return Root;
    if (key == RecycleKey)
        return RecycleBin;
    static const std::pair<const QString*, Kind> prefixes[] = {
        {&TopicPrefix, Topic}, {&SitePrefix, Site}, {&GroupPrefix, Group}, {&EmailPrefix, Email}};
    for (const auto& [prefix, kind] : prefixes) {
        if (!key.startsWith(*prefix))
            continue;
        bool ok = false;
        const qint64 number = key.mid(prefix->size()).toLongLong(&ok);
        // Only exact round trips count: a prefix followed by "007" parses to 7 but rebuilds as
        // prefix plus "7", and a "+5" suffix fails the same way, so both stay Other; an empty
        // suffix fails toLongLong.
        if (ok && *prefix + QString::number(number) == key) {
            index = number;
            return kind;
        }
    }
    return Other;
}

// Builds the text anew on each call from kind and number; only Other reads stored text.
QString TreeNode::key() const {
    switch (kind_) {
    case Root:
        return RootKey;
    case RecycleBin:
        return RecycleKey;
    case Topic:
        return TopicPrefix + QString::number(index_);
    case Site:
        return SitePrefix + QString::number(index_);
    case Group:
        return GroupPrefix + QString::number(index_);
    case Email:
        return EmailPrefix + QString::number(index_);
    case Other:
        break;
    }
    return QTreeWidgetItem::data(0, KeyRole).toString();
}

// Null gives false. Plain items compare their stored text. Other nodes compare text. Compact nodes
// compare kind and number without building any string; a Key that parsed to Other never matches a
// compact node, because compact keys always round-trip.
bool TreeNode::hasKey(const QTreeWidgetItem* node, const Key& key) {
    if (!node)
        return false;
    if (node->type() != UserType)
        return node->data(0, KeyRole).toString() == key.text_;
    // Every UserType item is taken to be a TreeNode, since both constructors pass UserType.
    const auto* own = static_cast<const TreeNode*>(node);
    if (own->kind_ == Other)
        return own->key() == key.text_;
    return key.kind_ == own->kind_ && key.index_ == own->index_;
}

// Items that are not TreeNodes always report false.
bool TreeNode::entriesPending(const QTreeWidgetItem* node) {
    return node && node->type() == UserType && static_cast<const TreeNode*>(node)->entriesPending_;
}

void TreeNode::setEntriesPending(QTreeWidgetItem* node, bool pending) {
    if (!node || node->type() != UserType)
        return;
    static_cast<TreeNode*>(node)->entriesPending_ = pending;
    // ShowIndicator keeps the expand mark on a folder that has no children yet; when the flag is
    // cleared, the mark returns to following the children.
    node->setChildIndicatorPolicy(pending ? ShowIndicator : DontShowIndicatorWhenChildless);
}

QVariant TreeNode::data(int column, int role) const {
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return name_;
        case KeyRole:
            return key();
        case ImageRole:
            return image_;
        case Qt::DecorationRole:
            // The icon is fetched from IconSet by picture number on each call and is never stored
            // in the item.
            return IconSet::instance().treeIcon(image_);
        default:
            break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void TreeNode::setData(int column, int role, const QVariant& value) {
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Display and edit share one name, so a rename in the editor changes the shown text.
            name_ = value.toString();
            emitDataChanged();
            return;
        case KeyRole:
            // Reparses the key; for a compact key, the base value is cleared so that an earlier
            // Other text cannot linger.
            kind_ = kindOf(value.toString(), index_);
            QTreeWidgetItem::setData(0, KeyRole, kind_ == Other ? value : QVariant());
            return;
        case ImageRole:
            image_ = value.toInt();
            emitDataChanged();
            return;
        case Qt::DecorationRole:
            return; // drawn from the picture number
        default:
            break;
        }
    }
    QTreeWidgetItem::setData(column, role, value);
}

void DeleteNodes(QTreeWidgetItem* node) {
    if (!node)
        return;
    // Out of the view at once; taken apart outside it, where no model hears of it.
    if (QTreeWidgetItem* parent = node->parent())
        parent->removeChild(node);
    else if (QTreeWidget* view = node->treeWidget())
        view->takeTopLevelItem(view->indexOfTopLevelItem(node));
    // Collected breadth-first by index, not by iterator, because push_back may reallocate the
    // vector while it is being read.
    std::vector<QTreeWidgetItem*> nodes{node};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int c = 0; c < nodes[i]->childCount(); ++c)
            nodes.push_back(nodes[i]->child(c));
    // Level by level from the bottom: a node's children have no children left when it
    // lets them go, so each is deleted alone.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        qDeleteAll((*it)->takeChildren());
    // By now node has no children, so deleting it recurses no further.
    delete node;
}

void ClearTree(QTreeWidget* tree) {
    // QSignalBlocker silences the tree until the end of the scope.
    const QSignalBlocker quiet(tree);
    // Taking the last top-level item each time keeps the other indexes unchanged.
    while (tree->topLevelItemCount() > 0)
        DeleteNodes(tree->topLevelItem(tree->topLevelItemCount() - 1));
}

} // namespace mw
