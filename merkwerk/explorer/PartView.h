#pragma once

#include "database/FolderSnapshot.h"
#include "database/Part.h"

#include <QHash>
#include <QList>
#include <QString>

class QLabel;
class QObject;
class QPoint;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace mw {

class ItemList;
class Texts;
enum class NodeKind;

// One part of the explorer: its folder tree beside the list of the current folder, the
// go-up button and labels over them, the splitter between, and the state that belongs
// to them alone. The window owns one per part and wires their signals to its rules.
// Controls carry their names as objectName ("tvTopics", "lvSites", "picSplitter_1").
class PartView {
public:
    PartView(Part part, const Texts& texts, QWidget* parent);
    PartView(const PartView&) = delete;
    PartView& operator=(const PartView&) = delete;

    Part part() const { return part_; }
    QWidget* container() const { return container_; }
    QSplitter* splitter() const { return splitter_; }
    QToolButton* previous() const { return previous_; }
    QTreeWidget* tree() const { return tree_; }
    ItemList* list() const { return list_; }
    QLabel* treeLabel() const { return treeLabel_; }
    QLabel* listLabel() const { return listLabel_; }

    // The folder whose contents the list shows: a folder node, the root or the recycle bin.
    QTreeWidgetItem* currentFolder() const { return currentFolder_; }
    void setCurrentFolder(QTreeWidgetItem* node) { currentFolder_ = node; }
    QTreeWidgetItem* root() const;

    // Kinds of rows (typ 1 to 4), tables and keys of this part.
    int typ(bool folder) const;
    int table(bool folder) const;
    QString nodeKey(bool folder, qint64 index) const;
    // Sites and site folders may carry a password; contacts and their groups do not.
    bool hasPasswords() const { return part_ == Part::Sites; }
    bool isEntryNode(const QTreeWidgetItem* node) const;
    static NodeKind nodeKind(const QTreeWidgetItem* node);
    NodeKind rowKind(int row) const;

    // The tree or the list when focus is (inside) one of them, else null.
    QWidget* controlWith(const QWidget* focus) const;
    // The tree or the list when watched is one of their viewports, else null.
    QWidget* controlOfViewport(const QObject* watched) const;
    // Mouse events of the views' viewports go to filter; the views' own drags are off.
    void watchForDrags(QObject* filter);

    // Nodes, not rows: new nodes are renamable unless root or recycle bin.
    static QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, QString text,
                                    int image);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, bool folder, qint64 index, QString text,
                             bool isProtected) const;
    // Builds the folders below parent with all they hold, from data, without recursion.
    void showFolderTree(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode) const;
    // A folder's entry nodes from data, or pending when they were not read.
    void addEntryNodes(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode) const;
    // A node already made, by key; pending entry nodes are not made here.
    QTreeWidgetItem* findMadeNode(const QString& key) const;
    QHash<QString, QTreeWidgetItem*> nodesByKey() const;

    // What a command takes from control: the tree's selected node or the list's
    // selected rows, in list order.
    void sourcesOf(const QWidget* control, QList<qint64>& folders, QList<qint64>& entries) const;
    QList<qint64> selectedNumbers(bool (*fits)(const QString& key, int image)) const;
    // The folder the user looks at as a path without the root, for the search window.
    QString searchPath(bool listFocused) const;
    void relabelFolderRows(const QString& folderText);

    // Drop targets while dragging.
    QWidget* dropControlAt(const QPoint& globalPos) const;
    QTreeWidgetItem* treeHighlight() const { return treeHighlight_; }
    void setTreeHighlight(QTreeWidgetItem* node);
    // The highlight is dropped when node goes with the nodes below it.
    void forgetHighlightInside(const QTreeWidgetItem* node);
    void setListHighlight(int row);

    // The handle at factor of the whole width, neither side narrower than the minimum.
    void applySplitFactor(double factor);
    // The handle's place in the whole width; nothing while the splitter has no width.
    bool splitFactor(double& factor) const;

    // Backspace and the go-up button: the parent of the selected node, focus to the list.
    void goUp();

private:
    Part part_;
    QWidget* container_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolButton* previous_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    ItemList* list_ = nullptr;
    QLabel* treeLabel_ = nullptr;
    QLabel* listLabel_ = nullptr;
    QTreeWidgetItem* currentFolder_ = nullptr;
    QTreeWidgetItem* treeHighlight_ = nullptr; // the folder node a drag would drop onto
};

} // namespace mw
