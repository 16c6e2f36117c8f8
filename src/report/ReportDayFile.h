#pragma once

#include "platform/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace vx30 {

struct FoundDayFile {
    std::string Path;
    LocalDateTime Date; // of the file's name, at midnight
};

// The newest day file of the controller with this bar code in the folders
// given, in the order given (a later folder only when an earlier one holds
// none): <yyyymmdd>-<bar code>.rec, named with the bar code as the recorder
// names it, of a real date not after `today`. Nothing when there is none.
std::optional<FoundDayFile> FindLatestDayFile(const std::vector<std::string>& folders,
                                              const std::string& barcode,
                                              const LocalDateTime& today);

} // namespace vx30
