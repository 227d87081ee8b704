#include "ItemList.h"

#include "ItemListModel.h"
#include "NameEditDelegate.h"
#include "shell/captions/ListViewStyles.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

namespace mw {

namespace {
constexpr int kSmallIconColumn = 180;
constexpr int kListColumn = 260;
} // namespace

ItemList::ItemList(const QString& objectName, QStringList headers, QWidget* parent)
    : QStackedWidget(parent), model_(new ItemListModel(std::move(headers), this)),
      icons_(new QListView(this)), details_(new QTreeView(this)), renameTimer_(new QTimer(this)) {
    setObjectName(objectName);
    icons_->setObjectName(objectName + QStringLiteral("_icons"));
    details_->setObjectName(objectName + QStringLiteral("_details"));
    icons_->setModel(model_);
    details_->setModel(model_);
    details_->setSelectionModel(icons_->selectionModel());
    details_->setRootIsDecorated(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->header()->setSectionsClickable(true);
    details_->header()->setStretchLastSection(false);
    details_->header()->setDefaultSectionSize(160);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)}) {
        view->setItemDelegate(new NameEditDelegate(view));
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The click on a selected row is handled here (see eventFilter).
        view->setEditTriggers(QAbstractItemView::EditKeyPressed);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->setDragEnabled(true);
        wire(view);
    }
    renameTimer_->setSingleShot(true);
    connect(renameTimer_, &QTimer::timeout, this, [this] {
        if (hasListFocus() && currentRow() == renameRow_ && selectedRows().size() == 1)
            startRename();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, renameTimer_, &QTimer::stop);
    addWidget(icons_);
    addWidget(details_);
    connect(details_->header(), &QHeaderView::sectionClicked, this, &ItemList::headerClicked);
    setViewMode(0);
}

void ItemList::wire(QAbstractItemView* view) {
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!oneClick_ && index.isValid())
            emit rowActivated(index.row());
    });
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (oneClick_ && index.isValid())
            emit rowActivated(index.row());
    });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        const QModelIndex index = view->indexAt(pos);
        const bool selected = index.isValid() && isRowSelected(index.row());
        emit contextMenuWanted(view->viewport()->mapToGlobal(pos), selected ? index.row() : -1);
    });
}

QItemSelectionModel* ItemList::selectionModel() const {
    return icons_->selectionModel();
}

QAbstractItemView* ItemList::currentView() const {
    return view_ == 3 ? static_cast<QAbstractItemView*>(details_)
                      : static_cast<QAbstractItemView*>(icons_);
}

void ItemList::setViewMode(int view) {
    const bool hadFocus = hasListFocus();
    view_ = view;
    switch (view) {
    case 0:
        icons_->setViewMode(QListView::IconMode);
        // The list's column flow stays set through a change of mode unless given anew.
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setIconSize(QSize(32, 32));
        icons_->setGridSize(QSize(96, 64));
        icons_->setWordWrap(true);
        break;
    case 1:
        icons_->setWordWrap(false);
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize(kSmallIconColumn, 22));
        break;
    case 2:
        icons_->setWordWrap(false);
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::TopToBottom);
        icons_->setWrapping(true);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize());
        break;
    default:
        break;
    }
    // A large folder shows at once when its rows are laid out in batches while the window
    // answers.
    fitBatchToRows();
    // Small icons and the list keep each name to one column's width.
    if (auto* names = dynamic_cast<NameEditDelegate*>(icons_->itemDelegate()))
        names->setMaximumWidth(view == 1 ? kSmallIconColumn : view == 2 ? kListColumn : 0);
    if (view != 3)
        icons_->setResizeMode(QListView::Adjust);
    setCurrentWidget(view == 3 ? static_cast<QWidget*>(details_) : icons_);
    if (hadFocus)
        currentView()->setFocus();
}

void ItemList::setBatchedLayout(bool on) {
    batching_ = on;
    fitBatchToRows();
}

// Qt continues a batch of large icons from where the previous one put its last icon,
// which is centred in its cell: a batch that starts within a row shifts the rest, and
// the contents grow by that offset to the right. Batches of whole rows place every icon
// as one pass does; the row is as wide as the layout takes it (the view less its frame
// and a vertical scroll bar, shown or not). The few pixels more to the right are never
// scrolled to: the rows fit the width, so one pass would have nothing to scroll either.
// Narrower than one cell, the icons overflow and one pass is kept with its scroll bar.
void ItemList::fitBatchToRows() {
    constexpr int kBatch = 200;
    if (!batching_) {
        icons_->setLayoutMode(QListView::SinglePass);
        icons_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    if (view_ != 0) {
        icons_->setBatchSize(kBatch);
        icons_->setLayoutMode(view_ == 3 ? QListView::SinglePass : QListView::Batched);
        icons_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    QStyle* style = icons_->style();
    int width = icons_->width() - 2 * icons_->frameWidth();
    if (!style->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr,
                            icons_->verticalScrollBar()))
        width -=
            style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, icons_->verticalScrollBar());
    const int cell = std::max(1, icons_->gridSize().width() + icons_->spacing());
    const int columns = (width - 1 - icons_->spacing()) / cell;
    const bool batched = columns >= 1;
    icons_->setLayoutMode(batched ? QListView::Batched : QListView::SinglePass);
    icons_->setHorizontalScrollBarPolicy(batched ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (batched)
        icons_->setBatchSize(columns * std::max(1, kBatch / columns));
}

void ItemList::setArrange(bool on) {
    icons_->setMovement(on ? QListView::Static : QListView::Snap);
    icons_->setResizeMode(on ? QListView::Adjust : QListView::Fixed);
}

void ItemList::listStylesApplied() {
    // The one-click flag wins only when two-click is off; that is how the settings keep them.
    oneClick_ = icons_->property(kOneClickActivateProperty).toBool() &&
                !icons_->property(kTwoClickActivateProperty).toBool();
    const bool grid = details_->property(kGridLinesProperty).toBool();
    // Styling the items takes the selection look with it, so it is given back.
    details_->setStyleSheet(grid ? QStringLiteral("QTreeView::item { border-right: 1px solid "
                                                  "palette(midlight); border-bottom: 1px solid "
                                                  "palette(midlight); }"
                                                  "QTreeView::item:selected { background: "
                                                  "palette(highlight); color: "
                                                  "palette(highlighted-text); }")
                                 : QString());
}

int ItemList::rowCount() const {
    return model_->rowCount();
}

int ItemList::currentRow() const {
    const QModelIndex current = selectionModel()->currentIndex();
    if (!current.isValid() || !isRowSelected(current.row()))
        return -1;
    return current.row();
}

// Without full-row select a click selects one cell only (the name in the icon views,
// any column in the details view); the row counts as selected all the same.
bool ItemList::isRowSelected(int row) const {
    for (int column = 0; column < model_->columnCount(); ++column)
        if (selectionModel()->isSelected(model_->index(row, column)))
            return true;
    return false;
}

QList<int> ItemList::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString ItemList::rowKey(int row) const {
    return row >= 0 && row < rowCount() ? model_->row(row).key : QString();
}

void ItemList::selectOnly(int row) {
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void ItemList::startRename() {
    const int row = currentRow();
    if (row >= 0)
        currentView()->edit(model_->index(row, 0));
}

void ItemList::cancelPendingRename() {
    renameTimer_->stop();
    renameRow_ = -1;
}

bool ItemList::hasListFocus() const {
    return icons_->hasFocus() || details_->hasFocus();
}

void ItemList::focusList() {
    currentView()->setFocus();
}

bool ItemList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == icons_ && event->type() == QEvent::Resize)
        fitBatchToRows(); // before the view lays its rows out again
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view && watched->parent())
        view = qobject_cast<QAbstractItemView*>(watched->parent());
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == icons_ || watched == details_) {
            // The press that brought the focus is delivered right after; it never renames.
            // (A press on a scroll bar brings it too: that one is forgotten at once.)
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                focusedByPress_ = true;
                QTimer::singleShot(0, this, [this] { focusedByPress_ = false; });
            }
            emit listFocused();
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        renameTimer_->stop(); // a key means the user went on: no rename opens under it
        // An open name editor has the keys itself, also those it passes on unused:
        // the Enter that ends a rename only ends it.
        if (view && view->hasFocus()) {
            if (key->key() == Qt::Key_Backspace) {
                emit backspacePressed();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (currentRow() >= 0)
                    emit rowActivated(currentRow());
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (view && watched == view->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            emit rowPressed(index.isValid() ? index.row() : -1, mouse->button());
            // A rename starts on a second click: on the row selected alone, in the list that
            // had the focus before, as file managers do.
            renameTimer_->stop();
            const bool focusedNow = focusedByPress_;
            focusedByPress_ = false;
            const bool second = mouse->button() == Qt::LeftButton &&
                                mouse->modifiers() == Qt::NoModifier && index.isValid() &&
                                view->hasFocus() && !focusedNow && currentRow() == index.row() &&
                                selectedRows().size() == 1;
            renameRow_ = second ? index.row() : -1;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (view && watched == view->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            // A double-click may still come: the editor waits for its interval.
            if (renameRow_ >= 0 && mouse->button() == Qt::LeftButton && index.isValid() &&
                index.row() == renameRow_ && !oneClick_)
                renameTimer_->start(QApplication::doubleClickInterval());
            else
                renameRow_ = -1;
        }
        break;
    case QEvent::MouseButtonDblClick:
        renameTimer_->stop();
        renameRow_ = -1;
        break;
    case QEvent::Wheel:
        // Large icons that fit the width have nothing to scroll sideways (see fitBatchToRows).
        if (view && watched == icons_->viewport() &&
            icons_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            if (std::abs(delta.x()) > std::abs(delta.y()))
                return true;
        }
        break;
    case QEvent::MouseMove:
        if (view && watched == view->viewport() && view->property(kTrackSelectProperty).toBool()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            if (index.isValid() && mouse->buttons() == Qt::NoButton)
                selectOnly(index.row());
        }
        break;
    default:
        break;
    }
    return QStackedWidget::eventFilter(watched, event);
}

} // namespace mw
