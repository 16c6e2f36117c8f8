#pragma once

#include "web/FleetRecords.h"
#include "web/PageTexts.h"

#include <string>

namespace vx30::webtest {

// What a feeder gives the web library from the program's own tables: the
// meter page's scales (views/MeterGaugeTable) and the curve items
// (history/CurveItems); the page texts from the language file plus the FMI
// texts the program holds built in.
web::FleetTables ProgramFleetTables();
web::PageTexts ProgramPageTexts(const std::string& languageFile);

} // namespace vx30::webtest
