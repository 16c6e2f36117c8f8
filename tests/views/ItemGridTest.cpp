#include "views/ItemGrid.h"
#include "platform/IniFile.h"
#include "protocol/ItemRowTable.h"
#include "views/LanguageTexts.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

TEST(SetupItemGrid, HeadingsAndUnitsOnly) {
    ItemTextGrid grid;
    grid.Cells[5][ItemNameColumn] = "name";
    grid.Cells[5][ItemValueColumn] = "12";
    SetupItemGrid(grid);
    EXPECT_EQ(grid.Cells[0][0], "SPN No & SPN Name");
    EXPECT_EQ(grid.Cells[0][1], "Value");
    EXPECT_EQ(grid.Cells[0][2], "Unit");
    EXPECT_EQ(grid.Cells[2][ItemUnitColumn], "℃");
    EXPECT_EQ(grid.Cells[9][ItemUnitColumn], "");
    EXPECT_EQ(grid.Cells[41][ItemUnitColumn], "RPM");
    EXPECT_EQ(grid.Cells[67][ItemUnitColumn], "Hours");
    EXPECT_EQ(grid.Cells[5][ItemNameColumn], "name");
    EXPECT_EQ(grid.Cells[5][ItemValueColumn], "12");
}

class ItemNamesTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    IniFile LanguageFile{folder.File(LanguageFileName)};
    ItemTextGrid grid;
};

TEST_F(ItemNamesTest, NamesComeFromTheLanguagesSection) {
    folder.Write(LanguageFileName,
                 "[0]\nItemListSPNName1=SPN 51 Throttle Position\nItemListSPNName41=SPN 190 "
                 "Engine Speed\nitemlistspnname67 = \"Hours since service\"\nItemListSPNName68=x\n"
                 "[2]\nItemListSPNName41=SPN 190 发动机转速\n");
    for (int row = 0; row < ItemGridRows; ++row) {
        grid.Cells[row][ItemNameColumn] = "old";
    }
    FillItemNames(LanguageFile, 0, grid);
    EXPECT_EQ(grid.Cells[0][ItemNameColumn], "old") << "the heading is not a name";
    EXPECT_EQ(grid.Cells[1][ItemNameColumn], "SPN 51 Throttle Position");
    EXPECT_EQ(grid.Cells[41][ItemNameColumn], "SPN 190 Engine Speed");
    EXPECT_EQ(grid.Cells[67][ItemNameColumn], "Hours since service");
    EXPECT_EQ(grid.Cells[2][ItemNameColumn], "");

    FillItemNames(LanguageFile, 2, grid);
    EXPECT_EQ(grid.Cells[41][ItemNameColumn], "SPN 190 发动机转速");
    EXPECT_EQ(grid.Cells[1][ItemNameColumn], "");
}

TEST_F(ItemNamesTest, NoFileLeavesEveryNameEmpty) {
    grid.Cells[10][ItemNameColumn] = "old";
    FillItemNames(LanguageFile, 1, grid);
    for (int row = 1; row <= ItemRowCount; ++row) {
        EXPECT_EQ(grid.Cells[row][ItemNameColumn], "") << row;
    }
}

TEST_F(ItemNamesTest, HeadingsFromTheFileFourthHasNoColumn) {
    folder.Write(LanguageFileName, "[1]\nItemListF01=名稱\nItemListF02=數值\nItemListF04=extra\n");
    SetupItemGrid(grid);
    FillItemHeadings(LanguageFile, 1, grid);
    EXPECT_EQ(grid.Cells[0][0], "名稱");
    EXPECT_EQ(grid.Cells[0][1], "數值");
    EXPECT_EQ(grid.Cells[0][2], "");
    EXPECT_EQ(grid.Cells[1][ItemUnitColumn], "%");
}

} // namespace
} // namespace vx30
