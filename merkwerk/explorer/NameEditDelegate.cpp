#include "NameEditDelegate.h"

#include <QLineEdit>

namespace mw {

NameEditDelegate::NameEditDelegate(QObject* parent, Commit commit)
    : QStyledItemDelegate(parent), commit_(std::move(commit)) {}

QWidget* NameEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setMaxLength(kMaximumLength);
    return editor;
}

void NameEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (commit_ && line)
        commit_(index, line->text());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace mw
