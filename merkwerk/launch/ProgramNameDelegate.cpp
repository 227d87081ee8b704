/*
 * Edits the name column of a program list in place with a frameless line edit whose length is
 * capped. The typed text is reported through nameEdited instead of being stored, so a receiver of
 * that signal decides whether the rename holds.
 */
#include "ProgramNameDelegate.h"

#include "core/PlainText.h"
#include "shell/window/LineLimit.h"

#include <QLineEdit>

namespace mw {

ProgramNameDelegate::ProgramNameDelegate(int maxLength, QObject* parent)
    : QStyledItemDelegate(parent), maxLength_(maxLength) {}

QWidget* ProgramNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    // Returning null for any other column means Qt opens no editor there.
    if (index.column() != 0)
        return nullptr; // only the name is edited in place
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("nameEditor"));
    edit->setFrame(false);
    return edit;
}

void ProgramNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    const QString name = index.data(Qt::EditRole).toString();
    // A longer name from elsewhere must not be cut just by opening the editor.
    LineLimit::attach(edit, qMax(maxLength_, int(CharacterCount(name))));
    edit->setText(name);
    edit->selectAll();
}

void ProgramNameDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                       const QModelIndex& index) const {
    // The model argument is ignored, so the label keeps its old text unless a receiver of
    // nameEdited changes it.
    emit nameEdited(index, static_cast<QLineEdit*>(editor)->text());
}

} // namespace mw
