#pragma once

#include <QStyledItemDelegate>

namespace mw {

// Edits a program's name in place. The typed text is handed on, never written into
// the model: the list decides whether the label takes it or returns to its old text.
class ProgramNameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ProgramNameDelegate(int maxLength, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

signals:
    void nameEdited(const QModelIndex& index, const QString& text) const;

private:
    int maxLength_;
};

} // namespace mw
