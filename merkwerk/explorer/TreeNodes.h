#pragma once

#include "ExplorerKeys.h"
#include "database/Part.h"

#include <QTreeWidgetItem>

class QTreeWidget;

namespace mw {

// A tree node that keeps its key (as kind and number), picture number and name in
// plain fields instead of the item's list of variants: the trees hold every site and
// contact, tens of thousands of nodes, and this more than halves their memory and the
// time to build them. The picture follows ImageRole; other roles are stored as usual.
class TreeNode final : public QTreeWidgetItem {
    enum Kind : quint8 { Root, RecycleBin, Topic, Site, Group, Email, Other };
    static Kind kindOf(const QString& key, qint64& index);

public:
    // typ as for keyOf(typ, index)
    TreeNode(int typ, qint64 index, QString name, int image);
    // Any key: the root's, the recycle bin's or one made of prefix and number.
    TreeNode(const QString& key, QString name, int image);

    // A key read once, to be compared with many nodes without building their key texts.
    class Key {
    public:
        explicit Key(const QString& text) : text_(text), kind_(kindOf(text, index_)) {}

    private:
        friend class TreeNode;
        QString text_;
        qint64 index_ = 0;
        Kind kind_;
    };

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    QString key() const;
    // A folder whose entry nodes are not made yet; it shows an expand mark all the same.
    static bool entriesPending(const QTreeWidgetItem* node);
    static void setEntriesPending(QTreeWidgetItem* node, bool pending);
    static bool hasKey(const QTreeWidgetItem* node, const Key& key);

private:
    QString name_;
    qint64 index_ = 0;
    int image_ = 0;
    Kind kind_ = Other; // Other keeps its key among the item's own values
    bool entriesPending_ = false;
};

inline QString keyOf(const QTreeWidgetItem* node) {
    if (node && node->type() == QTreeWidgetItem::UserType)
        return static_cast<const TreeNode*>(node)->key();
    return node ? node->data(0, KeyRole).toString() : QString();
}

inline int imageOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : 0;
}

// Kinds of rows by typ: 1 site folder, 2 site, 3 e-mail folder, 4 contact.
inline int typOf(Part part, bool folder) {
    return part == Part::Sites ? (folder ? 1 : 2) : (folder ? 3 : 4);
}

inline QString keyOf(int typ, qint64 index) {
    static const QString* prefixes[] = {nullptr, &TopicPrefix, &SitePrefix, &GroupPrefix,
                                        &EmailPrefix};
    return *prefixes[typ] + QString::number(index);
}

inline int imageOf(int typ, bool isProtected) {
    switch (typ) {
    case 1:
        return isProtected ? imgProtectedFolder : imgFolder;
    case 2:
        return isProtected ? imgProtectedSite : imgSite;
    case 3:
        return imgFolder;
    default:
        return imgContact;
    }
}

// Deletes node and everything below it, deepest first. An item deletes its children
// by recursion, which a chain of folders tens of thousands deep would take past the
// end of the stack.
void DeleteNodes(QTreeWidgetItem* node);
// Empties a tree the same way, without signals of its current item on the way.
void ClearTree(QTreeWidget* tree);

// Whether node is ancestor or lies below it.
inline bool isInside(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace mw
