#include "app/ItemListModel.h"

#include "views/ItemTexts.h"

namespace vx30 {

ItemListModel::ItemListModel(const ItemTextGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), shown_(ItemGridRows) {
    for (int row = 0; row < ItemGridRows; ++row) {
        for (int column = 0; column < ItemGridColumns; ++column) {
            shown_[row][column] = grid_.Cells[row][column];
        }
    }
}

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
    for (int column = 0; column < ItemGridColumns; ++column) {
        if (shown_[0][column] != grid_.Cells[0][column]) {
            shown_[0][column] = grid_.Cells[0][column];
            emit headerDataChanged(Qt::Horizontal, column, column);
        }
    }
    for (int row = 1; row < ItemGridRows; ++row) {
        for (int column = 0; column < ItemGridColumns; ++column) {
            if (shown_[row][column] != grid_.Cells[row][column]) {
                shown_[row][column] = grid_.Cells[row][column];
                const QModelIndex cell = index(row - 1, column);
                emit dataChanged(cell, cell, {Qt::DisplayRole});
            }
        }
    }
}

} // namespace vx30
