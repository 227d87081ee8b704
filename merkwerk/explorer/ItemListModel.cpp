/*
 * Keeps the rows of one item list as a flat table and answers both views from it. Each column's
 * text comes from the row's texts list, while the icon, the editability and the drag flag belong
 * to column 0 only. At most one row carries a drop highlight. setRows replaces everything in a
 * model reset, whereas setText, setHeaderText and setHeaderImage change one cell or header and
 * signal only that one. An edited name is never stored here: setData turns it into
 * renameRequested, and the owner writes it back with setName if it accepts it.
 */
#include "ItemListModel.h"

#include "IconSet.h"

namespace mw {

ItemListModel::ItemListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), headerImages_(headers_.size(), 0) {
}

void ItemListModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Row numbers of the old rows mean nothing after a reset, so the highlight goes with them.
    dropHighlight_ = -1;
    endResetModel();
}

void ItemListModel::setDropHighlight(int r, const QBrush& brush) {
    // Any row outside the table counts as none: on five rows, setDropHighlight(7, brush) acts as
    // -1.
    if (r < 0 || r >= rowCount())
        r = -1;
    // An unchanged row returns before the brush is taken, so a new brush for the same row shows
    // only once the row changes.
    if (r == dropHighlight_)
        return;
    const int old = dropHighlight_;
    dropHighlight_ = r;
    dropBrush_ = brush;
    // Both the row that lost the highlight and the one that gained it are repainted across all
    // columns; -1 on either side is skipped.
    for (int changed : {old, r})
        if (changed >= 0)
            emit dataChanged(index(changed, 0), index(changed, columnCount() - 1),
                             {Qt::BackgroundRole, DropHighlightRole});
}

int ItemListModel::findKey(const QString& key) const {
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].key == key)
            return int(r);
    return -1;
}

void ItemListModel::setText(int r, int column, const QString& text) {
    // The column bound is the row's own texts list, so a row with fewer texts than headers cannot
    // be given a text past its length.
    if (r < 0 || r >= rowCount() || column < 0 || column >= rows_[size_t(r)].texts.size())
        return;
    rows_[size_t(r)].texts[column] = text;
    emit dataChanged(index(r, column), index(r, column));
}

void ItemListModel::setHeaderText(int column, const QString& text) {
    if (column < 0 || column >= headers_.size())
        return;
    headers_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ItemListModel::setHeaderImage(int column, int headerImage) {
    if (column < 0 || column >= headers_.size())
        return;
    headerImages_[column] = headerImage;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // QStringList::value gives an empty string past the end, so missing texts show as blank
        // cells.
        return row.texts.value(index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(IconSet::instance().icon(row.image)) : QVariant();
    case Qt::ToolTipRole:
        // The other columns repeat their text as a tooltip, which helps when a narrow column cuts
        // the text off.
        return index.column() == 0 ? QVariant() : row.texts.value(index.column());
    case KeyRole:
        return row.key;
    case ImageRole:
        return row.image;
    case Qt::BackgroundRole:
        return index.row() == dropHighlight_ ? QVariant(dropBrush_) : QVariant();
    case DropHighlightRole:
        return index.row() == dropHighlight_ ? QVariant(true) : QVariant();
    default:
        return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    if (role == Qt::DisplayRole)
        return headers_.at(section);
    // Image 0 means no mark, so the header shows text only.
    if (role == Qt::DecorationRole && headerImages_.at(section) > 0)
        return IconSet::instance().headerIcon(headerImages_.at(section));
    return {};
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return f;
}

bool ItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
        return false;
    // Accepting the edit leaves rows_ unchanged; the old name stays shown until the owner calls
    // setName.
    emit renameRequested(index.row(), value.toString());
    return true;
}

} // namespace mw
