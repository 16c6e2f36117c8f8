#pragma once

#include "web/FleetRecords.h"
#include "web/PageTexts.h"

#include <string>

namespace vx30::gateway {

// What a feeder gives the web library from the program's own tables: the
// meter page's scales (views/MeterGaugeTable) and the curve items
// (history/CurveItems); the page texts from the language file plus the FMI
// texts the program holds built in. The gateway and the dashboard hand the
// same ones to their page.
web::FleetTables ProgramFleetTables();
web::PageTexts ProgramPageTexts(const std::string& languageFileContent);

} // namespace vx30::gateway
