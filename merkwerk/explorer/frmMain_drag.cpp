// Drag and drop inside the window. Item views start drags only with the left button
// and through the system's drag machinery; here both buttons are tracked from the
// mouse events of the views, since a drag never leaves the window.
#include "ItemList.h"
#include "ItemListModel.h"
#include "TreeNodes.h"
#include "commands/CommandSurface.h"
#include "core/ErrorReporter.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <QTreeWidget>

namespace mw {

namespace {

QBrush dropBrush(const QWidget* view) {
    QColor color = view->palette().color(QPalette::Highlight);
    color.setAlpha(96);
    return color;
}

} // namespace

void frmMain::watchForDrags() {
    for (int part : {1, 2}) {
        tree(part)->viewport()->installEventFilter(this);
        for (QAbstractItemView* view :
             {static_cast<QAbstractItemView*>(list(part)->iconView()),
              static_cast<QAbstractItemView*>(list(part)->detailsView())}) {
            view->setDragEnabled(false); // the drags are ours
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
        }
    }
}

// The events of the views' viewports that make a drag; true when one was used up.
bool frmMain::dragEvent(int part, QWidget* control, QObject* viewport, QEvent* event) {
    switch (event->type()) {
    case QEvent::ContextMenu: {
        if (passContextMenu_ ||
            static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse)
            return false;
        if (swallowContextMenu_) { // a right drag has just been dropped
            swallowContextMenu_ = false;
            return true;
        }
        // The popup waits for the release, so a right-button drag can start.
        if (drag_.pressed && drag_.button == Qt::RightButton) {
            drag_.contextMenuHeld = true;
            drag_.contextMenuPos = static_cast<QContextMenuEvent*>(event)->pos();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        endDrag();
        swallowContextMenu_ = false;
        if (SplitterDragging ||
            (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton))
            return false;
        const QPoint pos = mouse->position().toPoint();
        const bool onItem = control == tree(part)
                                ? tree(part)->itemAt(pos) != nullptr
                                : list(part)->currentView()->indexAt(pos).isValid();
        if (!onItem)
            return false; // empty space: the rubber band of the list stays
        drag_.pressed = true;
        drag_.button = mouse->button();
        drag_.source = control;
        drag_.pressPos = mouse->globalPosition().toPoint();
        drag_.pressModifiers = mouse->modifiers();
        return false; // the view selects as usual
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!drag_.pressed || drag_.source != control)
            return false;
        if (!(mouse->buttons() & drag_.button)) { // the release went elsewhere
            endDrag();
            return false;
        }
        const QPoint global = mouse->globalPosition().toPoint();
        if (!drag_.dragging) {
            // Moving with the button held never selects: it drags, or does nothing.
            if (drag_.refused ||
                (global - drag_.pressPos).manhattanLength() < QApplication::startDragDistance())
                return true;
            if (!beginDrag(part, mouse->modifiers())) {
                drag_.refused = true;
                return true;
            }
        }
        trackDrag(part, global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!drag_.pressed || mouse->button() != drag_.button || drag_.source != control)
            return false;
        if (drag_.dragging) {
            swallowContextMenu_ = drag_.button == Qt::RightButton;
            dropAt(part, mouse->globalPosition().toPoint());
            endDrag();
            return true;
        }
        const bool menuHeld = drag_.contextMenuHeld;
        const QPoint menuPos = drag_.contextMenuPos;
        drag_ = {};
        if (menuHeld) {
            auto* target = static_cast<QWidget*>(viewport);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, menuPos, target->mapToGlobal(menuPos),
                                   mouse->modifiers());
            passContextMenu_ = true;
            QCoreApplication::sendEvent(target, &menu);
            passContextMenu_ = false;
        }
        return false;
    }
    default:
        return false;
    }
}

// Root and recycle bin cannot be dragged, nor a row while a double-click opens it.
bool frmMain::beginDrag(int part, Qt::KeyboardModifiers modifiers) {
    if (OpeningItem)
        return false;
    if (drag_.source == tree(part)) {
        const QTreeWidgetItem* node = tree(part)->currentItem();
        const NodeKind kind = nodeKind(node);
        if (kind != NodeKind::Folder && kind != NodeKind::Entry)
            return false;
        DragSourceKey = keyOf(node);
    } else {
        const QList<int> rows = list(part)->selectedRows();
        if (rows.isEmpty())
            return false;
        DragSourceKey = rows.size() == 1 ? list(part)->rowKey(rows.first()) : QString();
    }
    drag_.dragging = true;
    // Ctrl alone, at the press or when the drag starts, offers copying first.
    drag_.copyHint =
        modifiers == Qt::ControlModifier || drag_.pressModifiers == Qt::ControlModifier;
    QApplication::setOverrideCursor(drag_.copyHint ? Qt::DragCopyCursor : Qt::DragMoveCursor);
    drag_.cursorSet = true;
    return true;
}

QWidget* frmMain::dropControlAt(int part, const QPoint& globalPos) const {
    QWidget* treeArea = tree(part)->viewport();
    QWidget* listArea = list(part)->currentView()->viewport();
    if (treeArea->isVisible() && treeArea->rect().contains(treeArea->mapFromGlobal(globalPos)))
        return tree(part);
    if (listArea->isVisible() && listArea->rect().contains(listArea->mapFromGlobal(globalPos)))
        return list(part);
    return nullptr;
}

// The target under the pointer is highlighted; leaving a control clears its highlight.
void frmMain::trackDrag(int part, const QPoint& globalPos) {
    QWidget* over = dropControlAt(part, globalPos);
    if (over == tree(part)) {
        QTreeWidget* tv = tree(part);
        QTreeWidgetItem* node = tv->itemAt(tv->viewport()->mapFromGlobal(globalPos));
        const NodeKind kind = nodeKind(node);
        const bool target =
            kind == NodeKind::Folder || kind == NodeKind::Root || kind == NodeKind::RecycleBin;
        setTreeHighlight(target ? node : nullptr);
        setListHighlight(part, -1);
    } else if (over == list(part)) {
        QAbstractItemView* view = list(part)->currentView();
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(globalPos));
        if (!index.isValid())
            setListHighlight(part, -1);
        else if (IsFolderKey(list(part)->rowKey(index.row())))
            setListHighlight(part, index.row());
        // over an entry the last folder stays the target
        setTreeHighlight(nullptr);
    } else {
        setTreeHighlight(nullptr);
        setListHighlight(part, -1);
    }
    const bool droppable = over == list(part) || (over == tree(part) && treeHighlight_);
    QApplication::changeOverrideCursor(!droppable       ? Qt::ForbiddenCursor
                                       : drag_.copyHint ? Qt::DragCopyCursor
                                                        : Qt::DragMoveCursor);
}

void frmMain::dropAt(int part, const QPoint& globalPos) {
    trackDrag(part, globalPos);
    if (drag_.cursorSet) {
        QApplication::restoreOverrideCursor();
        drag_.cursorSet = false;
    }
    drag_.dropPos = globalPos;
    QWidget* over = dropControlAt(part, globalPos);
    if (over == tree(part))
        dropOnTree(part);
    else if (over == list(part))
        dropOnList(part);
}

void frmMain::dropOnTree(int part) {
    const QTreeWidgetItem* target = treeHighlight_;
    if (!target || keyOf(target) == DragSourceKey)
        return; // nowhere, or onto itself
    const qint64 number = folderNumber(target);
    if (drag_.button == Qt::RightButton) {
        offerDragMenu(part, number);
        return;
    }
    QList<qint64> folders;
    QList<qint64> entries;
    sourcesOf(part, drag_.source, folders, entries);
    s_.reporter.guard(part == 1 ? QStringLiteral("frmMain.tvTopics_DragDrop")
                                : QStringLiteral("frmMain.tvGroups_DragDrop"),
                      [&] { EDIT_Paste(folders, entries, number, 1); });
}

// Without a folder row under the pointer the list's own folder is the target.
void frmMain::dropOnList(int part) {
    const int row = list(part)->model()->dropHighlight();
    const QString targetKey = row >= 0 ? list(part)->rowKey(row) : keyOf(currentFolder(part));
    const qint64 number = row >= 0 ? KeyNumber(targetKey) : folderNumber(currentFolder(part));
    if (drag_.button == Qt::RightButton) {
        offerDragMenu(part, number);
        return;
    }
    if (targetKey == DragSourceKey)
        return;
    QList<qint64> folders;
    QList<qint64> entries;
    sourcesOf(part, drag_.source, folders, entries);
    EDIT_Paste(folders, entries, number, 1);
}

// Move here, copy here or cancel. Copying into the recycle bin means nothing: there
// moving (deleting) is the only choice.
void frmMain::offerDragMenu(int part, qint64 target) {
    QList<qint64> folders;
    QList<qint64> entries;
    sourcesOf(part, drag_.source, folders, entries);
    QMenu* menu = surface_->menu(QStringLiteral("pMnu_DragDrop"));
    QAction* move = surface_->action(QStringLiteral("mnuDragDrop_1"));
    QAction* copy = surface_->action(QStringLiteral("mnuDragDrop_2"));
    const bool toRecycleBin = target == RecycleTarget;
    copy->setEnabled(!toRecycleBin);
    QAction* preferred = !toRecycleBin && drag_.copyHint ? copy : move;
    menu->setDefaultAction(preferred);
    dragMenuChoice_ = 0;
    menu->exec(drag_.dropPos, preferred);
    copy->setEnabled(true);
    const int mode = dragMenuChoice_;
    dragMenuChoice_ = 0;
    if (mode != 0)
        EDIT_Paste(folders, entries, target, mode);
}

void frmMain::setTreeHighlight(QTreeWidgetItem* node) {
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

void frmMain::setListHighlight(int part, int row) {
    list(part)->model()->setDropHighlight(row, dropBrush(list(part)));
}

void frmMain::endDrag() {
    if (drag_.cursorSet)
        QApplication::restoreOverrideCursor();
    setTreeHighlight(nullptr);
    for (int part : {1, 2})
        setListHighlight(part, -1);
    drag_ = {};
}

} // namespace mw
