#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace mw {

// Edits names in place. Names are stored in 100 characters, so the editor takes no
// more. With a commit function the edited text goes there instead of into the
// model, so the owner decides whether it is stored.
class NameEditDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex& index, const QString& text)>;

    explicit NameEditDelegate(QObject* parent, Commit commit = {});

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    // Items no wider than this (0: as wide as their text); longer names end in "...".
    void setMaximumWidth(int width) { maximumWidth_ = width; }
    // From now on an edit ends without reaching the one who gave the commit.
    void stopCommitting() { commit_ = {}; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kMaximumLength = 100;

private:
    Commit commit_;
    int maximumWidth_ = 0;
};

} // namespace mw
