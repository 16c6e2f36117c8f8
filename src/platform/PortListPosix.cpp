#include "platform/PortList.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace vx30 {

namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(directory);
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The 8250 driver registers its ports whether or not a UART answers; those
// without one report type 0 (unknown).
bool HasUart(const std::string& classEntry) {
    std::ifstream typeFile(classEntry + "/type");
    if (!typeFile) {
        return true;
    }
    int type = -1;
    typeFile >> type;
    return !typeFile || type != 0;
}

} // namespace

std::vector<std::string> ListPortsFrom(const std::string& classFolder,
                                       const std::string& deviceFolder,
                                       const std::string& byIdFolder) {
    std::vector<std::string> ports;
    for (const std::string& name : FolderEntries(classFolder)) {
        const std::string entry = classFolder + "/" + name;
        if (!Exists(entry + "/device/driver") || !HasUart(entry)) {
            continue;
        }
        if (PortNamePassesComFilter(name)) {
            ports.push_back(deviceFolder + "/" + name);
        }
    }
    for (const std::string& name : FolderEntries(byIdFolder)) {
        if (PortNamePassesComFilter(name)) {
            ports.push_back(byIdFolder + "/" + name);
        }
    }
    return ports;
}

std::vector<std::string> ListPorts() {
    return ListPortsFrom("/sys/class/tty", "/dev", "/dev/serial/by-id");
}

} // namespace vx30
