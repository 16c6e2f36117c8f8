#pragma once

#include "views/ItemTexts.h"

#include <cstdint>

namespace vx30 {

struct LiveTables;

// Each decoder turns every valid entry of its live table whose raw value is
// within the item's limit into the value text of the item's row; other rows
// keep their texts. Numbers use grid.DecimalSeparator.

// Byte items 0..34; item 7 (fuel level) also writes row 65, the fuel in the
// tank, from the tank size of parameter 2.
void DecodeByteItems(const LiveTables& tables, ItemTextGrid& grid);

// Word items 0..23; item 13 (instantaneous fuel economy) also sets
// EstimatedRange (km) and writes it to row 66.
void DecodeWordItems(const LiveTables& tables, ItemTextGrid& grid, double& EstimatedRange);

// Double-word items 0..4; item 3 (engine hours) also writes row 67, the hours
// since the service interval started at parameter 4, or "Maintain" once
// ServiceHour (hours, 0 = no interval) is reached.
void DecodeDWordItems(const LiveTables& tables, int32_t ServiceHour, ItemTextGrid& grid);

// The tank size of controller parameter 2, litres.
uint32_t ControllerTankLitres(const LiveTables& tables);

// The same with the tank size given: demo mode has no controller parameter 2
// and takes the settings window's tank instead.
void DecodeByteItemsWithTank(const LiveTables& tables, ItemTextGrid& grid, uint32_t tankLitres);
void DecodeWordItemsWithTank(const LiveTables& tables, ItemTextGrid& grid, double& EstimatedRange,
                             uint32_t tankLitres);

} // namespace vx30
