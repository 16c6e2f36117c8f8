#pragma once

#include "views/ItemTexts.h"

#include <cstdint>

namespace vx30 {

class IniFile;

constexpr int ItemNameColumn = 0;
constexpr int ItemValueColumn = 1;
constexpr int ItemUnitColumn = 2;

// The fixed texts of the item list: the three headings and the unit of every
// row. Run once at start, after the language texts.
void SetupItemGrid(ItemTextGrid& grid);

// Name cells of rows 1..67 from the language file's keys "ItemListSPNName1"
// .. "ItemListSPNName67" in the section of the language; a missing file,
// section or key leaves the name empty. The file is read once per call.
void FillItemNames(const IniFile& LanguageFile, uint8_t LanguageIndex, ItemTextGrid& grid);

// Heading cells of the three columns from "ItemListF01" .. "ItemListF03"
// (empty when missing). The file's fourth heading has no column to go to.
void FillItemHeadings(const IniFile& LanguageFile, uint8_t LanguageIndex, ItemTextGrid& grid);

} // namespace vx30
