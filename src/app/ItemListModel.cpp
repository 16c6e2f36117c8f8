#include "app/ItemListModel.h"

#include "views/ItemTexts.h"

namespace vx30 {

ItemListModel::ItemListModel(const ItemTextGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ItemGridRows - 1;
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ItemGridColumns;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(grid_.Cells[index.row() + 1][index.column()]);
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ItemGridColumns) {
        return {};
    }
    return QString::fromStdString(grid_.Cells[0][section]);
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // The name column is the grid's fixed column: it is never selected.
    if (index.column() == 0) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ItemListModel::TextsChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, ItemGridColumns - 1);
    emit dataChanged(index(0, 0), index(rowCount() - 1, ItemGridColumns - 1), {Qt::DisplayRole});
}

} // namespace vx30
