#include "ProgramTables.h"

#include "gateway/WebTables.h"
#include "platform/FileRead.h"

namespace vx30::webtest {

web::FleetTables ProgramFleetTables() {
    return gateway::ProgramFleetTables();
}

web::PageTexts ProgramPageTexts(const std::string& languageFile) {
    std::string content;
    ReadWholeFile(languageFile, TextFileSizeCap, content);
    return gateway::ProgramPageTexts(content);
}

} // namespace vx30::webtest
