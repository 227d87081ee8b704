#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QStringList>
#include <vector>

namespace mw {

// The rows of one item list: key, image number and column texts. One model is
// shared by the icon/list view and the details view.
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int ImageRole = Qt::UserRole + 2;
    static constexpr int DropHighlightRole = Qt::UserRole + 3;

    struct Row {
        QString key;
        int image = 0;
        QStringList texts; // one per column
    };

    explicit ItemListModel(QStringList headers, QObject* parent = nullptr);

    void setRows(std::vector<Row> rows);
    void clear() { setRows({}); }
    const Row& row(int r) const { return rows_.at(size_t(r)); }
    int findKey(const QString& key) const;
    void setName(int r, const QString& name) { setText(r, 0, name); }
    void setText(int r, int column, const QString& text);
    void setHeaderText(int column, const QString& text);
    void setHeaderImage(int column, int headerImage); // 0: none
    // The row a drag would drop onto, painted with brush; -1 for none.
    void setDropHighlight(int r, const QBrush& brush);
    int dropHighlight() const { return dropHighlight_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A name edited in place; the owner decides whether it is stored.
    void renameRequested(int row, const QString& newName);

private:
    QStringList headers_;
    QList<int> headerImages_;
    std::vector<Row> rows_;
    int dropHighlight_ = -1;
    QBrush dropBrush_;
};

} // namespace mw
