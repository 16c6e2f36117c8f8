#pragma once

#include "app/PicturePage.h"

class QTableView;

namespace vx30 {

class ItemListModel;
struct ItemTextGrid;

// The "Item List" page: names, values and units of the 67 item rows.
class ItemListPage : public PicturePage {
    Q_OBJECT
public:
    ItemListPage(const ItemTextGrid& grid, QWidget* parent = nullptr);

    // The texts of the grid changed; show them.
    void TextsChanged();

    QTableView* StringGrid1;
    ItemListModel* Model;
};

} // namespace vx30
