#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace mw {

// Draws each item no wider than its list, shortened in the middle, so that a long
// address neither widens the list nor hides its end behind a scroll bar.
class ElidedItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Installs itself on view, which owns it.
    static void attach(QAbstractItemView* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    explicit ElidedItemDelegate(QAbstractItemView* view);

    QAbstractItemView* view_; // the parent: lives as long as this
};

} // namespace mw
