#pragma once

#include <QAbstractTableModel>

#include <array>
#include <string>
#include <vector>

namespace vx30 {

struct ItemTextGrid;

// The item list grid as Qt sees it: model row k is grid row k + 1, and grid
// row 0 (the headings) is the horizontal header. The texts stay in the
// program state; the model only reads them.
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ItemListModel(const ItemTextGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The texts may have changed: the views repaint the cells whose text
    // differs from what they last showed. Repainting only those keeps the
    // page cheap while replies arrive several times a second.
    void TextsChanged();

private:
    const ItemTextGrid& grid_;
    // The texts the views were last told about, grid row for grid row.
    std::vector<std::array<std::string, 3>> shown_;
};

} // namespace vx30
