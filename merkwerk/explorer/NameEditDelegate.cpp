/*
 * Changes default in-place editing in three spots: a line editor is capped at kMaximumLength
 * characters, the edited text goes to the commit function when one is set, and an item's size hint
 * is held to the maximum width.
 */
#include "NameEditDelegate.h"

#include "shell/window/LineLimit.h"

#include <QLineEdit>
#include <algorithm>

namespace mw {

NameEditDelegate::NameEditDelegate(QObject* parent, Commit commit)
    : QStyledItemDelegate(parent), commit_(std::move(commit)) {}

QWidget* NameEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only a line editor is capped; an editor of another type passes through unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        LineLimit::attach(line, kMaximumLength);
    return editor;
}

void NameEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Without a commit function, or with an editor other than a line edit, the text goes into the
    // model; with ItemListModel that becomes renameRequested.
    if (commit_ && line)
        commit_(index, line->text());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

QSize NameEditDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Width 0 leaves the hint as is; with 180, a 240-pixel name is given 180.
    if (maximumWidth_ > 0)
        size.setWidth(std::min(size.width(), maximumWidth_));
    return size;
}

} // namespace mw
