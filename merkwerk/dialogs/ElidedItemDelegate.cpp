#include "ElidedItemDelegate.h"

#include <QAbstractItemView>

namespace mw {

ElidedItemDelegate::ElidedItemDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view), view_(view) {}

void ElidedItemDelegate::attach(QAbstractItemView* view) {
    view->setTextElideMode(Qt::ElideMiddle);
    view->setItemDelegate(new ElidedItemDelegate(view));
}

// A list lays its items out as wide as the widest one; an item that asks for no more
// than the visible width gets that width and is drawn shortened.
QSize ElidedItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(qMin(size.width(), view_->viewport()->width()));
    return size;
}

} // namespace mw
