#include "platform/PortList.h"

#include <algorithm>
#include <cctype>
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

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool PortNamePassesComFilter(const std::string& name) {
    if (name.compare(0, 3, "COM") != 0) {
        return true;
    }
    if (name.size() < 4 || !IsDigit(name[3])) {
        return false; // not a digit reads as 0
    }
    return name[3] != '0';
}

bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t endA = i;
            size_t endB = j;
            while (endA < a.size() && IsDigit(a[endA])) {
                ++endA;
            }
            while (endB < b.size() && IsDigit(b[endB])) {
                ++endB;
            }
            // Leading zeros aside, the longer run is the larger number.
            size_t startA = i;
            size_t startB = j;
            while (startA + 1 < endA && a[startA] == '0') {
                ++startA;
            }
            while (startB + 1 < endB && b[startB] == '0') {
                ++startB;
            }
            const size_t lengthA = endA - startA;
            const size_t lengthB = endB - startB;
            if (lengthA != lengthB) {
                return lengthA < lengthB;
            }
            const int order = a.compare(startA, lengthA, b, startB, lengthB);
            if (order != 0) {
                return order < 0;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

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
