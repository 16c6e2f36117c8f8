#include "app/ItemListModel.h"
#include "views/ItemTexts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vx30::apptest {
namespace {

// Replies arrive several times a second; only the cells whose text changed
// may be repainted, or the page costs a full grid paint each time.
TEST(ItemListModel, ReportsOnlyTheCellsWhoseTextChanged) {
    ItemTextGrid grid;
    grid.Cells[0][1] = "Value";
    grid.Cells[5][1] = "35.2";
    ItemListModel model(grid);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);

    model.TextsChanged();
    EXPECT_EQ(cells.count(), 0);
    EXPECT_EQ(headers.count(), 0);

    grid.Cells[5][1] = "35.6";
    grid.Cells[67][1] = "12";
    grid.Cells[0][2] = "Unit";
    model.TextsChanged();
    ASSERT_EQ(cells.count(), 2);
    EXPECT_EQ(cells[0][0].toModelIndex(), model.index(4, 1));
    EXPECT_EQ(cells[0][1].toModelIndex(), model.index(4, 1));
    EXPECT_EQ(cells[1][0].toModelIndex(), model.index(66, 1));
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers[0][1].toInt(), 2);
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), "35.6");

    model.TextsChanged();
    EXPECT_EQ(cells.count(), 2);
}

} // namespace
} // namespace vx30::apptest
