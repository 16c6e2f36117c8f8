#include "app/AdtcGridModel.h"

namespace vx30 {

int AdtcGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : AdtcGridRecordRows;
}

int AdtcGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : AdtcGridColumns;
}

QVariant AdtcGridModel::data(const QModelIndex&, int) const {
    return {};
}

QVariant AdtcGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= AdtcGridColumns) {
        return {};
    }
    return headings_[section];
}

Qt::ItemFlags AdtcGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Column 0 is the grid's fixed column: it is never selected.
    if (index.column() == 0) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void AdtcGridModel::SetHeadingText(int column, const QString& text) {
    if (column < 0 || column >= AdtcGridColumns || headings_[column] == text) {
        return;
    }
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString AdtcGridModel::HeadingText(int column) const {
    return column >= 0 && column < AdtcGridColumns ? headings_[column] : QString();
}

} // namespace vx30
