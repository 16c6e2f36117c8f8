#include "gateway/DayFileOwners.h"

#include "history/DayFileName.h"

#include <filesystem>
#include <system_error>

namespace vx30::gateway {

namespace {

constexpr size_t DayTextLength = 8; // yyyymmdd
constexpr std::string_view Extension = ".rec";

// The bar code of a day file's name; empty for any other name.
std::string BarCodeOfName(const std::string& name) {
    if (name.size() <= DayTextLength + 1 + Extension.size() || name[DayTextLength] != '-' ||
        name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0) {
        return {};
    }
    for (size_t i = 0; i < DayTextLength; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return {};
        }
    }
    return name.substr(DayTextLength + 1, name.size() - DayTextLength - 1 - Extension.size());
}

} // namespace

std::map<std::string, std::string>
BarCodesOfDayFiles(const std::vector<ControllerFolderOf>& folders) {
    std::map<std::string, std::string> names;
    for (const ControllerFolderOf& controller : folders) {
        std::error_code error;
        std::filesystem::directory_iterator files(RecordFolderPath(controller.Folder), error);
        for (; !error && files != std::filesystem::directory_iterator(); files.increment(error)) {
            const std::string barCode = BarCodeOfName(files->path().filename().string());
            if (!barCode.empty()) {
                names[barCode] = controller.Name;
            }
        }
    }
    return names;
}

} // namespace vx30::gateway
