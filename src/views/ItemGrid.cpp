#include "views/ItemGrid.h"

#include "platform/IniFile.h"
#include "protocol/ItemRowTable.h"
#include "views/LanguageTexts.h"

#include <string>

namespace vx30 {

void SetupItemGrid(ItemTextGrid& grid) {
    grid.Cells[0][ItemNameColumn] = "SPN No & SPN Name";
    grid.Cells[0][ItemValueColumn] = "Value";
    grid.Cells[0][ItemUnitColumn] = "Unit";
    for (int row = 1; row <= ItemRowCount; ++row) {
        grid.Cells[row][ItemUnitColumn] = ItemUnitText(row);
    }
}

void FillItemNames(const IniFile& LanguageFile, uint8_t LanguageIndex, ItemTextGrid& grid) {
    // One snapshot of the file for all 67 names: they then come from one
    // version of it even if it is being replaced meanwhile.
    const std::string content = LanguageFile.ReadContentOrEmpty();
    for (int row = 1; row <= ItemRowCount; ++row) {
        grid.Cells[row][ItemNameColumn] =
            LanguageTextIn(content, LanguageIndex, "ItemListSPNName" + std::to_string(row), "");
    }
}

void FillItemHeadings(const IniFile& LanguageFile, uint8_t LanguageIndex, ItemTextGrid& grid) {
    const std::string content = LanguageFile.ReadContentOrEmpty();
    for (int column = 0; column < ItemGridColumns; ++column) {
        grid.Cells[0][column] =
            LanguageTextIn(content, LanguageIndex, "ItemListF0" + std::to_string(column + 1), "");
    }
}

} // namespace vx30
