// Drag and drop inside the window. Item views start drags only with the left button
// and through the system's drag machinery; here both buttons are tracked from the
// mouse events of the views, since a drag never leaves the window.
#include "ItemList.h"
#include "ItemListModel.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "commands/CommandNames.h"
#include "commands/CommandSurface.h"
#include "core/ErrorReporter.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <QTreeWidget>

namespace mw {

void frmMain::watchForDrags() {
    for (const auto& v : views_)
        v->watchForDrags(this);
}

// The events of the views' viewports that make a drag; true when one was used up.
bool frmMain::dragEvent(PartView& v, QWidget* control, QObject* viewport, QEvent* event) {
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
        const bool onItem = control == v.tree() ? v.tree()->itemAt(pos) != nullptr
                                                : v.list()->currentView()->indexAt(pos).isValid();
        if (!onItem)
            return false; // empty space: the rubber band of the list stays
        drag_.pressed = true;
        drag_.button = mouse->button();
        drag_.source = control;
        drag_.pressPos = mouse->globalPosition().toPoint();
        drag_.pressModifiers = mouse->modifiers();
        // Ctrl on a selected row would deselect it at once and leave nothing to drag: the
        // row is toggled at the release, when no drag has started (as file managers do).
        if (control == v.list() && mouse->button() == Qt::LeftButton &&
            mouse->modifiers() == Qt::ControlModifier) {
            const int row = v.list()->currentView()->indexAt(pos).row();
            if (v.list()->isRowSelected(row)) {
                drag_.deselectRow = row;
                return true;
            }
        }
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
            if (!beginDrag(v, mouse->modifiers())) {
                drag_.refused = true;
                return true;
            }
        }
        trackDrag(v, global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!drag_.pressed || mouse->button() != drag_.button || drag_.source != control)
            return false;
        if (drag_.dragging) {
            swallowContextMenu_ = drag_.button == Qt::RightButton;
            dropAt(v, mouse->globalPosition().toPoint());
            endDrag();
            return true;
        }
        const bool menuHeld = drag_.contextMenuHeld;
        const QPoint menuPos = drag_.contextMenuPos;
        const int deselectRow = drag_.deselectRow;
        const bool refused = drag_.refused;
        const QPoint pressPos = drag_.pressPos;
        drag_ = {};
        if (deselectRow >= 0) {
            ItemList* l = v.list();
            QItemSelectionModel* selection = l->selectionModel();
            const QModelIndex first = l->model()->index(deselectRow, 0);
            const QModelIndex last = l->model()->index(deselectRow, l->model()->columnCount() - 1);
            selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
            selection->select(QItemSelection(first, last), QItemSelectionModel::Deselect);
            return true; // the view never saw the press
        }
        auto* target = static_cast<QWidget*>(viewport);
        if (refused) {
            // Where the pointer is now the view would finish a selection of its own and
            // select the node there, a protected one too, behind the current folder's
            // back: it gets the release where the press was.
            const QPointF local = target->mapFromGlobal(QPointF(pressPos));
            QMouseEvent atPress(QEvent::MouseButtonRelease, local, QPointF(pressPos),
                                mouse->button(), mouse->buttons(), mouse->modifiers());
            QCoreApplication::sendEvent(target, &atPress);
        }
        if (menuHeld) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, menuPos, target->mapToGlobal(menuPos),
                                   mouse->modifiers());
            passContextMenu_ = true;
            QCoreApplication::sendEvent(target, &menu);
            passContextMenu_ = false;
        }
        return refused;
    }
    default:
        return false;
    }
}

// Root and recycle bin cannot be dragged, nor a row while a double-click opens it.
bool frmMain::beginDrag(PartView& v, Qt::KeyboardModifiers modifiers) {
    if (OpeningItem)
        return false;
    if (drag_.source == v.tree()) {
        const QTreeWidgetItem* node = v.tree()->currentItem();
        const NodeKind kind = PartView::nodeKind(node);
        if (kind != NodeKind::Folder && kind != NodeKind::Entry)
            return false;
        DragSourceKey = keyOf(node);
    } else {
        const QList<int> rows = v.list()->selectedRows();
        if (rows.isEmpty())
            return false;
        DragSourceKey = rows.size() == 1 ? v.list()->rowKey(rows.first()) : QString();
    }
    drag_.dragging = true;
    // Ctrl alone, at the press or when the drag starts, offers copying first.
    drag_.copyHint =
        modifiers == Qt::ControlModifier || drag_.pressModifiers == Qt::ControlModifier;
    QApplication::setOverrideCursor(drag_.copyHint ? Qt::DragCopyCursor : Qt::DragMoveCursor);
    drag_.cursorSet = true;
    return true;
}

// The target under the pointer is highlighted; leaving a control clears its highlight.
void frmMain::trackDrag(PartView& v, const QPoint& globalPos) {
    QWidget* over = v.dropControlAt(globalPos);
    if (over == v.tree()) {
        QTreeWidget* tv = v.tree();
        QTreeWidgetItem* node = tv->itemAt(tv->viewport()->mapFromGlobal(globalPos));
        const NodeKind kind = PartView::nodeKind(node);
        const bool target =
            kind == NodeKind::Folder || kind == NodeKind::Root || kind == NodeKind::RecycleBin;
        v.setTreeHighlight(target ? node : nullptr);
        v.setListHighlight(-1);
    } else if (over == v.list()) {
        QAbstractItemView* view = v.list()->currentView();
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(globalPos));
        if (!index.isValid())
            v.setListHighlight(-1);
        else if (IsFolderKey(v.list()->rowKey(index.row())))
            v.setListHighlight(index.row());
        // over an entry the last folder stays the target
        v.setTreeHighlight(nullptr);
    } else {
        v.setTreeHighlight(nullptr);
        v.setListHighlight(-1);
    }
    const bool droppable = over == v.list() || (over == v.tree() && v.treeHighlight());
    QApplication::changeOverrideCursor(!droppable       ? Qt::ForbiddenCursor
                                       : drag_.copyHint ? Qt::DragCopyCursor
                                                        : Qt::DragMoveCursor);
}

void frmMain::dropAt(PartView& v, const QPoint& globalPos) {
    trackDrag(v, globalPos);
    if (drag_.cursorSet) {
        QApplication::restoreOverrideCursor();
        drag_.cursorSet = false;
    }
    drag_.dropPos = globalPos;
    QWidget* over = v.dropControlAt(globalPos);
    if (over == v.tree())
        dropOnTree(v);
    else if (over == v.list())
        dropOnList(v);
}

void frmMain::dropOnTree(PartView& v) {
    const QTreeWidgetItem* target = v.treeHighlight();
    if (!target || keyOf(target) == DragSourceKey)
        return; // nowhere, or onto itself
    const qint64 number = folderNumber(target);
    if (drag_.button == Qt::RightButton) {
        offerDragMenu(v, number);
        return;
    }
    QList<qint64> folders;
    QList<qint64> entries;
    v.sourcesOf(drag_.source, folders, entries);
    s_.reporter.guard(QStringLiteral("frmMain.%1_DragDrop").arg(v.tree()->objectName()),
                      [&] { EDIT_Paste(folders, entries, number, 1); });
}

// Without a folder row under the pointer the list's own folder is the target.
void frmMain::dropOnList(PartView& v) {
    const int row = v.list()->model()->dropHighlight();
    const QString targetKey = row >= 0 ? v.list()->rowKey(row) : keyOf(v.currentFolder());
    const qint64 number = row >= 0 ? KeyNumber(targetKey) : folderNumber(v.currentFolder());
    if (drag_.button == Qt::RightButton) {
        offerDragMenu(v, number);
        return;
    }
    if (targetKey == DragSourceKey)
        return;
    QList<qint64> folders;
    QList<qint64> entries;
    v.sourcesOf(drag_.source, folders, entries);
    EDIT_Paste(folders, entries, number, 1);
}

// Move here, copy here or cancel. Copying into the recycle bin means nothing: there
// moving (deleting) is the only choice.
void frmMain::offerDragMenu(PartView& v, qint64 target) {
    QList<qint64> folders;
    QList<qint64> entries;
    v.sourcesOf(drag_.source, folders, entries);
    QMenu* menu = surface_->menu(cmd::pMnu_DragDrop);
    QAction* move = surface_->action(cmd::mnuDragDrop_1);
    QAction* copy = surface_->action(cmd::mnuDragDrop_2);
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

void frmMain::endDrag() {
    if (drag_.cursorSet)
        QApplication::restoreOverrideCursor();
    for (const auto& v : views_) {
        v->setTreeHighlight(nullptr);
        v->setListHighlight(-1);
    }
    drag_ = {};
}

} // namespace mw
