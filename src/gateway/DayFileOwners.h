#pragma once

#include <map>
#include <string>
#include <vector>

namespace vx30::gateway {

// One controller of the gateway and the folder that holds its Record folder.
struct ControllerFolderOf {
    std::string Name;
    std::string Folder;
};

// Which controller each bar code belongs to, as the day files already
// written say (DIR/NAME/Record/<yyyymmdd>-<bar code>.rec): the cleaned bar
// code (DayFileBarcode) to the name. An event recorded before a restart
// then goes to its controller's topic before that controller has been
// read again. A folder that cannot be read adds nothing; a bar code found
// under two names goes to the later one.
std::map<std::string, std::string>
BarCodesOfDayFiles(const std::vector<ControllerFolderOf>& folders);

} // namespace vx30::gateway
